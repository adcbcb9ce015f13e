#include "app/EndOnRequest.h"

#include "platform/Console.h"
#include "platform/StepBoundary.h"
#include "wizard/FormUpgrade1.h"

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <cstdlib>

namespace app {
namespace {

// The exit status of an end at once, as upgrade-headless gives for a stop.
constexpr int kEndedAtOnce = 3;

std::atomic<bool> g_requested{false};

// On the window's own thread: the wizard ends as its activity allows, every other window (the
// splash, a message box) closes.
void endWindows() {
    bool wizardThere = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* wizard = dynamic_cast<wizard::TFormUpgrade1*>(widget)) {
            wizardThere = true;
            wizard->endOnRequest();
        } else if (widget->isVisible()) {
            widget->close();
        }
    }
    if (!wizardThere) {
        QCoreApplication::quit();
    }
}

} // namespace

void endOnRequest() {
    platform::routeStopRequests(
        [] {
            g_requested = true;
            platform::requestStop();
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(application, &endWindows, Qt::QueuedConnection);
            }
        },
        [] { std::_Exit(kEndedAtOnce); });
}

bool endRequested() {
    return g_requested;
}

} // namespace app
