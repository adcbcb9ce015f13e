/*
 * Drives the wizard form as a user would. run presses through the pages, waiting between steps in
 * local event loops, while a 300 ms timer keeps calling watch. watch answers message boxes,
 * photographs other modal windows and the first turn of a long step, and sends the optional close
 * or end request once Label2 shows a chosen step. Pictures get numbered names in the order they
 * are saved. watch stops the timer around its own waits so that it is not re-entered.
 */
#include "WizardTour.h"

#include "WindowManagerClose.h"
#include "ui_FormUpgrade1.h"
#include "wizard/FormUpgrade1.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <iostream>
#include <memory>

WizardTour::WizardTour(QString pictureFolder, Request request)
    : m_pictureFolder(std::move(pictureFolder)), m_watch(new QTimer(this)), m_request(request) {
    QDir().mkpath(m_pictureFolder);
    // The timer runs from construction, so boxes shown during start-up, before run, are answered
    // too.
    m_watch->setInterval(300);
    connect(m_watch, &QTimer::timeout, this, &WizardTour::watch);
    m_watch->start();
}

// A local event loop keeps timers, repaints and watch running until the single shot quits it.
void WizardTour::waitFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A picture of the screen where the window stands, so that boxes above it are in it too.
void WizardTour::picture(const QString& name, QWidget* widget) {
    QPixmap shot;
    const QString platform = QGuiApplication::platformName();
    // Only on xcb and windows is the frame cut out of the screen. Other platforms get the widget's
    // own rendering, which shows no box over it.
    if (QScreen* screen = widget->screen();
        screen && (platform == QStringLiteral("xcb") || platform == QStringLiteral("windows"))) {
        const QRect frame = widget->frameGeometry();
        shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    // A failed screen grab returns a null pixmap; the widget grab then stands in.
    if (shot.isNull()) {
        shot = widget->grab();
    }
    // The counter prefixes the name: the third picture, named "agreement", is saved as
    // 3-agreement.png.
    const QString file = QDir(m_pictureFolder).filePath(QStringLiteral("%1-%2.png").arg(++m_pictures).arg(name));
    shot.save(file);
    std::cout << "picture: " << file.toStdString() << std::endl;
}

void WizardTour::watch() {
    QWidget* modal = QApplication::activeModalWidget();
    // The counter is only raised while the gauge shows progress, and its post-increment makes only
    // the first such turn take a picture.
    if (m_form && m_form->ui().Gauge2->isVisible() && m_form->ui().Gauge2->value() > 0 && m_turnsDuringSteps++ == 0) {
        picture(QStringLiteral("step"), m_form);
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Stopping the timer before the nested wait keeps a tick from entering watch again while
        // this box is still open.
        m_watch->stop();
        waitFor(300);
        picture(QStringLiteral("box"), m_form ? static_cast<QWidget*>(m_form) : box);
        std::cout << "box: " << box->text().toStdString() << std::endl;
        ++m_boxes;
        // Takes the default button, else the first one. A box with no buttons stays open and is
        // handled again on the next turn.
        QAbstractButton* answer =
            box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->buttons().value(0);
        if (answer) {
            answer->click();
        }
        m_watch->start();
    } else if (modal && m_form && modal != m_form && !m_pictureFormSeen) {
        m_pictureFormSeen = true;
        m_watch->stop();
        waitFor(1500);
        picture(QStringLiteral("picture"), modal);
        m_watch->start();
    } else if (!modal && m_form && m_request == Request::CloseDuringConversion && !m_asked &&
               m_form->ui().Label2->text() == QStringLiteral(" Установка Service Pack 00.00")) {
        // The run pauses before the picture; the request comes back through the X server meanwhile.
        m_asked = true;
        // m_asked is set first, so the request goes out only once.
        const bool sent = askToCloseAsAWindowManager(*m_form);
        std::cout << (sent ? "close asked during the conversion" : "close not asked: no X server") << std::endl;
    } else if (!modal && m_form && m_request == Request::EndDuringRun && !m_asked &&
               m_form->ui().Label2->text() == QStringLiteral(" Установка Service Pack 00.02")) {
        m_asked = true;
        const bool sent = askToEndAsTheSystem();
        std::cout << (sent ? "end asked during the run" : "end not asked: no signals here") << std::endl;
    }
}

void WizardTour::press() {
    // A real mouse click through QTest, so Button1's handling runs as it does for a user.
    QTest::mouseClick(m_form->ui().Button1, Qt::LeftButton);
}

int WizardTour::run(wizard::TFormUpgrade1& form) {
    m_form = &form;
    auto& ui = form.ui();
    waitFor(1500);
    // The choice page is shown only when a conversion is offered; the second radio button is then
    // chosen.
    if (ui.PageControl1->currentWidget() == ui.TabSheet1) {
        picture(QStringLiteral("choice"), m_form);
        ui.RadioGroup1->findChildren<QRadioButton*>().value(1)->setChecked(true);
        waitFor(500);
        press();
        waitFor(1000);
    }
    picture(QStringLiteral("start"), m_form);
    // With Button1 hidden the wizard cannot go on, so Memo1's text is printed and the tour exits
    // with 1.
    if (!ui.Button1->isVisible()) {
        std::cout << ui.Memo1->toPlainText().toStdString() << std::endl;
        m_form->close();
        return 1;
    }
    press();
    waitFor(500);
    ui.CheckBox1->click();
    waitFor(300);
    picture(QStringLiteral("agreement"), m_form);
    press();
    waitFor(500);
    picture(QStringLiteral("installation"), m_form);
    press();
    // For the end request, success means the form is hidden a second later: 0 if it closed, 1 if
    // it stayed.
    if (m_request == Request::EndDuringRun) {
        // Stopped at a step boundary, the window closes by itself.
        waitFor(1000);
        std::cout << ui.Memo3->toPlainText().toStdString() << std::endl;
        std::cout << (m_form->isVisible() ? "the window stayed" : "the window closed") << std::endl;
        return m_form->isVisible() ? 1 : 0;
    }
    waitFor(1000);
    picture(QStringLiteral("finished"), m_form);
    // The watch stops before the final output and close, so no tick acts on the closing form.
    m_watch->stop();
    std::cout << "turns of the window's events during long steps: " << m_turnsDuringSteps << std::endl;
    std::cout << ui.Memo3->toPlainText().toStdString() << std::endl;
    m_form->close();
    return 0;
}
