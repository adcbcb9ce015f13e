/*
 * Tests run::copyFiles712, which copies the databases of a 7.12 installation to their version-8
 * paths. environment::control_UpgradeFiles finds the 7.12 files and records them in the global
 * environment::Files712; the version-8 paths come from the global kvSetting. Each test starts from
 * a stamped 7.12 TestInstallation, a fresh pre-flight and no version-8 folder. Progress comes back
 * through run::CopyProgress callbacks, and failures through the ScriptedUserInterface's messages
 * and runLog. A copy marker left in place tells a later pre-flight that a copy was cut short, so
 * it reports file8 false.
 */
#include "RunSupport.h"

#include "environment/PreFlight.h"
#include "platform/FileSystem.h"
#include "run/ConversionCopy.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using environment::kvSetting;

namespace {

// A 7.12 installation found by the pre-flight, its version-8 folder not made yet.
class ConversionCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three numbers are the stamp written into the installation's files. stampOf reads
        // them back, so element 0 is 7 and element 2 is 4.
        tools::InstallationSpec spec = run_testing::stampedSpec({7, 12, 4});
        spec.release = tools::Release::V712;
        installation = std::make_unique<testing_support::TestInstallation>(spec);
        // Files712 is global, so it is reset to keep an earlier test's result from satisfying the
        // assertions below.
        environment::Files712 = {};
        ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
        ASSERT_TRUE(environment::Files712.file7);
        // The version-8 folder is removed, so the copy must create it.
        std::filesystem::remove_all(kvSetting.KVDir.dirKalver);
    }

    testing_support::ScriptedUserInterface ui;
    std::unique_ptr<testing_support::TestInstallation> installation;
};

} // namespace

TEST_F(ConversionCopyTest, EveryPairIsCopiedIntoAVersion8FolderMadeForIt) {
    std::vector<std::string> targets;
    int done = 0;
    run::CopyProgress progress;
    // copying is told each target path, and pairDone fires once per finished pair.
    progress.copying = [&](const std::string&, const std::string& target) { targets.push_back(target); };
    progress.pairDone = [&] { ++done; };
    run::copyFiles712(progress, {});
    // A complete run finishes exactly kCopyPairs pairs.
    EXPECT_EQ(done, run::kCopyPairs);
    const auto& file = kvSetting.KVFile;
    for (const auto& path :
         {file.FilePrice, engine::slotPath(engine::Slot::Sorvin), file.FileBase, file.FileConfig, file.FileSystem,
          file.FileGrelto, file.FileOrders, file.FilePellix, file.fileKladr, file.fileKladrMain}) {
        EXPECT_TRUE(platform::fileExists(path)) << path;
    }
    // The stamp's last number, 4, shows the Base file came from this 7.12 installation.
    EXPECT_EQ(std::get<2>(run_testing::stampOf(file.FileBase)), 4);
}

TEST_F(ConversionCopyTest, AddressDatabasesAlreadyThereAreKeptAndTheRestReplaced) {
    platform::createDirectories(kvSetting.KVDir.dirKalver);
    // An existing address database must survive the copy untouched, while the existing Base file
    // is overwritten.
    platform::replaceFileContents(kvSetting.KVFile.fileKladr, "kept");
    platform::replaceFileContents(kvSetting.KVFile.FileBase, "replaced");
    run::copyFiles712({}, {});
    std::string kladr;
    platform::readWholeFile(kvSetting.KVFile.fileKladr, kladr);
    EXPECT_EQ(kladr, "kept");
    EXPECT_EQ(std::get<0>(run_testing::stampOf(kvSetting.KVFile.FileBase)), 7);
}

TEST_F(ConversionCopyTest, ACopyThatFailsStopsWithAMessageAndLeavesTheSetIncomplete) {
    // A folder where the Base copy must go: its rename fails.
    platform::createDirectories(kvSetting.KVFile.FileBase + "/");
    int done = 0;
    run::CopyProgress progress;
    progress.pairDone = [&] { ++done; };
    EXPECT_FALSE(run::copyFiles712(progress, {}));
    // Two pairs finish before the failing Base pair. The copy stops there, so later files such as
    // Config are never written.
    EXPECT_EQ(done, 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("не удалось скопировать " + environment::Files712.fileBase), std::string::npos)
        << ui.messages[0];
    EXPECT_FALSE(platform::fileExists(kvSetting.KVFile.FileConfig));
    // The failed copy must leave no ".part" file at the target.
    EXPECT_FALSE(platform::fileExists(kvSetting.KVFile.FileBase + ".part"));
    // The 7.12 files are only read.
    EXPECT_EQ(std::get<2>(run_testing::stampOf(environment::Files712.fileBase)), 4);
}

TEST_F(ConversionCopyTest, ACopyCutShortIsTakenAsIncompleteAndOfferedAgain) {
    // A finished copy removes its marker.
    ASSERT_TRUE(run::copyFiles712({}, {}));
    ASSERT_FALSE(platform::fileExists(environment::copyMarkerPath()));
    // As a copy that ended after Orders leaves it: the marker still there, Pellix not copied yet.
    platform::replaceFileContents(environment::copyMarkerPath(), "");
    std::filesystem::remove(kvSetting.KVFile.FilePellix);

    // With the marker present, the pre-flight must not count the version-8 set as complete, so the
    // copy is offered again.
    ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
    EXPECT_FALSE(environment::Files712.file8);
    EXPECT_TRUE(environment::Files712.file7);
    ASSERT_TRUE(run::copyFiles712({}, {}));
    EXPECT_TRUE(platform::fileExists(kvSetting.KVFile.FilePellix));
    ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
    // Once the repeated copy finishes, the pre-flight accepts the version-8 files.
    EXPECT_TRUE(environment::Files712.file8);
}

TEST_F(ConversionCopyTest, WithoutSpaceForTheCopyNothingIsCopiedAndTheMessageSaysHowMuchIsNeeded) {
    // Mounting the small disk needs root, so without it the test is skipped rather than failed.
    run_testing::SmallDisk disk(kvSetting.KVDir.dirKalver, 4);
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small disk needs root to be mounted";
    }

    EXPECT_FALSE(run::copyFiles712({}, {}));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("недостаточно места на диске: нужно "), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("МБ в " + kvSetting.KVDir.dirKalver), std::string::npos) << ui.messages[0];
    // The space check happens before any file is written, so the version-8 folder stays empty and
    // the pre-flight still sees only version 7.
    EXPECT_TRUE(std::filesystem::is_empty(kvSetting.KVDir.dirKalver));
    ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
    EXPECT_FALSE(environment::Files712.file8);
    EXPECT_TRUE(environment::Files712.file7);
}

// Version 8 without a server alias file (no DirectoryFirebird in its kv.ini) has no place for the
// 7.12 server Orders database: the copy goes on without it, says so, and writes nothing elsewhere.
TEST_F(ConversionCopyTest, AServerOrdersDatabaseWithoutAVersion8PlaceIsLeftOutAndSaid) {
    // kv.ini is left with only a "[Server]" header, so it names no DirectoryFirebird and the
    // version-8 server Orders path comes out empty.
    platform::replaceFileContents(installation->layout().programDir + "kv.ini", "[Server]\n");
    environment::Files712 = {};
    ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
    ASSERT_TRUE(platform::fileExists(environment::Files712.fileOrdersServer));
    ASSERT_EQ(kvSetting.KVFile.FileOrdersServer, "");
    const testing_support::TempDir startedIn;
    const auto before = std::filesystem::current_path();
    // Running inside an empty folder shows that the empty target path does not become a file
    // relative to the working folder.
    std::filesystem::current_path(startedIn.path());

    int done = 0;
    run::CopyProgress progress;
    progress.pairDone = [&] { ++done; };
    const bool copied = run::copyFiles712(progress, {});
    // The working folder is restored before any assertion, so a failing check cannot leave the
    // process in the temp folder.
    std::filesystem::current_path(before);

    EXPECT_TRUE(copied);
    // The left-out database still counts as a done pair, and no message is shown; the omission
    // goes to the run log instead.
    EXPECT_EQ(done, run::kCopyPairs);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(platform::fileExists(kvSetting.KVFile.FileOrders));
    EXPECT_FALSE(platform::fileExists(environment::copyMarkerPath()));
    EXPECT_TRUE(std::filesystem::is_empty(startedIn.path()));
    const std::string said = "Не скопирована " + environment::Files712.fileOrdersServer +
                             ": у версии 8 нет для неё места (в kv.ini версии 8 не указана папка Firebird, "
                             "DirectoryFirebird, с файлом псевдонимов сервера)";
    // Only the end of a log line is matched, since whatever precedes the text is not checked.
    EXPECT_NE(
        std::find_if(ui.runLog.begin(), ui.runLog.end(), [&](const std::string& line) { return line.ends_with(said); }),
        ui.runLog.end());
}
