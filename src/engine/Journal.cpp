/*
 * Writes the pack's journal into the database slots and checks the step count around it.
 * fw_Write_Result first compares KolvoStep with the pack's expected total. On a match,
 * walkDatabaseSlots visits each slot in kJournalOrder; processed slots get the stamp and a journal
 * row, and the total is checked again. A mismatch at either check shows a coded message, writes
 * the code to the run log and returns false. Only the first mismatch also appends an error row to
 * every present slot.
 */
#include "engine/DataModule.h"
#include "engine/DatabaseSlots.h"
#include "engine/firebird/FbStatus.h"
#include "environment/RunLog.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"

#include <functional>

namespace engine {
namespace {

// A full journal pass adds at most one step per slot, so this many steps are added to the expected
// total after fw_Write_Log.
constexpr int kJournalSlots = static_cast<int>(kJournalOrder.size());

// For example, SP 0 and BB 12 give "Base 8.0.12".
std::string stampText(int SP, int BB) {
    return "Base 8." + std::to_string(SP) + "." + std::to_string(BB);
}

// For example, sp 0, build 12, expected 40 and counted 37 give "8.0.12.40.37".
std::string errorCode(int sp, int build, int expected, int counted) {
    return "8." + std::to_string(sp) + "." + std::to_string(build) + "." + std::to_string(expected) + "." +
           std::to_string(counted);
}

std::string somethingWentWrong(const std::string& outcome, const std::string& code) {
    return "Что-то пошло не так\r" + outcome + "\rОбратитесь к разработчику\r\rСообщите код: " + code + "\r";
}

// Another program's changes held up the pack: that is no fault of the program, and the user can
// put it right.
std::string heldUp(const std::string& failure, const std::string& code) {
    // Only the failure text before its first ": " is kept, so "a: b" shows "a". With no ": " find
    // gives npos and the whole text stays.
    return "Установка остановлена: база данных занята другой программой\r" + failure.substr(0, failure.find(": ")) +
           "\r\rЗакройте программы, которые работают с базами данных, и продолжите установку\r\rКод: " + code + "\r";
}

} // namespace

void TDM1::walkDatabaseSlots(const std::function<int()>& writeSlot, SlotChoice choice) {
    // Slots that are not chosen, or that are present but will not open, add one step each. Opened
    // slots add whatever writeSlot returns. A processed slot that will not open is reported and
    // adds nothing, so the second total check then fails.
    for (const Slot slot : kJournalOrder) {
        const std::string& path = m_context.paths().of(slot);
        const bool chosen =
            choice == SlotChoice::Processed ? m_context.processed(slot) : m_context.paths().present(slot);
        int steps = 0;
        if (!chosen) {
            steps = 1;
        } else if (OpenDataBase(path)) {
            steps = writeSlot();
        } else if (choice == SlotChoice::Processed) {
            reportOpenFailure(path);
        } else {
            steps = 1;
        }
        // Runs after every slot, opened or not, so no slot's database stays open into the next.
        CloseDataBase();
        m_context.inc_KolvoStep(steps);
    }
}

void TDM1::insertJournalRow(WriteScope& scope, const std::string& text) {
    executeInWrite(scope, {"INSERT", "INTO log_Upgrade", "(uTime, uVersion)", "VALUES (:p0, :p1)"},
                   {fb::Timestamp{platform::now()}, text});
}

int TDM1::fw_Write_ServicePack_Log(int SP, int BB) {
    // The stamp and the journal row are two separate commits, and the slot counts its one step
    // only when both succeed.
    const bool stamped = committedWrite([&](WriteScope& scope) {
        executeInWrite(scope, {"UPDATE kv_Setting", "SET", "ServicePack = :p0,", "Build = :p1"},
                       {std::int64_t{SP}, std::int64_t{BB}});
    });
    // The stamp stays written when its journal row cannot be.
    return stamped && committedWrite([&](WriteScope& scope) { insertJournalRow(scope, stampText(SP, BB)); }) ? 1 : 0;
}

void TDM1::fw_Write_Log(int SP, int BB) {
    walkDatabaseSlots([&] { return fw_Write_ServicePack_Log(SP, BB); }, SlotChoice::Processed);
}

void TDM1::fw_Write_Log_Error(int SP, int BB, const std::string& cMsgError) {
    walkDatabaseSlots(
        [&] {
            committedWrite(
                [&](WriteScope& scope) { insertJournalRow(scope, stampText(SP, BB) + " - " + "Error " + cMsgError); });
            // Error rows count no step: the total has already failed, and nothing checks it after
            // this walk.
            return 0;
        },
        SlotChoice::Present);
}

bool TDM1::fw_Write_Result(int sp, int build, int KolvoSP) {
    const std::string& fileSorvin = m_context.fileSorvin();
    // Only for build 4, and only when that file exists, a notice naming it is shown; the result
    // does not depend on it.
    if (build == 4 && platform::fileExists(fileSorvin)) {
        platform::ui().showMessage(fileSorvin + " - YES");
    }
    // With KolvoSP 30 and four journal slots, the count must be 30 here and 34 after fw_Write_Log.
    if (m_context.KolvoStep() == KolvoSP) {
        fw_Write_Log(sp, build);
        if (m_context.KolvoStep() == KolvoSP + kJournalSlots) {
            return true;
        }
        const std::string code = errorCode(sp, build, KolvoSP + kJournalSlots, m_context.KolvoStep());
        platform::ui().showMessage(somethingWentWrong("02", code));
        environment::ZapisMemo3("код: " + code);
        return false;
    }
    const std::string code = errorCode(sp, build, KolvoSP, m_context.KolvoStep());
    // The held-up text is chosen only when the first recorded failure was a lock conflict;
    // otherwise the generic "01" text is used.
    platform::ui().showMessage(m_context.firstFailureWasALockConflict() ? heldUp(m_context.firstFailure(), code)
                                                                        : somethingWentWrong("01", code));
    environment::ZapisMemo3("код: " + code);
    fw_Write_Log_Error(sp, build, code);
    return false;
}

} // namespace engine
