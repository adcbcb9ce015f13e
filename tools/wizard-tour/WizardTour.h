#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

namespace wizard {
class TFormUpgrade1;
}

// Goes through the wizard's pages as a user would: converts a 7.12 set when
// offered, accepts the agreement, installs, answers every box with its
// default button, and saves a picture of each page and box on the way.
class WizardTour : public QObject {
public:
    // Boxes are answered from now on, also those of the start-up before the wizard.
    // What the tour also asks on the way, as a window manager or the system would.
    enum class Request {
        None,
        CloseDuringConversion, // the window to close while the run converts the 7.12 databases
        EndDuringRun,          // the program to end (SIGTERM) while the run installs 8.00.02
    };
    WizardTour(QString pictureFolder, Request request);

    // Goes through the wizard's pages; the exit code of the program.
    int run(wizard::TFormUpgrade1& form);

private:
    void picture(const QString& name, QWidget* widget);
    void watch();
    void waitFor(int milliseconds);
    void press();

    wizard::TFormUpgrade1* m_form = nullptr;
    QString m_pictureFolder;
    QTimer* m_watch = nullptr;
    int m_pictures = 0;
    int m_boxes = 0;
    bool m_pictureFormSeen = false;
    Request m_request = Request::None;
    bool m_asked = false;
    // Turns of the watch while the inner gauge of a long step was shown: the window's
    // events ran, and it repainted, during the step.
    int m_turnsDuringSteps = 0;
};
