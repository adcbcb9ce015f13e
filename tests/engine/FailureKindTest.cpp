// Firebird's failures told apart by what caused them, each made by a real situation.
#include "EngineFixture.h"

#include "engine/firebird/Connection.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"
#include "environment/RunLog.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "support/Programs.h"

#include <fstream>

namespace {

using engine::fb::Connection;
using engine::fb::FailureKind;
using engine::fb::FbError;
using engine::fb::Query;
using engine::fb::Transaction;

// Extends the engine fixture with a helper that reports which FailureKind a failed attach was
// sorted into.
class FailureKindTest : public EngineTest {
protected:
    // Attaches a fresh Connection to path and returns the kind of the FbError that attach throws.
    // If the attach succeeds instead, the test is marked failed and Other is returned, so an
    // EXPECT_EQ against a specific kind fails as well.
    FailureKind attachFailure(const std::string& path) {
        Connection connection;
        try {
            connection.attach(path, {});
        } catch (const FbError& error) {
            return error.kind();
        }
        ADD_FAILURE() << path << " attached";
        return FailureKind::Other;
    }
};

TEST_F(FailureKindTest, DamagedAndMissingFilesAreToldApart) {
    const std::string folder = installation.layout().kalver800;
    platform::replaceFileContents(folder + "Empty.fdb", "");
    // The file gets 100000 bytes from a fixed formula rather than a random source, so it holds the
    // same content on every run.
    std::string random(100000, '\0');
    for (size_t i = 0; i < random.size(); ++i) {
        // Each byte is i * 7919 modulo 251, so it lies in 0..250; for i = 1, 7919 - 31 * 251 gives
        // 138.
        random[i] = static_cast<char>(i * 7919 % 251);
    }
    platform::replaceFileContents(folder + "Random.fdb", random);
    std::string base;
    // A real database is read so that the third copy starts exactly as a working file does and
    // loses the rest. For a 3 MB file, the first 1 MB is kept.
    ASSERT_TRUE(platform::readWholeFile(installation.database("Base"), base));
    platform::replaceFileContents(folder + "Truncated.fdb", base.substr(0, base.size() / 3));

    // The empty, patterned and truncated files must all come back as Damaged, each for a different
    // reason, while the absent file below must come back as FileMissing.
    EXPECT_EQ(attachFailure(folder + "Empty.fdb"), FailureKind::Damaged);
    EXPECT_EQ(attachFailure(folder + "Random.fdb"), FailureKind::Damaged);
    EXPECT_EQ(attachFailure(folder + "Truncated.fdb"), FailureKind::Damaged);
    // Nowhere.fdb is never written, so the attach finds no file at all.
    EXPECT_EQ(attachFailure(folder + "Nowhere.fdb"), FailureKind::FileMissing);
}

TEST_F(FailureKindTest, AFileHeldByAnotherProcessIsToldFromADamagedOne) {
    // The module's own attachment is closed first, so the file is held by the isql child and not
    // by this process.
    module->CloseDataBase();
    const std::string base = installation.database("Base");
    FailureKind kind = FailureKind::Other;
    {
        // The block bounds holder's lifetime. kind is declared outside the block so that the check
        // runs after the block has ended.
        const testing_support::HeldByIsql holder(base, installation.layout().root + "isql.out");
        ASSERT_TRUE(holder.held()) << holder.said();
        Connection connection;
        try {
            connection.attach(base, {});
            ADD_FAILURE() << "a file held by another process attached";
        } catch (const FbError& error) {
            kind = error.kind();
        }
    }
    // If attach did not throw, kind is still Other, so this check fails too.
    EXPECT_EQ(kind, FailureKind::HeldElsewhere);
}

TEST_F(FailureKindTest, AMissingTableAndALockHeldByAnotherTransaction) {
    ASSERT_TRUE(open("Base"));
    try {
        read("SELECT * FROM NoSuchTable");
        ADD_FAILURE() << "a missing table was read";
    } catch (const FbError& error) {
        EXPECT_EQ(error.kind(), FailureKind::MissingObject) << error.what();
    }
    module->IBTrRead.rollback();

    // A second connection updates the row and never commits, so its write transaction keeps the
    // row locked for the rest of the test.
    Connection other;
    other.attach(installation.database("Base"), {});
    Transaction holding(other, Transaction::writeParameters());
    Query update(holding);
    update.SQL = {"UPDATE kv_Setting SET Build = 1"};
    update.execute();

    // isc_tpb_nowait makes the conflicting update fail at once rather than wait for holding to
    // finish. With read_committed and rec_version, the statement reads the last committed row and
    // then meets the uncommitted update.
    Transaction waitless(module->IBDatabase1, {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                               isc_tpb_rec_version, isc_tpb_nowait});
    Query conflicting(waitless);
    conflicting.SQL = {"UPDATE kv_Setting SET Build = 2"};
    try {
        conflicting.execute();
        ADD_FAILURE() << "the row was updated under another transaction";
    } catch (const FbError& error) {
        EXPECT_EQ(error.kind(), FailureKind::LockConflict) << error.what();
    }
}

TEST_F(FailureKindTest, AFailedEngineWriteIsExplainedInTheEventLog) {
    ASSERT_TRUE(open("Base"));
    // A failed write returns 0, so KolvoStep stays at 0 after adding it.
    KolvoStep += module->ft_TableWriteColumnValue("kv_Setting", "NoSuchColumn", "1", "");
    EXPECT_EQ(KolvoStep, 0);
    // The failure is not shown to the user as a message; it is looked for in the event log file
    // instead.
    EXPECT_TRUE(ui.messages.empty());
    std::string log;
    ASSERT_TRUE(platform::readWholeFile(environment::kvSetting.KVFile.FileRegister, log));
    const auto line = log.find("*493 zuruzod 8e: " + installation.database("Base") +
                               ": UPDATE kv_Setting | SET NoSuchColumn = :p0: ");
    ASSERT_NE(line, std::string::npos) << log;
    // The engine's own text is searched for from the entry onward. Firebird reports an unquoted
    // identifier in upper case, so the column shows as NOSUCHCOLUMN.
    EXPECT_NE(log.find("NOSUCHCOLUMN", line), std::string::npos) << log;
    // The first '\n' after the entry must be the end of its first "\r\n". This means the entry,
    // engine text included, carries no bare line break.
    EXPECT_EQ(log.find('\n', line), log.find("\r\n", line) + 1) << "one line per entry";
}

// Writes that fail before anything is sent are explained too, or a short step count would be unexplained.
TEST_F(FailureKindTest, AWriteRefusedBeforeItIsSentIsExplainedInTheEventLog) {
    ASSERT_TRUE(open("Base"));
    // A day number far beyond the year 9999, and a type code that lacks its character.
    KolvoStep += module->ft_TableWriteColumnValue("log_Upgrade", "uTime", "3000000", "");
    KolvoStep += module->fc_ColumnAdd("kv_Setting", "Extra", "m", 0);
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_TRUE(ui.messages.empty());
    std::string log;
    ASSERT_TRUE(platform::readWholeFile(environment::kvSetting.KVFile.FileRegister, log));
    const std::string base = installation.database("Base");
    // The refused value appears in the entry exactly as it was given, 3000000.
    EXPECT_NE(log.find("*493 zuruzod 8e: " + base + ": UPDATE log_Upgrade | SET uTime = :p0: 3000000"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("*493 zuruzod 8e: " + base + ": ALTER TABLE kv_Setting | ADD Extra m: "), std::string::npos)
        << log;
}

TEST_F(FailureKindTest, AWriteThatCannotBeginIsNotBlamedOnTheWriteBeforeIt) {
    ASSERT_TRUE(open("Base"));
    // The first write succeeds and counts 1 step, so any later failure belongs to the second write
    // alone.
    KolvoStep += module->ft_TableWriteColumnValue("kv_Setting", "Build", "3", "");
    ASSERT_EQ(KolvoStep, 1);
    // The connection goes between two writes, as when the server holding the file goes away.
    module->IBDatabase1.close();
    KolvoStep += module->ft_TableRowNULL("Set_Grid", "");
    std::string log;
    ASSERT_TRUE(platform::readWholeFile(environment::kvSetting.KVFile.FileRegister, log));
    // The successful UPDATE must leave no entry, so the failure is not charged to the statement
    // that ran before it.
    EXPECT_EQ(log.find("UPDATE kv_Setting"), std::string::npos) << log;
    // The part between the two colons is empty because no database is open. The entry names SET
    // TRANSACTION as the step that failed.
    EXPECT_NE(log.find("*493 zuruzod 8e: : SET TRANSACTION: the database is not open\r\n"), std::string::npos) << log;
}

} // namespace

TEST_F(FailureKindTest, AWriteWaitsForAHeldLockOnlySoLongAndNamesTheDatabase) {
    Connection other;
    other.attach(installation.database("Base"), {});
    Transaction holding(other, Transaction::writeParameters());
    Query update(holding);
    update.SQL = {"UPDATE kv_Setting SET Build = 1"};
    update.execute();

    // With lockWaitSeconds set to 1, a write on this session waits about a second for a held lock
    // before giving up.
    engine::Session impatient{.lockWaitSeconds = 1};
    engine::RunContext boundedRun(impatient);
    engine::TDM1 bounded(boundedRun);
    ASSERT_TRUE(bounded.OpenDataBase(installation.database("Base")));
    // The row is still held by the other connection, so the version write returns 0.
    EXPECT_EQ(bounded.fw_Write_Version(8, 0, 3), 0);
    ASSERT_EQ(ui.runLog.size(), 1u);
    // The single run-log line pairs the busy-database wording with the full path of the database.
    EXPECT_NE(ui.runLog[0].find("База данных занята другим подключением: " + installation.database("Base")),
              std::string::npos);
    holding.rollback();
}

// Every test here starts with the row of kv_Setting locked by an uncommitted update on another
// connection.
class LockWaitTest : public FailureKindTest {
protected:
    LockWaitTest() {
        other.attach(installation.database("Base"), {});
        Query update(holding);
        update.SQL = {"UPDATE kv_Setting SET Build = 1"};
        update.execute();
    }
    // A stop asked for through platform::requestStop during a test is cleared here, so it does not
    // carry into the next test.
    ~LockWaitTest() override { platform::forgetStopRequest(); }

    // True only once the version write has gone through: with Version 8, ServicePack 0 and Build
    // 3, the concatenation gives "8.0.3".
    bool stampIs803() {
        return read("SELECT Version || '.' || ServicePack || '.' || Build FROM kv_Setting") == "8.0.3";
    }

    // other is declared before holding, so it is built first and holding can be constructed on it.
    Connection other;
    Transaction holding{other, Transaction::writeParameters()};
};

// While a write waits for another connection's lock, the progress line and the run log say so;
// when the lock is let go, the write goes through and the step's own label comes back.
TEST_F(LockWaitTest, AWaitShowsWhileItLastsAndTheWriteGoesOnOnceTheLockIsLetGo) {
    ASSERT_TRUE(open("Base"));
    environment::ZapisLabel("Base: the version stamp");
    // The first time the wait hands control to the UI, the other transaction rolls back and frees
    // the row.
    ui.onProcessEvents = [&] { holding.rollback(); };
    EXPECT_EQ(module->fw_Write_Version(8, 0, 3), 1);
    // A single round was enough, so the write went on as soon as the lock was released.
    EXPECT_EQ(ui.eventRounds, 1);
    EXPECT_NE(std::find(ui.labels.begin(), ui.labels.end(), "ожидание: база занята другим подключением, 2 с"),
              ui.labels.end());
    // After the wait, the label is back to the one the step set before it.
    EXPECT_EQ(ui.labels.back(), "Base: the version stamp");
    ASSERT_EQ(ui.runLog.size(), 1u);
    EXPECT_TRUE(
        ui.runLog[0].ends_with(": ожидание: база занята другим подключением (" + installation.database("Base") + ")"))
        << ui.runLog[0];
    EXPECT_TRUE(stampIs803());
}

// A stop asked for during the wait ends it, rather than the whole lock wait going by first.
TEST_F(LockWaitTest, AStopAskedForDuringTheWaitEndsIt) {
    ASSERT_TRUE(open("Base"));
    ui.onProcessEvents = [] { platform::requestStop(); };
    EXPECT_EQ(module->fw_Write_Version(8, 0, 3), 0);
    // The stop is noticed in the first round, without the wait running to its end.
    EXPECT_EQ(ui.eventRounds, 1);
    EXPECT_TRUE(context->firstFailureWasALockConflict());
    holding.rollback();
    // After the lock is freed, the stamp is still not 8.0.3, so the stopped write did not go
    // through later.
    EXPECT_FALSE(stampIs803());
}
