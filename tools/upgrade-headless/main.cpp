// Runs the upgrade of the installation that the registry stores name, without a
// window: run-log lines go to standard output, message boxes to standard error,
// and every question is answered Yes, except whether to restore the databases
// from the run's backup: that only with --restore. Its other commands look at the
// installation without changing it (status) or give its server the installation's
// database user (server-account).
#include "CommandLine.h"
#include "ServerAccountCommand.h"
#include "StatusCommand.h"
#include "TerminalProgress.h"
#include "engine/DatabaseSlots.h"
#include "engine/RunContext.h"
#include "engine/firebird/FbStatus.h"
#include "environment/DataBaseFiles.h"
#include "environment/EventLog.h"
#include "environment/FileProcedures.h"
#include "environment/InstallCheck.h"
#include "environment/KvSetting.h"
#include "environment/PreFlight.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/NamedLock.h"
#include "platform/ProgramVersion.h"
#include "platform/Registry.h"
#include "platform/StepBoundary.h"
#include "run/ConversionCopy.h"
#include "run/InstallationEntry.h"
#include "run/InstallationRun.h"
#include "run/RestorePoint.h"
#include "run/StateDetection.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int kInstalled = 0;
constexpr int kFailed = 1;
constexpr int kCannotStart = 2;
constexpr int kStopped = 3;
constexpr int kRestored = 4;

// The lock the program takes, so that one run of either kind goes at a time.
constexpr const char* kProgramLock = "zuruzod 8e";

using environment::kvSetting;

// The progress line on a terminal, while there is one: the stop notice ends it first.
std::mutex g_progressMutex;
headless::TerminalProgress* g_progress = nullptr;

class ProgressForNotices {
public:
    explicit ProgressForNotices(headless::TerminalProgress& progress) {
        const std::lock_guard lock(g_progressMutex);
        g_progress = &progress;
    }
    ~ProgressForNotices() {
        const std::lock_guard lock(g_progressMutex);
        g_progress = nullptr;
    }
    ProgressForNotices(const ProgressForNotices&) = delete;
    ProgressForNotices& operator=(const ProgressForNotices&) = delete;
};

void sayNotice(const std::string& text, bool last) {
    const std::lock_guard lock(g_progressMutex);
    if (g_progress != nullptr && last) {
        g_progress->lastNotice(text);
    } else if (g_progress != nullptr) {
        g_progress->notice(text);
    } else {
        std::cerr << text << std::endl;
    }
}

// A first stop (SIGINT, SIGTERM, Ctrl-C) ends the run at its next step boundary. A second one ends
// the process at once, as a kill would: Firebird can wait for good inside a damaged database, and
// what a run leaves that way is offered back at the next start, as after any interruption.
void routeStopSignals() {
    platform::routeStopRequests(
        [] {
            // A notice can wait for good on an output that no one reads (a pager, a full pipe): the
            // second stop is taken all the same, and ends the process even while its notice waits.
            std::thread([] {
                sayNotice("upgrade-headless: stopping after the current step (once more to stop at once).", false);
                platform::requestStop();
            }).detach();
        },
        [] {
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                std::_Exit(kStopped);
            }).detach();
            sayNotice("upgrade-headless: stopped at once; \"upgrade-headless status\" tells what is left.", true);
            std::_Exit(kStopped);
        });
}

bool readInstallation() {
    const run::Entry entry = run::enterInstallation();
    if (entry.stop == run::EntryStop::Client) {
        std::cerr << "upgrade-headless: " << entry.problem << "." << std::endl;
    } else if (!entry.entered()) {
        std::cerr << static_cast<char>(std::toupper(static_cast<unsigned char>(entry.problem[0])))
                  << entry.problem.substr(1) << "." << std::endl;
    }
    return entry.entered();
}

// The 7.12 files into the version-8 folder, as the program's choice "Конвертировать" does.
bool copy712() {
    std::cout << "Копирование файлов версии 7.12 в " << kvSetting.KVDir.dirKalver << std::endl;
    run::CopyProgress progress;
    progress.copying = [](const std::string& source, const std::string& target) {
        std::cout << source << " => " << target << std::endl;
    };
    if (!run::copyFiles712(progress, {})) {
        return false;
    }
    environment::Files712.file7 = false;
    environment::Files712.file8 = true;
    return true;
}

// The program's own guards: the pre-flight, then a complete version-8 set, copied
// from the 7.12 installation when only that one is there.
bool setComplete() {
    const bool preFlight = environment::control_UpgradeFiles(environment::PreFlightEnvironment{});
    if (preFlight && environment::Files712.file8) {
        return true;
    }
    if (preFlight && environment::Files712.file7) {
        return copy712();
    }
    if (!environment::Files712.file8) {
        std::cerr << "The version-8 set in " << kvSetting.KVDir.dirKalver << " is incomplete (Base.fdb, System.fdb, "
                  << "Orders.fdb and Price.fdb must be there) and no 7.12 installation to convert was found."
                  << std::endl;
    } else {
        std::cerr << "The pre-flight check of " << kvSetting.KVDir.dirKalver << " failed." << std::endl;
    }
    return false;
}

void printHowToRestore(const std::string& folder) {
    std::cerr << "The databases can be put back as they were before the run from the backup in " << folder
              << ": upgrade-headless --restore" << std::endl;
}

void printHowToResume() {
    std::cerr << "Or go on from where the run stopped, keeping its backup: upgrade-headless --resume" << std::endl;
}

// A run that did not finish left its marker: with --restore the databases go back
// from its backup, with --resume the run goes on; without either, nothing runs until
// the administrator decides.
std::optional<int> unfinishedRun(const run::RestorePoint& point, const headless::CommandLine& line) {
    if (line.restore) {
        return run::restoreFrom(point) ? kRestored : kFailed;
    }
    if (line.resume) {
        return std::nullopt;
    }
    std::cerr << "A previous run did not finish (" << run::markerPath() << ")." << std::endl;
    printHowToRestore(point.folder);
    printHowToResume();
    return kCannotStart;
}

int upgrade(const headless::CommandLine& line) {
    if (!readInstallation()) {
        return kCannotStart;
    }
    platform::NamedLock installation(platform::NamedLock::AtPath{run::installationLockPath()});
    if (installation.tryAcquire() == platform::NamedLock::Result::HeldElsewhere) {
        std::cerr << "Upgrade уже запущен: another run of the upgrade on this installation holds "
                  << installation.place() << "." << std::endl;
        return kCannotStart;
    }
    if (const auto point = run::readMarker()) {
        if (const auto ended = unfinishedRun(*point, line)) {
            return *ended;
        }
    } else if (line.restore || line.resume) {
        // Asked to put the databases back, or to go on from a run, it must never start a new run instead.
        std::cerr << "Nothing to " << (line.restore ? "restore" : "go on from") << ": no run left its marker "
                  << run::markerPath() << "; the databases are left as they are." << std::endl;
        return kCannotStart;
    }
    if (!setComplete()) {
        return kCannotStart;
    }
    engine::Session session;
    environment::TProgramInfo UpgradeInfo;
    // Whether to restore or go on was said on the command line.
    const run::DetectedState state = run::detectState(session, UpgradeInfo, run::UnfinishedRun::GoOn);
    if (!state.ready) {
        for (const auto& verdict : state.lines) {
            std::cerr << verdict << std::endl;
        }
        return kCannotStart;
    }
    run::RunHooks hooks;
    hooks.pause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
    hooks.askRestore = [](const std::string& folder) {
        printHowToRestore(folder);
        printHowToResume();
        return false;
    };
    const auto result =
        run::runInstallation(session, state.minima.MinVersion, UpgradeInfo, run::standardPacks(), hooks);
    switch (result) {
    case run::InstallationResult::Installed:
        return kInstalled;
    case run::InstallationResult::Stopped:
        return kStopped;
    default:
        return kFailed;
    }
}

// Only the copy of a 7.12 set stops outside the run: its marker leaves the version-8 set
// incomplete, so that the next start copies it again.
int copyStopped() {
    std::cout << "Копирование файлов версии 7.12 прервано по запросу" << std::endl;
    try {
        environment::fw_Write_Register(environment::kStoppedEvent,
                                       "копирование файлов версии 7.12 прервано по запросу");
    } catch (const std::exception& error) {
        std::cerr << "upgrade-headless: the event log cannot take the entry: " << error.what() << std::endl;
    }
    return kStopped;
}

std::string versionText() {
    const auto version = platform::programVersion();
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) + "." +
           std::to_string(version[3]);
}

// The closing entry of the event log; a log that cannot take it changes nothing of the run's outcome.
void recordClosing() {
    if (kvSetting.KVDir.VeskVersionInfo.empty()) {
        return;
    }
    try {
        environment::fw_Write_Register(9);
    } catch (const std::exception& error) {
        std::cerr << "upgrade-headless: the event log cannot take the closing entry: " << error.what() << std::endl;
    }
}

// A run whose output went away (a reader such as "head" that ended) goes on to its end; the event
// log keeps that the lines after it were not shown.
void recordClosedOutput() {
    if (std::cout || kvSetting.KVDir.VeskVersionInfo.empty()) {
        return;
    }
    try {
        environment::fw_Write_Register(environment::kOutputClosedEvent,
                                       "стандартный вывод закрыт до конца работы, дальнейшие строки не показаны");
    } catch (const std::exception& error) {
        std::cerr << "upgrade-headless: the event log cannot take the entry: " << error.what() << std::endl;
    }
}

// One run at a time, with the program's lock; the closing entry of the event log whatever the outcome.
int runCommand(const headless::CommandLine& line) {
    platform::NamedLock instance(kProgramLock);
    if (instance.tryAcquire() == platform::NamedLock::Result::HeldElsewhere) {
        std::cerr << "Upgrade уже запущен: another run of the upgrade (the program or upgrade-headless) holds "
                  << instance.place() << "." << std::endl;
        return kCannotStart;
    }
    int status = kCannotStart;
    try {
        status = upgrade(line);
    } catch (const platform::RunStopped&) {
        status = copyStopped();
    } catch (const std::exception& error) {
        std::cerr << "upgrade-headless: " << error.what() << std::endl;
    }
    recordClosedOutput();
    recordClosing();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const platform::Utf8Arguments utf8(argc, argv);
    // The help and a wrong argument hold Cyrillic too.
    platform::useUtf8Console();
    const headless::CommandLine line = headless::parseCommandLine(argc, argv);
    switch (line.command) {
    case headless::Command::Help:
        std::cout << headless::usage();
        return kInstalled;
    case headless::Command::Version:
        std::cout << "upgrade-headless " << versionText() << std::endl;
        return kInstalled;
    case headless::Command::Wrong:
        std::cerr << "upgrade-headless: " << line.error << "; see upgrade-headless --help." << std::endl;
        return kCannotStart;
    case headless::Command::Status:
        environment::ProgramTitle = "zuruzod 8e";
        return headless::printStatus(line.json);
    case headless::Command::ServerAccount:
        environment::ProgramTitle = "zuruzod 8e";
        return headless::setUpServerAccount();
    case headless::Command::Run:
        break;
    }
    platform::keepRunningWhenOutputCloses();
    routeStopSignals();
    environment::ProgramTitle = "zuruzod 8e";
    if (!platform::outputIsTerminal()) {
        return runCommand(line);
    }
    platform::enableTerminalControl();
    headless::TerminalProgress progress;
    const ProgressForNotices notices(progress);
    platform::setUserInterface(&progress);
    const int status = runCommand(line);
    platform::setUserInterface(nullptr);
    return status;
}
