// Putting the databases back from the backup of a run: all of them, or none.
#include "RunSupport.h"

#include "engine/firebird/Connection.h"
#include "environment/PreFlight.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "run/RestorePoint.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string contentsOf(const std::string& path) {
    std::string bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

// A version-8 set at 8.0.1 as the pre-flight finds it, with a window that keeps its boxes.
struct FoundSet {
    FoundSet() {
        environment::Files712 = {};
        found = environment::control_UpgradeFiles(installation.preFlightEnvironment());
    }
    testing_support::ScriptedUserInterface ui;
    testing_support::TestInstallation installation{run_testing::stampedSpec({8, 0, 1})};
    bool found = false;
};

// The backup folders that a folder holds.
std::vector<std::string> backupFoldersIn(const std::string& folder) {
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find("zuruzod-backup") != std::string::npos) {
            backups.push_back(entry.path().string());
        }
    }
    return backups;
}

// A copy gone or damaged, or a database another program has open: nothing is replaced, the message
// names the file, the marker stays; once the cause is gone the whole set goes back byte for byte.
TEST(RestorePoint, NothingIsReplacedUntilEveryCopyReadsAndNoDatabaseIsOpenElsewhere) {
    struct Case {
        const char* name;
        std::function<void(const std::string& database, const std::string& copy)> cause;
        std::function<void(const std::string& database, const std::string& copy)> mend;
        bool copyNamed; // else the database is
    };
    std::optional<engine::fb::Connection> holder;
    std::string kept;
    const std::vector<Case> cases = {
        {"copy missing",
         [&](auto&, const std::string& copy) {
             kept = contentsOf(copy);
             std::filesystem::remove(copy);
         },
         [&](auto&, const std::string& copy) { platform::replaceFileContents(copy, kept); }, true},
        {"copy damaged",
         [&](auto&, const std::string& copy) {
             kept = contentsOf(copy);
             platform::replaceFileContents(copy, kept.substr(0, 3 * 8192));
         },
         [&](auto&, const std::string& copy) { platform::replaceFileContents(copy, kept); }, true},
        {"database open elsewhere", [&](const std::string& database, auto&) { holder.emplace().attach(database, {}); },
         [&](auto&, auto&) { holder.reset(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FoundSet set;
        ASSERT_TRUE(set.found);
        auto& ui = set.ui;
        const auto& installation = set.installation;
        const std::optional<run::RestorePoint> point = run::makeRestorePoint();
        ASSERT_TRUE(point.has_value());
        ASSERT_EQ(point->files.size(), 9u);
        for (const auto& name : {"Base", "Orders"}) {
            tools::runScript(installation.database(name), 12, "UPDATE kv_Setting SET Build = 2;");
        }
        std::vector<std::string> before;
        for (const auto& [database, copy] : point->files) {
            before.push_back(contentsOf(database));
        }
        // Orders comes after Base: a restore that went file by file would have put Base back already.
        const auto& [orders, ordersCopy] = point->files[2];
        ASSERT_EQ(orders, installation.database("Orders"));
        c.cause(orders, ordersCopy);

        EXPECT_FALSE(run::restoreFrom(*point));

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(c.copyNamed ? ordersCopy : orders), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("Ни одна база данных не изменена"), std::string::npos) << ui.messages[0];
        // The run log takes each sentence of the message as a line of its own.
        ASSERT_FALSE(ui.runLog.empty());
        EXPECT_EQ(ui.runLog.back(), "Ни одна база данных не изменена");
        for (const auto& line : ui.runLog) {
            EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        }
        EXPECT_TRUE(run::readMarker().has_value());
        c.mend(orders, ordersCopy);
        // Looking for other attachments opens each database, which rewrites counters in its header.
        for (size_t i = 0; c.copyNamed && i < point->files.size(); ++i) {
            EXPECT_TRUE(contentsOf(point->files[i].first) == before[i]) << point->files[i].first;
        }
        for (const auto& name : {"Base", "Orders"}) {
            EXPECT_EQ(run_testing::stampOf(installation.database(name)), std::make_tuple(8, 0, 2)) << name;
        }

        EXPECT_TRUE(run::restoreFrom(*point));

        for (const auto& [database, copy] : point->files) {
            EXPECT_TRUE(contentsOf(database) == contentsOf(copy)) << database;
        }
        EXPECT_FALSE(run::readMarker().has_value());
        EXPECT_EQ(run_testing::stampOf(installation.database("Base")), std::make_tuple(8, 0, 1));
    }
}

TEST(RestorePoint, WithoutSpaceForTheBackupNothingIsCopiedAndTheMessageSaysHowMuchIsNeeded) {
    FoundSet set;
    ASSERT_TRUE(set.found);
    auto& ui = set.ui;
    const auto& installation = set.installation;
    const std::string dataRoot = environment::kvSetting.KVDir.Vesk;
    // Room for the databases, not for a second copy of them.
    run_testing::SmallDisk disk(dataRoot, 30);
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small disk needs root to be mounted";
    }

    EXPECT_FALSE(run::makeRestorePoint().has_value());

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("недостаточно места на диске: нужно "), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("МБ в " + dataRoot), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("Ничего не изменено"), std::string::npos) << ui.messages[0];
    EXPECT_FALSE(run::readMarker().has_value());
    EXPECT_EQ(backupFoldersIn(dataRoot), std::vector<std::string>{});
    EXPECT_EQ(run_testing::stampOf(installation.database("Base")), std::make_tuple(8, 0, 1));
}

} // namespace

namespace {

// Another program filling the disk of a folder once a backup's first copy is under way there; it
// gives up after a few seconds.
void fillTheDiskDuringABackup(const std::string& folder, std::atomic<bool>& filled) {
    for (int tries = 0; tries < 5000 && !filled; ++tries) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".part") {
                continue;
            }
            std::FILE* ballast = std::fopen((folder + "ballast").c_str(), "wb");
            const std::string block(1 << 16, 'x');
            while (ballast && std::fwrite(block.data(), 1, block.size(), ballast) == block.size()) {
            }
            if (ballast) {
                std::fclose(ballast);
            }
            filled = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

// A disk that fills while the backup is made: the message names the cause, and the half-made
// backup goes, so that a retry does not add another beside it.
TEST(RestorePoint, ADiskThatFillsDuringTheBackupIsNamedAndThePartialBackupGoes) {
    FoundSet set;
    ASSERT_TRUE(set.found);
    auto& ui = set.ui;
    const auto& installation = set.installation;
    const std::string dataRoot = environment::kvSetting.KVDir.Vesk;
    // Room for the databases and one copy of them when the backup begins.
    run_testing::SmallDisk disk(dataRoot, 60);
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small disk needs root to be mounted";
    }
    std::optional<run::RestorePoint> point;
    // The other program may come too late for a backup that is quick: then the backup is taken
    // away and made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::atomic<bool> filled{false};
        std::thread filler(fillTheDiskDuringABackup, dataRoot, std::ref(filled));
        point = run::makeRestorePoint();
        filler.join();
        ASSERT_TRUE(filled);
        if (!point) {
            break;
        }
        run::removeMarker();
        std::filesystem::remove_all(point->folder);
        std::filesystem::remove(dataRoot + "ballast");
        ui.messages.clear();
    }

    ASSERT_FALSE(point.has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("No space left on device"), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("Ничего не изменено"), std::string::npos) << ui.messages[0];
    EXPECT_FALSE(run::readMarker().has_value());
    EXPECT_EQ(backupFoldersIn(dataRoot), std::vector<std::string>{});
    EXPECT_EQ(run_testing::stampOf(installation.database("Base")), std::make_tuple(8, 0, 1));
}

// A database on which Firebird waits for good (its first pointer page overwritten) is what a restore
// is for: the look for other programs that hold it passes it by instead of waiting on it.
TEST(RestorePoint, ADatabaseThatDoesNotAnswerIsPutBackWithoutWaitingOnIt) {
    FoundSet set;
    ASSERT_TRUE(set.found);
    auto& ui = set.ui;
    const auto& installation = set.installation;
    const std::optional<run::RestorePoint> point = run::makeRestorePoint();
    ASSERT_TRUE(point.has_value());
    const std::string pellix = installation.database("Pellix");
    run_testing::overwriteFirstPageOfType(pellix, run_testing::kPointerPage, 24, 200);
    ASSERT_EQ(::setenv("ZURUZOD_ANSWER_SECONDS", "2", 1), 0);

    const bool restored = run::restoreFrom(*point);
    ::unsetenv("ZURUZOD_ANSWER_SECONDS");

    EXPECT_TRUE(restored) << (ui.messages.empty() ? "" : ui.messages[0]);
    for (const auto& [database, copy] : point->files) {
        EXPECT_TRUE(contentsOf(database) == contentsOf(copy)) << database;
    }
}

// A stop asked for while the backup is made ends it before any change, and its half-made folder goes.
TEST(RestorePoint, ABackupStoppedOnRequestLeavesNoFolder) {
    FoundSet set;
    ASSERT_TRUE(set.found);
    platform::requestStop();

    EXPECT_THROW(run::makeRestorePoint(), platform::RunStopped);
    platform::forgetStopRequest();

    EXPECT_FALSE(run::readMarker().has_value());
    EXPECT_EQ(backupFoldersIn(environment::kvSetting.KVDir.Vesk), std::vector<std::string>{});
}
