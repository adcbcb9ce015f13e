/*
 * The wizard window. On creation it detects the installation's state, writes the findings to Memo1
 * and, when the state is ready, shows either the choice page or the TabSheet2 page; each Button1
 * press then acts according to the current tab. The 7.12 copy and the installation run both let
 * window events run while they work, so each is wrapped in a BusyScope and an Hourglass: the exit
 * button is disabled, closeEvent refuses to close while m_activity is not Idle, and a close
 * requested from outside waits until the scope ends. For its lifetime the window is registered as
 * the process's user interface, and it fades in through a one-shot timer each time it is shown or
 * activated.
 */
#include "wizard/FormUpgrade1.h"

#include "ui_FormUpgrade1.h"

#include "environment/EventLog.h"
#include "environment/PreFlight.h"
#include "environment/RunLog.h"
#include "platform/StepBoundary.h"
#include "platform/UserInterface.h"
#include "run/ConversionCopy.h"
#include "run/InstallationRun.h"
#include "run/StateDetection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// The window's pictures and texts are compiled into this static library; the
// linker keeps them only when something names them.
static void initWizardResources() {
    // The constructor reads the agreement text from ":/wizard/agreement.txt", so this must run
    // before that read; otherwise the file does not open and Memo2 stays empty.
    Q_INIT_RESOURCE(wizard);
}

namespace wizard {
namespace {

// Alpha units added on each fade tick. Starting from 0, the loop sets 7, 14, … 252 (36 steps), and
// setWindowOpacity(1.0) covers the rest of the way to 255.
constexpr int kFadeStep = 7;

// The override cursor for the length of a long action.
class Hourglass {
public:
    // Each constructor pushes one wait cursor and the matching destructor pops it, so the cursor
    // is restored even when an exception leaves the long action. Copying is deleted so that each
    // push has exactly one pop.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The memo is scrolled to the bottom so the newest line is visible. It is repainted at once
// because callers are often inside a long action that is not returning to the event loop.
void appendLine(QPlainTextEdit* memo, const QString& line) {
    memo->appendPlainText(line);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    memo->repaint();
}

// Returns an empty text when the resource cannot be opened.
QString agreementText() {
    QFile file(QStringLiteral(":/wizard/agreement.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The copy and the run let window events run between their steps. For their length
// the window must stay under them: the exit button is off and a close request is refused.
class TFormUpgrade1::BusyScope {
public:
    // m_closeRefused is cleared so that each copy or run can show its refusal once.
    BusyScope(TFormUpgrade1& form, Activity activity) : m_form(form) {
        m_form.m_activity = activity;
        m_form.m_closeRefused = false;
        m_form.m_ui->Button2->setEnabled(false);
    }
    // The destructor also runs when an exception leaves the copy or the run. A pending end request
    // is posted with a zero-delay timer, so the close happens after the stack has unwound back to
    // the event loop, when m_activity is Idle and closeEvent lets it through.
    ~BusyScope() {
        m_form.m_activity = Activity::Idle;
        m_form.m_ui->Button2->setEnabled(true);
        m_form.m_ui->CopyNotice->clear();
        if (m_form.m_endRequested) {
            QTimer::singleShot(0, &m_form, &QWidget::close);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TFormUpgrade1& m_form;
};

// The 1 ms single-shot timer drives the fade-in. Ticking CheckBox1 enables Button1. FormCreate is
// called last, once the UI, the connections and the global user interface are all in place, and an
// exception from it reaches the caller.
TFormUpgrade1::TFormUpgrade1(run::RunHooks hooks, QWidget* parent, std::vector<run::PackStep> packs,
                             std::shared_ptr<MessageBoxes> boxes)
    : QWidget(parent), m_ui(std::make_unique<Ui::TFormUpgrade1>()), m_hooks(std::move(hooks)),
      m_packs(std::move(packs)), m_radioGroup(new QButtonGroup(this)), m_Timer1(new QTimer(this)),
      m_userInterface(std::move(boxes)) {
    initWizardResources();
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_ui->Memo2->setPlainText(agreementText());
    m_Timer1->setInterval(1);
    m_Timer1->setSingleShot(true);
    connect(m_Timer1, &QTimer::timeout, this, &TFormUpgrade1::Timer1Timer);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFormUpgrade1::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->CheckBox1, &QCheckBox::toggled, m_ui->Button1, &QPushButton::setEnabled);
    m_userInterface.attach(this, this);
    platform::setUserInterface(&m_userInterface);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

// Clears the global user interface, so nothing reached through platform::ui() can call into a
// destroyed window.
TFormUpgrade1::~TFormUpgrade1() {
    m_userInterface.detach();
    platform::setUserInterface(nullptr);
}

// Makes the window fully transparent and hides the run widgets before detection, because this also
// runs again after a successful copy and must reset whatever the previous pass showed. detectState
// fills m_minima and supplies the detection lines written to Memo1.
void TFormUpgrade1::FormCreate() {
    setWindowAlpha(0);
    m_ui->Button1->hide();
    m_ui->Panel9->hide();
    m_ui->Gauge1->hide();
    m_ui->Gauge2->hide();
    m_ui->Label2->hide();
    m_ui->Label3->clear();
    m_ui->Label4->clear();
    m_ui->Memo1->clear();
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);

    const run::DetectedState state = run::detectState(m_session, m_UpgradeInfo);
    m_minima = state.minima;
    for (const auto& line : state.lines) {
        ZapisMemo1(QString::fromStdString(line));
    }
    // When the state is not ready, only the memo lines appear and Button1 stays hidden.
    if (state.ready) {
        showReady(state.page);
    }
}

// The radio buttons are rebuilt, and the old ones deleted, because this can run more than once.
// Ids 0 (do nothing and exit) and 1 (convert 7.12) are the ones choosePage checks, and 0 is
// selected by default.
void TFormUpgrade1::showReady(run::StartPage page) {
    if (page == run::StartPage::Choice) {
        const auto buttons = m_radioGroup->buttons();
        for (QAbstractButton* button : buttons) {
            m_radioGroup->removeButton(button);
            delete button;
        }
        int id = 0;
        for (const char* item :
             {"Ничего не делать и выйти из программы", "Конвертировать файлы версии 7.12 в версию 8"}) {
            auto* radio = new QRadioButton(QString::fromUtf8(item), m_ui->RadioGroup1);
            m_ui->RadioGroup1->layout()->addWidget(radio);
            m_radioGroup->addButton(radio, id++);
        }
        m_radioGroup->button(0)->setChecked(true);
        m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet1);
    }
    setWindowTitle(QStringLiteral("Калвер. Обновление версии 8.00"));
    m_ui->Button1->show();
    m_ui->Gauge1->show();
    m_ui->Label2->show();
    m_hooks.pause(50);
}

// Called on show, on every window activation and after a copy; each call restarts the fade.
void TFormUpgrade1::FormActivate() {
    m_Timer1->start();
}

// The fade starts from the current opacity, so activating a window that is already opaque does
// nothing: the start is 255, the first alpha is 262, and the loop is skipped. processEvents and
// the pause make each step visible.
void TFormUpgrade1::Timer1Timer() {
    m_Timer1->stop();
    const int start = qRound(windowOpacity() * 255);
    for (int alpha = start + kFadeStep; alpha <= 255; alpha += kFadeStep) {
        setWindowAlpha(alpha);
        QApplication::processEvents();
        m_hooks.pause(1);
    }
    setWindowOpacity(1.0);
}

void TFormUpgrade1::setWindowAlpha(int alpha) {
    setWindowOpacity(alpha / 255.0);
}

// Centres Button1 horizontally at its current height and pins Panel7 to the right edge of Panel2.
void TFormUpgrade1::FormResize() {
    m_ui->Button1->move((width() - m_ui->Button1->width()) / 2, m_ui->Button1->y());
    m_ui->Panel7->move(m_ui->Panel2->width() - m_ui->Panel7->width(), 0);
}

void TFormUpgrade1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormUpgrade1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

bool TFormUpgrade1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(event);
}

// While idle the window closes at once. During a copy or a run the flag is picked up by the
// BusyScope destructor, and closeEvent stops showing the refusal message.
void TFormUpgrade1::endOnRequest() {
    m_endRequested = true;
    if (m_activity == Activity::Idle) {
        close();
    }
}

// While idle, event 9 is written to the register before the window closes.
void TFormUpgrade1::closeEvent(QCloseEvent* event) {
    if (m_activity != Activity::Idle) {
        event->ignore();
        // Asked to end from outside, the copy or the run is already stopping.
        if (!m_endRequested) {
            refuseClose();
        }
        return;
    }
    try {
        environment::fw_Write_Register(9);
    } catch (const std::exception& error) {
        // The window still closes when its last entry cannot be written; the user is told why.
        platform::ui().showMessage(std::string("Не удалось записать журнал событий:\r") + error.what());
    }
    QWidget::closeEvent(event);
}

// Said once for each copy or run, however many requests come.
void TFormUpgrade1::refuseClose() {
    // During installation the refusal goes to the run log. During a copy it appears in CopyNotice,
    // which the BusyScope destructor clears.
    if (m_closeRefused) {
        return;
    }
    m_closeRefused = true;
    if (m_activity == Activity::Installing) {
        environment::ZapisMemo3(
            "Во время установки обновлений программу закрыть нельзя - дождитесь окончания установки");
        return;
    }
    m_ui->CopyNotice->setText(
        QStringLiteral("Во время копирования файлов программу закрыть нельзя - дождитесь окончания копирования"));
    m_ui->CopyNotice->repaint();
}

void TFormUpgrade1::Button1Click() {
    // A press let through by the events of the copy or the run must not start another.
    if (m_activity != Activity::Idle) {
        return;
    }
    // From TabSheet2, moving to the agreement tab sets Button1's enabled state to match CheckBox1,
    // mirroring the toggled connection made in the constructor.
    QWidget* page = m_ui->PageControl1->currentWidget();
    if (page == m_ui->TabSheet1) {
        choosePage();
    } else if (page == m_ui->TabSheet2) {
        m_ui->Button1->setEnabled(m_ui->CheckBox1->isChecked());
        m_ui->Label1->setText(QStringLiteral("Лицензионное соглашение"));
        m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet3);
    } else if (page == m_ui->TabSheet3) {
        agreementPage();
    } else if (page == m_ui->TabSheet4) {
        runInstallation();
    }
}

void TFormUpgrade1::choosePage() {
    // When no button is checked, checkedId is -1 and nothing happens.
    if (m_radioGroup->checkedId() == 0) {
        if (platform::ui().askYesNo("Вы хотите выйти из программы модернизации?")) {
            close();
        }
        return;
    }
    if (m_radioGroup->checkedId() == 1) {
        conversionCopy();
    }
}

// Gauge01 advances one step per copied pair, up to kCopyPairs. On RunStopped, copied stays false,
// so the panel is hidden and the method returns. Any other exception hides the panel and is
// rethrown. After a successful copy the Files712 flags are switched, detection runs again and the
// window fades in anew.
void TFormUpgrade1::conversionCopy() {
    BusyScope busy(*this, Activity::Copying);
    Hourglass hourglass;
    m_ui->Gauge01->setValue(0);
    m_ui->Gauge01->setMaximum(run::kCopyPairs);
    m_ui->Panel9->show();
    QApplication::processEvents();
    m_hooks.pause(500);
    run::CopyProgress progress;
    progress.copying = [this](const std::string& source, const std::string& target) {
        m_ui->Label3->setText(QString::fromStdString(source));
        m_ui->Label4->setText(QStringLiteral("=> ") + QString::fromStdString(target));
    };
    progress.pairDone = [this] { m_ui->Gauge01->setValue(m_ui->Gauge01->value() + 1); };
    bool copied = false;
    try {
        copied = run::copyFiles712(progress, m_hooks);
    } catch (const platform::RunStopped&) {
        // Its marker leaves the version-8 set incomplete: the next start copies again.
        noteCopyStopped();
    } catch (...) {
        m_ui->Panel9->hide();
        throw;
    }
    if (!copied) {
        m_ui->Panel9->hide();
        return;
    }
    try {
        environment::Files712.file7 = false;
        environment::Files712.file8 = true;
        FormCreate();
        FormActivate();
    } catch (...) {
        m_ui->Panel9->hide();
        throw;
    }
    m_ui->Panel9->hide();
}

void TFormUpgrade1::noteCopyStopped() {
    try {
        environment::fw_Write_Register(environment::kStoppedEvent,
                                       "копирование файлов версии 7.12 прервано по запросу");
    } catch (const std::exception& error) {
        platform::ui().showMessage(std::string("Не удалось записать журнал событий:\r") + error.what());
    }
}

// Relabels Button1 to "Install" and moves to TabSheet4, where the next press starts the run.
void TFormUpgrade1::agreementPage() {
    m_ui->Button1->setText(QStringLiteral("Установить"));
    m_ui->Label1->setText(QStringLiteral("Установка обновлений"));
    m_ui->Label2->clear();
    environment::ZapisMemo30("Всё готово для установки обновлений");
    environment::ZapisMemo30("Для установки обновлений нажмите кн. \"Установить\"");
    environment::ZapisMemo30("Если Вы передумали - нажмите кн. \"Выход\"");
    environment::ZapisMemo30("");
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet4);
}

// Button1 is hidden and relabelled before the run starts, and processEvents shows that change
// first. The run uses MinVersion from the last detection.
void TFormUpgrade1::runInstallation() {
    BusyScope busy(*this, Activity::Installing);
    Hourglass hourglass;
    m_ui->Button1->hide();
    m_ui->Button1->setText(QStringLiteral("Далее =>"));
    QApplication::processEvents();
    run::runInstallation(m_session, m_minima.MinVersion, m_UpgradeInfo, m_packs, m_hooks);
}

void TFormUpgrade1::ZapisMemo1(const QString& str) {
    appendLine(m_ui->Memo1, str);
}

// Clamps at the maximum: a value of 90 plus 20 steps against a maximum of 100 gives 100.
void TFormUpgrade1::overallGaugeAdd(int steps) {
    m_ui->Gauge1->setValue(std::min(m_ui->Gauge1->value() + steps, m_ui->Gauge1->maximum()));
}

void TFormUpgrade1::overallGaugeReset(int maximum) {
    m_ui->Gauge1->setMaximum(maximum);
    m_ui->Gauge1->setValue(0);
}

int TFormUpgrade1::overallGaugePosition() const {
    return m_ui->Gauge1->value();
}

void TFormUpgrade1::stepLabel(const QString& text) {
    m_ui->Label2->setText(text);
    m_ui->Label2->repaint();
}

void TFormUpgrade1::innerGaugeShow(int maximum) {
    m_ui->Gauge2->setMaximum(maximum);
    m_ui->Gauge2->setValue(0);
    m_ui->Gauge2->show();
}

// Steps sent while the inner gauge is hidden are ignored.
void TFormUpgrade1::innerGaugeAdvance(int steps) {
    if (m_ui->Gauge2->isVisible()) {
        m_ui->Gauge2->setValue(std::min(m_ui->Gauge2->value() + steps, m_ui->Gauge2->maximum()));
    }
}

void TFormUpgrade1::innerGaugeHide() {
    m_ui->Gauge2->hide();
}

void TFormUpgrade1::runLogLine(const QString& line) {
    appendLine(m_ui->Memo3, line);
}

} // namespace wizard
