// The server that holds the server Orders database lets the run's attachment go while a pack works
// on it, as a server that stops does: the run ends as a failed one and the restore gives back every
// database as the backup took it. (The test server is shared by other tests, so it is not stopped;
// the server ends the run's attachment instead, which the client meets in the same way.)
#include "InstallationBuilder.h"
#include "ServerSupport.h"
#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Statement.h"
#include "engine/firebird/Transaction.h"
#include "environment/DatabasePassword.h"
#include "platform/FileSystem.h"
#include "run/HeadlessCommand.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kNumberFirm = 12;

// Once one of the user's attachments has a writing transaction under way, ends it (or, with
// `idleToo`, every attachment of the user: the run keeps an idle one to each database while its packs
// run), and says how many went. Only a writing one counts as the moment, as a read that fails counts
// as a value not there; counted by the deletion itself, as a run's attachment may be gone between a
// count and the deletion.
int endAttachmentsOf(engine::fb::Connection& admin, const std::string& user, bool idleToo) {
    engine::fb::Transaction transaction(admin, engine::fb::Transaction::writeParameters());
    engine::fb::Query end(transaction);
    end.SQL = {
        "EXECUTE BLOCK (u VARCHAR(63) CHARACTER SET UTF8 = :p0, idleToo INTEGER = :p1) RETURNS (n INTEGER) AS",
        "BEGIN",
        "  n = 0;",
        "  IF (EXISTS (SELECT 1 FROM MON$ATTACHMENTS a JOIN MON$TRANSACTIONS t",
        "      ON t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID WHERE a.MON$USER = :u AND t.MON$READ_ONLY = 0)) THEN",
        "  BEGIN",
        "    DELETE FROM MON$ATTACHMENTS a WHERE a.MON$USER = :u AND (:idleToo = 1 OR EXISTS (SELECT 1",
        "      FROM MON$TRANSACTIONS t WHERE t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID AND t.MON$READ_ONLY = 0));",
        "    n = ROW_COUNT;",
        "  END",
        "  SUSPEND;",
        "END"};
    end.Params = {user, std::int64_t{idleToo ? 1 : 0}};
    end.open();
    const int ended = static_cast<int>(end.fieldAsInteger(0));
    end.close();
    transaction.commit();
    return ended;
}

// The run's attachment that writes goes, or with it the idle one the run keeps to the database.
void serverLetsTheRunGo(const std::string& password, bool idleToo) {
    testing_support::TempDir dir;
    tools::InstallationSpec spec;
    spec.root = dir.path();
    spec.numberFirm = kNumberFirm;
    const tools::InstallationLayout layout = tools::buildInstallation(spec);
    const std::string serverOrders = tools::databasePath(layout, tools::Release::V8, "OrdersServer");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add);
    const passwd* account = getpwnam("firebird");
    const group* accountGroup = getgrnam("firebird");
    if (geteuid() == 0 && account && accountGroup) {
        ASSERT_EQ(chown(serverOrders.c_str(), account->pw_uid, accountGroup->gr_gid), 0);
    }
    const std::string user = environment::databaseUser(kNumberFirm);
    const std::string out = dir.path() + "headless.out";

    engine::fb::Connection admin;
    admin.attach("localhost:" + serverOrders, {"user_name=SYSDBA", "password=" + password});
    server_testing::executeOn(admin, "CREATE OR ALTER USER \"" + user + "\" PASSWORD '" +
                                         environment::databasePassword(kNumberFirm) + "' USING PLUGIN Srp");
    testing_support::StartedProgram run(UPGRADE_HEADLESS, {},
                                        {.variables = run_testing::installationVariables(layout), .outputFile = out});
    ASSERT_TRUE(run.started());
    // Once the backup is taken and a pack has begun, the first attachment of the run to the
    // server Orders database is ended.
    int ended = 0;
    while (ended == 0 && !run.waitFor(std::chrono::milliseconds(20))) {
        std::string said;
        platform::readWholeFile(out, said);
        if (said.find("Начало установки Service Pack") != std::string::npos) {
            ended = endAttachmentsOf(admin, user, idleToo);
        }
    }
    const std::optional<int> raw = run.waitFor(std::chrono::minutes(5));
    admin.close();
    std::string said;
    platform::readWholeFile(out, said);
    ASSERT_GE(ended, idleToo ? 2 : 1) << said;
    ASSERT_TRUE(raw.has_value()) << said;

    EXPECT_EQ(WIFEXITED(*raw) ? WEXITSTATUS(*raw) : -2, 1) << said;
    EXPECT_NE(said.find("upgrade-headless --restore"), std::string::npos) << said;
    std::string events;
    for (const auto& entry : std::filesystem::directory_iterator(layout.infoDir)) {
        std::string part;
        platform::readWholeFile(entry.path().string(), part);
        events += part;
    }
    EXPECT_NE(events.find("*493 zuruzod 8e: " + serverOrders), std::string::npos) << events;

    std::string marker;
    ASSERT_TRUE(platform::readWholeFile(layout.dataRoot + "zuruzod-upgrade-run.txt", marker));
    const run_testing::CommandResult restored = run_testing::runHeadlessCommand(layout, {"--restore"});
    EXPECT_EQ(restored.status, 4) << restored.out << restored.err;
    std::istringstream lines(marker);
    std::string line;
    std::getline(lines, line);
    int compared = 0;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string now, kept;
        ASSERT_TRUE(platform::readWholeFile(line.substr(0, tab), now)) << line;
        ASSERT_TRUE(platform::readWholeFile(line.substr(tab + 1), kept)) << line;
        EXPECT_TRUE(now == kept) << line.substr(0, tab) << " differs from its copy taken before the run";
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(layout.databases.size()));

    engine::fb::Connection cleanUp;
    cleanUp.attach("localhost:" + serverOrders, {"user_name=SYSDBA", "password=" + password});
    server_testing::executeOn(cleanUp, "DROP USER \"" + user + "\"");
}

TEST(ServerFaultTest, TheServerLettingTheRunGoInAPackLosesNothing) {
    if (server_testing::environmentValue("ZURUZOD_TEST_SERVER").empty()) {
        GTEST_SKIP() << server_testing::kNoServer;
    }
    const std::string password = server_testing::sysdbaPassword();
    ASSERT_FALSE(password.empty()) << "ZURUZOD_TEST_SERVER is set but no SYSDBA password is given";
    server_testing::AccountLock accountLock;
    for (const bool idleToo : {false, true}) {
        SCOPED_TRACE(idleToo ? "every attachment of the run, the idle one too" : "the attachment that writes");
        serverLetsTheRunGo(password, idleToo);
    }
}

// Parameter sets gathered for a server travel many to a block; the server ending the attachment while
// the blocks flow fails the write as the server's going, and the rollback after it comes back with
// nothing written. Tried a few times, since the end may come at any point of a block's round trip.
TEST(ServerFaultTest, TheServerLettingGoWhileGatheredSetsTravelFailsTheWriteAndItsRollbackReturns) {
    if (server_testing::environmentValue("ZURUZOD_TEST_SERVER").empty()) {
        GTEST_SKIP() << server_testing::kNoServer;
    }
    const std::vector<std::string> sysdba = {"user_name=SYSDBA", "password=" + server_testing::sysdbaPassword()};
    constexpr int kAttempts = 6;
    constexpr long kRowsBeforeTheEnd = 5000;
    constexpr auto kLongestWait = std::chrono::seconds(60);
    // Long texts make long messages, whose reading the end is most likely to cut.
    const std::string kLine =
        "Строка заказа: рама, створка, фурнитура, стеклопакет, подоконник, отлив, откосы, монтаж ";

    testing_support::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add);
    const std::string path = dir.path() + "gathered.fdb";
    {
        engine::fb::Connection created;
        created.create(path, {}, {});
        server_testing::executeOn(created, "CREATE TABLE Lines (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(250))");
    }
    const passwd* account = getpwnam("firebird");
    const group* accountGroup = getgrnam("firebird");
    if (geteuid() == 0 && account && accountGroup) {
        ASSERT_EQ(chown(path.c_str(), account->pw_uid, accountGroup->gr_gid), 0);
    }

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        engine::fb::Connection writer;
        writer.attach("localhost:" + path, sysdba);
        ASSERT_TRUE(writer.remote());
        std::atomic<long> written{0};
        bool gathered = false;
        std::promise<engine::fb::FailureKind> ended;
        std::future<engine::fb::FailureKind> failure = ended.get_future();
        std::thread write([&] {
            engine::fb::Transaction transaction(writer, engine::fb::Transaction::writeParameters());
            auto kind = engine::fb::FailureKind::Other;
            try {
                engine::fb::Statement insert(transaction, {"INSERT INTO Lines (Id, Name) VALUES (:p0, :p1)"});
                gathered = insert.gatherRuns(64);
                for (long i = 0; i < 100 * 1000 * 1000; ++i) {
                    insert.execute({std::int64_t{i}, kLine + std::to_string(i)});
                    ++written;
                }
                insert.sendGathered();
                transaction.commit();
            } catch (const engine::fb::FbError& error) {
                kind = error.kind();
                transaction.rollback();
            }
            ended.set_value(kind);
        });
        while (written < kRowsBeforeTheEnd &&
               failure.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        }
        {
            engine::fb::Connection admin;
            admin.attach("localhost:" + path, sysdba);
            server_testing::executeOn(admin,
                                      "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        }
        if (failure.wait_for(kLongestWait) != std::future_status::ready) {
            // The writing thread is stuck inside the client and cannot be joined.
            ADD_FAILURE() << "attempt " << attempt + 1 << ": the write did not come back after the server ended it";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        write.join();
        EXPECT_TRUE(gathered);
        EXPECT_EQ(failure.get(), engine::fb::FailureKind::ServerUnreachable) << "attempt " << attempt + 1;
        writer.close();
    }

    engine::fb::Connection check;
    check.attach("localhost:" + path, sysdba);
    engine::fb::Transaction read(check, engine::fb::Transaction::readParameters());
    engine::fb::Query count(read);
    count.SQL = {"SELECT COUNT(*) FROM Lines"};
    count.open();
    EXPECT_EQ(count.fieldAsInteger(0), 0);
    count.close();
    read.commit();
}

} // namespace
