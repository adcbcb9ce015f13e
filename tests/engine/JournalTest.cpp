/*
 * Tests fw_Write_Result, which ends a pack by walking the database set. It writes the new build
 * into each processed database's kv_Setting, adds a row to its log_Upgrade journal, and counts a
 * step per database. It also covers how a count short of the expected one, a failure that came
 * first, or a database that cannot be opened or has no journal is reported. The fixture marks
 * every slot processed. stampOf and journalOf each open one database, read from it and close it
 * again, so they can be called one after another. Each test sets KolvoStep with inc_KolvoStep
 * before calling fw_Write_Result.
 */
#include "EngineFixture.h"

#include "engine/firebird/FbStatus.h"
#include "environment/KvSetting.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <iberror.h>

using environment::kvSetting;

namespace {

// The nine databases of the set, by name; tests loop over them to check each one's stamp and
// journal.
const std::vector<std::string> kNine = {"Base",  "Config", "Orders", "OrdersServer", "Sorvin",
                                        "Price", "Pellix", "Grelto", "System"};

} // namespace

class JournalTest : public EngineTest {
protected:
    // As a pack leaves the module when it processed every database.
    JournalTest() {
        // Every slot is marked processed here; SlotsThePackDidNotProcess starts over with
        // freshContext to mark only some.
        for (const auto& info : engine::allSlots()) {
            context->markProcessed(info.slot);
        }
    }
    // The service pack and build numbers as read_Vers_SP_Build gives them.
    struct Stamp {
        int sp;
        int build;
    };
    Stamp stampOf(const std::string& name) {
        EXPECT_TRUE(open(name));
        // sp and bb start at -9, so a read that leaves them unset shows up as -9 and not as a
        // plausible number.
        int v = 0, sp = -9, bb = -9;
        module->read_Vers_SP_Build(v, sp, bb);
        module->CloseDataBase();
        return {sp, bb};
    }
    // The uVersion of each journal row, in kodLog order.
    std::vector<std::string> journalOf(const std::string& name) {
        EXPECT_TRUE(open(name));
        std::vector<std::string> rows;
        module->IBQueryRead.SQL = {"SELECT uVersion FROM log_Upgrade ORDER BY kodLog"};
        module->IBQueryRead.open();
        for (; !module->IBQueryRead.eof(); module->IBQueryRead.next()) {
            rows.push_back(module->IBQueryRead.fieldAsString(0));
        }
        module->CloseDataBase();
        return rows;
    }
};

TEST_F(JournalTest, APackThatCountedItsStepsStampsAndJournalsEveryDatabase) {
    context->inc_KolvoStep(31);
    EXPECT_TRUE(module->fw_Write_Result(0, 7, 31));
    // 31 steps from the pack plus one for each of the nine databases gives 40.
    EXPECT_EQ(context->KolvoStep(), 40);
    for (const auto& name : kNine) {
        EXPECT_EQ(stampOf(name).build, 7) << name;
        EXPECT_EQ(journalOf(name), std::vector<std::string>{"Base 8.0.7"}) << name;
    }
    EXPECT_TRUE(ui.messages.empty());
    // No database is left connected after the walk.
    EXPECT_FALSE(module->IBDatabase1.connected());
}

TEST_F(JournalTest, SlotsThePackDidNotProcessAreCountedButKeepTheirStamps) {
    // Only seven slots are marked processed, so OrdersServer and Sorvin are left out.
    freshContext();
    for (const auto slot : {engine::Slot::Base, engine::Slot::Config, engine::Slot::Orders, engine::Slot::Price,
                            engine::Slot::Pellix, engine::Slot::Grelto, engine::Slot::System}) {
        context->markProcessed(slot);
    }
    context->inc_KolvoStep(31);
    EXPECT_TRUE(module->fw_Write_Result(0, 7, 31));
    // Still 40: the two unprocessed databases count their step without being written.
    EXPECT_EQ(context->KolvoStep(), 40);
    EXPECT_EQ(stampOf("Base").build, 7);
    for (const char* name : {"OrdersServer", "Sorvin"}) {
        EXPECT_EQ(stampOf(name).build, 0) << name;
        EXPECT_TRUE(journalOf(name).empty()) << name;
    }
}

TEST_F(JournalTest, AProcessedDatabaseThatNoLongerOpensFailsTheWalk) {
    std::filesystem::remove(context->fileSorvin());
    context->inc_KolvoStep(31);
    EXPECT_FALSE(module->fw_Write_Result(0, 7, 31));
    // Sorvin cannot be opened, so it adds nothing: 31 + 8 = 39, and the result is false.
    EXPECT_EQ(context->KolvoStep(), 39);
    EXPECT_NE(std::find_if(ui.runLog.begin(), ui.runLog.end(),
                           [this](const std::string& line) {
                               return line.find("Не удалось открыть базу данных " + context->fileSorvin()) !=
                                      std::string::npos;
                           }),
              ui.runLog.end());
}

TEST_F(JournalTest, AShortCountJournalsTheErrorAndKeepsTheStamps) {
    for (const auto& name : kNine) {
        sql(name, "UPDATE kv_Setting SET Build = 4;");
    }
    context->inc_KolvoStep(26);
    // The pack was expected to count 27 but counted 26, one short.
    EXPECT_FALSE(module->fw_Write_Result(0, 5, 27));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The code joins 8, 0 and build 5 with the expected 27 and the counted 26.
    EXPECT_EQ(ui.messages[0], "Что-то пошло не так\r01\rОбратитесь к разработчику\r\rСообщите код: 8.0.5.27.26\r");
    ASSERT_EQ(ui.runLog.size(), 1u);
    // The comparison starts past the first eight characters of the line.
    EXPECT_EQ(ui.runLog[0].substr(8), ": код: 8.0.5.27.26");
    // The error rows count nothing.
    EXPECT_EQ(context->KolvoStep(), 26);
    for (const auto& name : kNine) {
        EXPECT_EQ(stampOf(name).build, 4) << name;
        EXPECT_EQ(journalOf(name), std::vector<std::string>{"Base 8.0.5 - Error 8.0.5.27.26"}) << name;
    }
}

// Another program's transaction held what the pack needed: the user is told so and what to do, as no
// fault of the program.
TEST_F(JournalTest, AShortCountAfterALockConflictNamesTheBusyDatabase) {
    ASSERT_TRUE(open("Orders"));
    module->logFailure("UPDATE Orders",
                       engine::fb::FbError("lock conflict on no wait transaction", {isc_lock_conflict}, "40001", 0));
    module->CloseDataBase();
    // A later failure is recorded after the lock conflict, and the check below shows that the
    // first failure still decides the message.
    context->recordFailure(installation.database("Base") + ": UPDATE Acc: another failure after it");
    ASSERT_TRUE(context->firstFailureWasALockConflict());
    context->inc_KolvoStep(26);
    EXPECT_FALSE(module->fw_Write_Result(0, 5, 27));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names Orders, where the conflict happened, not Base from the later failure.
    EXPECT_EQ(ui.messages[0], "Установка остановлена: база данных занята другой программой\r" +
                                  installation.database("Orders") +
                                  "\r\rЗакройте программы, которые работают с базами данных, и продолжите установку"
                                  "\r\rКод: 8.0.5.27.26\r");
}

TEST_F(JournalTest, ADatabaseWithoutAJournalTurnsSuccessIntoOutcome02) {
    sql("Price", "DROP TRIGGER BI_LOG_UPGRADE;\nDROP TABLE log_Upgrade;");
    context->inc_KolvoStep(27);
    EXPECT_FALSE(module->fw_Write_Result(0, 5, 27));
    // The pack's count matched, so the walk ran. Price's step is missing, so the total is 27 + 8 =
    // 35.
    EXPECT_EQ(context->KolvoStep(), 35);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The code now uses the totals after the walk: 27 + 9 = 36 expected and 35 reached. "02"
    // replaces the "01" of a short pack count.
    EXPECT_EQ(ui.messages[0], "Что-то пошло не так\r02\rОбратитесь к разработчику\r\rСообщите код: 8.0.5.36.35\r");
    EXPECT_EQ(ui.runLog.at(0).substr(8), ": код: 8.0.5.36.35");
    // Its stamp was written all the same; the others have theirs and their rows.
    EXPECT_EQ(stampOf("Price").build, 5);
    EXPECT_EQ(stampOf("Pellix").build, 5);
    EXPECT_EQ(journalOf("Pellix"), std::vector<std::string>{"Base 8.0.5"});
}

TEST_F(JournalTest, Pack804NamesAnExistingSorvinFileFirst) {
    context->inc_KolvoStep(225);
    EXPECT_TRUE(module->fw_Write_Result(0, 4, 225));
    // For build 4 with a full count, the Sorvin file's path followed by " - YES" is the one
    // message.
    EXPECT_EQ(ui.messages, std::vector<std::string>{context->fileSorvin() + " - YES"});
}

TEST_F(JournalTest, JournalRowsCarryTheTimeOfWriting) {
    // The clock is fixed so that the row's year and hour can be checked exactly.
    platform::setClock([] { return platform::DateTime{2026, 12, 31, 23, 59, 58}; });
    ASSERT_TRUE(open("Base"));
    KolvoStep += module->fw_Write_ServicePack_Log(0, 3);
    EXPECT_EQ(KolvoStep, 1);
    module->IBQueryRead.SQL = {"SELECT EXTRACT(YEAR FROM uTime), EXTRACT(HOUR FROM uTime), kodLog FROM log_Upgrade"};
    module->IBQueryRead.open();
    EXPECT_EQ(module->IBQueryRead.fieldAsInteger(0), 2026);
    EXPECT_EQ(module->IBQueryRead.fieldAsInteger(1), 23);
    // A kodLog of 1 shows this is the first journal row in Base.
    EXPECT_EQ(module->IBQueryRead.fieldAsInteger(2), 1);
    module->IBQueryRead.close();
}
