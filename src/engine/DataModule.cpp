/*
 * Keeps one Firebird attachment with a read and a write transaction and the queries bound to them;
 * OpenDataBase attaches each database with the login lines read at creation. Creation also reads
 * the server version once per session and removes leftover temporary order files. Writes wait for
 * locks in slices, shown on the progress line and in the run log. Open failures are kept for
 * reportOpenFailure, statement failures go through logFailure to the run context and the event
 * log.
 */
#include "engine/DataModule.h"

#include "engine/InstallationLogin.h"
#include "engine/ServerVersion.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/ServiceManager.h"
#include "environment/EventLog.h"
#include "environment/FileProcedures.h"
#include "environment/KvSetting.h"
#include "environment/RunLog.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "platform/UserInterface.h"

#include <algorithm>

namespace engine {

using environment::kvSetting;

TDM1::TDM1(RunContext& context)
    : IBTrRead(IBDatabase1, fb::Transaction::readParameters()),
      IBTrWrite(IBDatabase1, fb::Transaction::writeParameters(lockWaitSlice(context.session()))), IBQueryRead(IBTrRead),
      IBQueryWrite(IBTrWrite), IBSqlWrite(IBTrWrite), m_context(context) {
    // The first callback decides whether another slice is waited; the second puts back the step
    // label saved when the wait began.
    IBTrWrite.watchLockWaits({[this](int timesWaited) { return waitForLockAgain(timesWaited); },
                              [this] { platform::ui().stepLabel(m_labelBeforeTheWait); }});
    DataModuleCreate();
}

int TDM1::lockWaitSlice(const Session& session) {
    // A session limit of 0 still gives a slice of 1 second.
    return std::clamp(session.lockWaitSeconds, 1, kLockWaitSlice);
}

// A write waits for a lock in short slices, so that the wait shows on the progress line and in the
// run log while it lasts, the window keeps repainting and a stop asked for meanwhile ends it.
bool TDM1::waitForLockAgain(int timesWaited) {
    // Were the slice 5 s and the limit 12 s, the first and second waits go on (5, 10) and the
    // third gives up (15).
    const int waited = timesWaited * lockWaitSlice(m_context.session());
    if (waited >= m_context.session().lockWaitSeconds || platform::stopRequested()) {
        return false;
    }
    // Only the first slice saves the label and writes the run log line, so one wait makes one log
    // entry.
    if (timesWaited == 1) {
        m_labelBeforeTheWait = environment::labelOfTheStep();
        environment::ZapisMemo3(std::string(kLockWaitText) + " (" + IBDatabase1.path() + ")");
    }
    platform::ui().stepLabel(std::string(kLockWaitText) + ", " + std::to_string(waited) + " с");
    platform::ui().processEvents();
    return true;
}

TDM1::~TDM1() {
    CloseDataBase();
}

void TDM1::DataModuleCreate() {
    m_loginLines = installationLoginLines();
    int& FirebirdVersion = m_context.session().FirebirdVersion;
    // A version of 0 means not yet read; it stays 0 when the service fails, so the next creation
    // asks again and skips the file removal this time.
    if (FirebirdVersion == 0) {
        std::string versionText;
        try {
            versionText = fb::readServerVersion(m_loginLines);
        } catch (const fb::FbError&) {
            // Unreachable service manager: try again at the next creation.
            return;
        }
        FirebirdVersion = parseFirebirdVersion(versionText);
        // A positive version under 25, such as 21, warns; declining also skips the file removal.
        if (FirebirdVersion > 0 && FirebirdVersion < 25) {
            platform::ui().showMessage(outdatedFirebirdMessage(FirebirdVersion));
            if (!platform::ui().askYesNo("Продолжить установку?")) {
                return;
            }
        }
    }
    removeTemporaryOrderFiles();
}

void TDM1::removeTemporaryOrderFiles() {
    const auto& file = kvSetting.KVFile;
    // The other two files are tried only once the first is gone, and the third only after the
    // second.
    if (!environment::fw_DeleteFile(file.FileOrdersTMP)) {
        platform::ui().showMessage("необходимо удалить файл:\r" + file.FileOrdersTMP);
        return;
    }
    if (environment::fw_DeleteFile(file.FileOrdersTMP2)) {
        environment::fw_DeleteFile(file.FileOrdersTMP3);
    }
}

// Queries close before their transactions roll back, and the attachment closes last; anything
// uncommitted is lost.
void TDM1::CloseDataBase() noexcept {
    IBQueryRead.close();
    IBQueryWrite.close();
    IBSqlWrite.close();
    IBTrRead.rollback();
    IBTrWrite.rollback();
    IBDatabase1.close();
}

bool TDM1::OpenDataBase(const std::string& name_Base) {
    m_openFailure.clear();
    // A missing file is caught before closing, so the current attachment stays open.
    if (!platform::fileExists(name_Base)) {
        m_openFailure = fb::describeKind(fb::FailureKind::FileMissing);
        return false;
    }
    CloseDataBase();
    try {
        IBDatabase1.attach(name_Base, m_loginLines);
        return true;
    } catch (const fb::FbError& error) {
        // Kept until the next open, for reportOpenFailure to record.
        m_openFailure = fb::describeKind(error.kind()) + " (" + error.what() + ")";
        return false;
    }
}

void TDM1::reportOpenFailure(const std::string& path) noexcept {
    try {
        environment::ZapisMemo3("Не удалось открыть базу данных " + path + ": " + m_openFailure);
        m_context.recordFailure(path + ": " + m_openFailure);
        environment::fw_Write_Register(environment::kDatabaseFailureEvent, path + ": " + m_openFailure);
    } catch (const std::exception&) {
        // The event log is the record; an unwritable log is the one thing left unsaid.
    }
}

void TDM1::logFailure(const std::string& statement, const std::exception& error) noexcept {
    try {
        // Lock conflicts are flagged to the run context apart from other failures.
        const auto* fbError = dynamic_cast<const fb::FbError*>(&error);
        m_context.recordFailure(IBDatabase1.path() + ": " + statement + ": " + error.what(),
                                fbError && fbError->kind() == fb::FailureKind::LockConflict);
        environment::fw_Write_Register(environment::kDatabaseFailureEvent,
                                       IBDatabase1.path() + ": " + statement + ": " + error.what());
    } catch (const std::exception&) {
        // The event log is the record; an unwritable log is the one thing left unsaid.
    }
}

bool TDM1::databaseAnswers() {
    // A connection that no longer answers a ping counts as gone.
    return IBDatabase1.connected() && IBDatabase1.ping();
}

bool TDM1::control_FileOrdersServer() const {
    return m_context.paths().present(Slot::OrdersServer);
}

} // namespace engine
