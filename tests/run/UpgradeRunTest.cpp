#include "RunSupport.h"

#include "environment/KvSetting.h"
#include "packs/PackList.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "run/InstallationRun.h"
#include "run/RestorePoint.h"
#include "run/StandardPacks.h"
#include "run/UpgradeRun.h"
#include "support/Programs.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>

using environment::kvSetting;
using run::RunOutcome;
using run_testing::stampOf;
using run_testing::withoutTimes;

namespace {

// Fake packs in place of the real wrappers: each stamps every database of the
// installation as the real pack would on success and moves the gauge by its weight.
class UpgradeRunTest : public ::testing::Test {
protected:
    void build(tools::InstallationSpec spec) {
        installation = std::make_unique<testing_support::TestInstallation>(std::move(spec));
        run_testing::pointAtInstallation(*installation);
    }

    // As a pack's journal does: every database its table lists; the tables of the packs after
    // 8.00.03 leave the Sorvin database out, and `leftOut` names one more for a pack.
    void stampEverywhere(int version, int servicePack, int build) {
        for (const auto& path : installation->layout().databases) {
            const bool listed = !(build > 3 && path == engine::slotPath(engine::Slot::Sorvin)) &&
                                !(leftOut.count(build) > 0 && path == installation->database(leftOut.at(build)));
            if (listed && platform::fileExists(path)) {
                tools::runScript(path, 12,
                                 "UPDATE kv_Setting SET Version = " + std::to_string(version) + ", ServicePack = " +
                                     std::to_string(servicePack) + ", Build = " + std::to_string(build) + ";");
            }
        }
    }

    // The standard weights with fake wrappers; `failing` packs answer false
    // after counting half their steps, the way a real pack stops short.
    std::vector<run::PackStep> fakePacks(std::set<int> failing = {}) {
        auto packs = run::standardPacks();
        for (auto& pack : packs) {
            const int n = pack.number;
            const int weight = pack.weight;
            pack.wrapper = [this, n, weight, failing](engine::Session&) {
                ran.push_back(n);
                if (duringPack) {
                    duringPack(n);
                }
                const bool fails = failing.count(n) > 0;
                const int counted = fails ? weight / 2 : weight;
                platform::ui().overallGaugeAdd(counted);
                if (!fails) {
                    stampEverywhere(8, 0, n);
                }
                return engine::PackResult{.installed = !fails, .firstFailure = {}, .KolvoStep = counted};
            };
        }
        return packs;
    }

    run::RunHooks hooks() {
        run::RunHooks h;
        h.pause = [this](int milliseconds) { pauses.push_back(milliseconds); };
        h.showPicture = [this] {
            ++pictures;
            labelsAtPicture = ui.labels;
            ranAtPicture = ran.size();
        };
        return h;
    }

    // The run log without its times and without the line naming the backup folder, whose
    // name follows the clock (RunLogLinesCarryTheTimeOfDay shows it).
    std::vector<std::string> log() const {
        std::vector<std::string> lines = withoutTimes(ui.runLog);
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("Резервная копия баз данных: "); });
        return lines;
    }

    testing_support::ScriptedUserInterface ui;
    std::unique_ptr<testing_support::TestInstallation> installation;
    engine::Session session;
    std::vector<int> ran;
    std::map<int, std::string> leftOut;
    // Looks at the set while pack N runs, before it changes anything.
    std::function<void(int)> duringPack;
    std::vector<int> pauses;
    int pictures = 0;
    std::vector<std::string> labelsAtPicture;
    size_t ranAtPicture = 0;
};

// When the Sorvin file goes: once it has been through 8.00.03, which moves its catalogue into the
// Base database, after that pack, or at the start of a run that finds it past 8.0.2 already.
enum class SorvinFile { RemovedAfterPack3, RemovedAtStart };

struct StampCase {
    const char* name;
    tools::Stamp everywhere;
    std::map<std::string, tools::Stamp> stampOf;
    std::vector<int> ran;
    SorvinFile sorvin;
};

void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

class PackChoice : public UpgradeRunTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(PackChoice, RunsThePacksTheLowestStampCallsForAndPassesOverTheRest) {
    const StampCase& c = GetParam();
    build(run_testing::stampedSpec(c.everywhere, c.stampOf));

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    EXPECT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    EXPECT_EQ(ran, c.ran);
    // Every weight counts once, run or passed over; the last 3 belong to the sibling executables.
    EXPECT_EQ(ui.overallMaximum, 889);
    EXPECT_EQ(ui.overallGauge, 886);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(upgrade.c(), 0);
    EXPECT_EQ(upgrade.vbb(), 7);

    const std::vector<std::string> removal = {" Удаление: Sorvin.fdb", " Удалён: Sorvin.fdb"};
    std::vector<std::string> labels = {" Service Pack 00.00"};
    if (c.sorvin == SorvinFile::RemovedAtStart) {
        labels.insert(labels.end(), removal.begin(), removal.end());
    }
    std::vector<std::string> lines = {"Установка обновлений:"};
    for (int n = 1; n <= packs::lastPack(); ++n) {
        const std::string NN = "0" + std::to_string(n);
        if (std::count(c.ran.begin(), c.ran.end(), n) == 0) {
            labels.push_back(" Service Pack 00." + NN);
            continue;
        }
        labels.push_back(" Установка Service Pack 00." + NN);
        if (n == 3 && c.sorvin == SorvinFile::RemovedAfterPack3) {
            labels.insert(labels.end(), removal.begin(), removal.end());
        }
        lines.push_back("Начало установки Service Pack 00." + NN);
        lines.push_back("Установлен Service Pack 00." + NN);
    }
    EXPECT_EQ(ui.labels, labels);
    EXPECT_EQ(log(), lines);
    EXPECT_FALSE(platform::fileExists(engine::slotPath(engine::Slot::Sorvin)));
    EXPECT_EQ(stampOf(kvSetting.KVFile.FileBase), std::make_tuple(8, 0, 7));
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, PackChoice,
    ::testing::Values(
        StampCase{"AllAt800", {8, 0, 0}, {}, {1, 2, 3, 4, 5, 6, 7}, SorvinFile::RemovedAfterPack3},
        // A Sorvin file past 8.0.2, left by a run that failed after 8.00.03 moved its catalogue,
        // would keep the lowest stamp below the packs ahead, which never visit it.
        StampCase{"AllAt804", {8, 0, 4}, {}, {5, 6, 7}, SorvinFile::RemovedAtStart},
        StampCase{"AllAt807", {8, 0, 7}, {}, {7}, SorvinFile::RemovedAtStart},
        // The lowest Build decides; pack 3 brings everything to 8.0.3 and the rest follow.
        StampCase{
            "OneAt802OthersAt805", {8, 0, 5}, {{"Orders", {8, 0, 2}}}, {3, 4, 5, 6, 7}, SorvinFile::RemovedAtStart},
        StampCase{"OneAt802WithSorvin",
                  {8, 0, 5},
                  {{"Orders", {8, 0, 2}}, {"Sorvin", {8, 0, 2}}},
                  {3, 4, 5, 6, 7},
                  SorvinFile::RemovedAfterPack3},
        // The stamp of one database decides: 8.1.0 beside 8.0.6 gives 8.0.6.
        StampCase{"OneAt810OthersAt806", {8, 0, 6}, {{"Config", {8, 1, 0}}}, {7}, SorvinFile::RemovedAtStart}),
    [](const ::testing::TestParamInfo<StampCase>& param) { return std::string(param.param.name); });

// A run that finds the marker of an unfinished one (the window asked, and the restore was declined)
// goes on from it: no new backup over the half-changed databases, the marker kept until the run is
// installed, so that until then the restore gives back the set as it was before the first run.
TEST_F(UpgradeRunTest, ARunAfterAnUnfinishedOneGoesOnWithItsBackup) {
    build(run_testing::stampedSpec({8, 0, 1}));
    const std::optional<run::RestorePoint> point = run::makeRestorePoint();
    ASSERT_TRUE(point.has_value());
    tools::runScript(installation->database("Base"), 12, "UPDATE kv_Setting SET Build = 2;");

    ui.answers = {false};
    EXPECT_EQ(run::runInstallation(session, 8, {}, fakePacks({4}), hooks()), run::InstallationResult::PacksFailed);
    ASSERT_TRUE(run::readMarker().has_value());
    EXPECT_EQ(run::readMarker()->folder, point->folder);
    EXPECT_EQ(run::readMarker()->files, point->files);

    ran.clear();
    EXPECT_EQ(run::runInstallation(session, 8, {}, fakePacks(), hooks()), run::InstallationResult::Installed);
    EXPECT_EQ(ran, (std::vector<int>{4, 5, 6, 7}));
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Установка продолжается после незавершённой; резервная копия баз данных: " + point->folder),
              lines.end());
    EXPECT_FALSE(run::readMarker().has_value());
    size_t backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(installation->layout().dataRoot)) {
        backups += entry.path().filename().string().starts_with("zuruzod-backup-") ? 1 : 0;
    }
    EXPECT_EQ(backups, 1u);
}

TEST_F(UpgradeRunTest, RunLogLinesCarryTheTimeOfDay) {
    build(run_testing::stampedSpec({8, 0, 4}));
    platform::setClock([] { return platform::DateTime{2026, 3, 14, 9, 5, 3}; });

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    ASSERT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    const std::vector<std::string> expected = {
        "09:05:03: Установка обновлений:",
        "09:05:03: Резервная копия баз данных: " + installation->layout().dataRoot + "zuruzod-backup-20260314-090503/",
        "09:05:03: Начало установки Service Pack 00.05",
        "09:05:03: Установлен Service Pack 00.05",
        "09:05:03: Начало установки Service Pack 00.06",
        "09:05:03: Установлен Service Pack 00.06",
        "09:05:03: Начало установки Service Pack 00.07",
        "09:05:03: Установлен Service Pack 00.07",
    };
    EXPECT_EQ(ui.runLog, expected);
}

TEST_F(UpgradeRunTest, AFailingPackStopsTheRunAndResetsLabelAndGauge) {
    build(run_testing::stampedSpec({8, 0, 0}));

    run::UpgradeRun upgrade(session, fakePacks({2}), hooks());
    EXPECT_EQ(upgrade.installPacks(8), RunOutcome::PackFailed);

    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Установка невозможна\rКод: sp.02"}));
    ASSERT_FALSE(ui.labels.empty());
    EXPECT_EQ(ui.labels.back(), "");
    EXPECT_EQ(ui.overallGauge, 0);
    const std::vector<std::string> lines = {"Установка обновлений:", "Начало установки Service Pack 00.01",
                                            "Установлен Service Pack 00.01", "Начало установки Service Pack 00.02"};
    EXPECT_EQ(log(), lines);
    // The earlier pack stays installed.
    EXPECT_EQ(stampOf(kvSetting.KVFile.FileSystem), std::make_tuple(8, 0, 1));
}

TEST_F(UpgradeRunTest, AVersion7SetIsConvertedFirstAndThenUpgraded) {
    build(run_testing::stampedSpec({7, 12, 4}));

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    EXPECT_EQ(upgrade.installPacks(7), RunOutcome::Installed);

    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pictures, 1);
    // The picture comes after the label and the pause, before the pack.
    EXPECT_EQ(labelsAtPicture, (std::vector<std::string>{" Установка Service Pack 00.00"}));
    EXPECT_EQ(ranAtPicture, 0u);
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), 500);
    EXPECT_EQ(ui.overallGauge, 886);

    const auto lines = log();
    const std::vector<std::string> head = {
        "Установка обновлений:", "Установка версии 8, Service Pack 00.00", "Начало установки Service Pack 00.00",
        "Установлена версия 8, Service Pack 00.00", "Начало установки Service Pack 00.01"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines.back(), "Установлен Service Pack 00.07");
    EXPECT_FALSE(platform::fileExists(engine::slotPath(engine::Slot::Sorvin)));
}

TEST_F(UpgradeRunTest, AFailedConversionEndsTheRun) {
    build(run_testing::stampedSpec({7, 12, 4}));

    run::UpgradeRun upgrade(session, fakePacks({0}), hooks());
    EXPECT_EQ(upgrade.installPacks(7), RunOutcome::ConversionFailed);

    EXPECT_EQ(ran, (std::vector<int>{0}));
    EXPECT_EQ(pictures, 1);
    const std::vector<std::string> lines = {"Установка обновлений:", "Установка версии 8, Service Pack 00.00",
                                            "Начало установки Service Pack 00.00", "Что-то пошло не так (01) ..."};
    EXPECT_EQ(log(), lines);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.labels.back(), "");
    EXPECT_EQ(ui.overallGauge, 0);
}

TEST_F(UpgradeRunTest, AConversionThatLeavesNoReadableStampEndsTheRun) {
    build(run_testing::stampedSpec({7, 12, 4}));
    auto packs = fakePacks();
    packs[0].wrapper = [this](engine::Session&) {
        ran.push_back(0);
        for (const auto& path : installation->layout().databases) {
            std::remove(path.c_str());
        }
        platform::ui().overallGaugeAdd(30);
        return engine::PackResult{.installed = true, .firstFailure = {}, .KolvoStep = 30};
    };

    run::UpgradeRun upgrade(session, packs, hooks());
    EXPECT_EQ(upgrade.installPacks(7), RunOutcome::StampsUnreadable);

    EXPECT_EQ(ran, (std::vector<int>{0}));
    const std::vector<std::string> lines = {"Установка обновлений:", "Установка версии 8, Service Pack 00.00",
                                            "Начало установки Service Pack 00.00", "Что-то пошло не так (02) ...",
                                            "2147483647 - 2147483647 - 2147483647"};
    EXPECT_EQ(log(), lines);
    EXPECT_EQ(ui.labels.back(), "");
    EXPECT_EQ(ui.overallGauge, 0);
}

TEST_F(UpgradeRunTest, ConversionNeedsOnlyOneReadableDatabase) {
    build(run_testing::stampedSpec({7, 12, 4}));
    auto packs = fakePacks();
    packs[0].wrapper = [this](engine::Session&) {
        ran.push_back(0);
        for (const auto& path : installation->layout().databases) {
            if (path != kvSetting.KVFile.FilePellix) {
                std::remove(path.c_str());
            }
        }
        stampEverywhere(8, 0, 0);
        platform::ui().overallGaugeAdd(30);
        return engine::PackResult{.installed = true, .firstFailure = {}, .KolvoStep = 30};
    };

    run::UpgradeRun upgrade(session, packs, hooks());
    EXPECT_EQ(upgrade.installPacks(7), RunOutcome::Installed);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(UpgradeRunTest, AfterPack3TheSorvinFileAndTheTemporaryOrderFilesGo) {
    build(run_testing::stampedSpec({8, 0, 2}));
    const auto& file = kvSetting.KVFile;
    auto packs = fakePacks();
    // Made during the pack, after the module of the last reading removed its own.
    const auto plainPack3 = packs[3].wrapper;
    packs[3].wrapper = [&, plainPack3](engine::Session& run) {
        for (const auto& path : {file.FileOrdersTMP, file.FileOrdersTMP2}) {
            platform::replaceFileContents(path, "x");
        }
        return plainPack3(run);
    };

    run::UpgradeRun upgrade(session, packs, hooks());
    ASSERT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    EXPECT_FALSE(platform::fileExists(engine::slotPath(engine::Slot::Sorvin)));
    EXPECT_FALSE(platform::fileExists(file.FileOrdersTMP));
    EXPECT_FALSE(platform::fileExists(file.FileOrdersTMP2));
    EXPECT_FALSE(platform::fileExists(file.FileOrdersTMP3));
    const std::vector<std::string> labels = {" Service Pack 00.00",           " Service Pack 00.01",
                                             " Service Pack 00.02",           " Установка Service Pack 00.03",
                                             " Удаление: Sorvin.fdb",         " Удалён: Sorvin.fdb",
                                             " Установка Service Pack 00.04", " Установка Service Pack 00.05",
                                             " Установка Service Pack 00.06", " Установка Service Pack 00.07"};
    EXPECT_EQ(ui.labels, labels);
}

// Keeps every file of a folder in place, as a folder the process may not change would: the
// immutable flag, which binds root as well. Taken off again whatever the test does.
class UnremovableFiles {
public:
    explicit UnremovableFiles(std::string folder) : m_folder(std::move(folder)) {
        m_set = testing_support::runProgram("chattr", {"+i", m_folder}).status == 0;
    }
    ~UnremovableFiles() {
        if (m_set) {
            const testing_support::ProgramResult cleared = testing_support::runProgram("chattr", {"-i", m_folder});
            EXPECT_EQ(cleared.status, 0) << cleared.err;
        }
    }
    UnremovableFiles(const UnremovableFiles&) = delete;
    UnremovableFiles& operator=(const UnremovableFiles&) = delete;
    bool set() const { return m_set; }

private:
    std::string m_folder;
    bool m_set = false;
};

struct KeptSorvinCase {
    const char* name;
    tools::Stamp everywhere;
    tools::Stamp sorvin;
    std::vector<int> ran;
};

void PrintTo(const KeptSorvinCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptSorvin : public UpgradeRunTest, public ::testing::WithParamInterface<KeptSorvinCase> {};

// A Sorvin file that cannot be removed, once 8.00.03 has moved its catalogue: the packs ahead, which
// never visit it, still run for every other database, and the file is named in the run log.
TEST_P(KeptSorvin, HoldsNothingBackWhenItCannotBeRemoved) {
    const KeptSorvinCase& c = GetParam();
    build(run_testing::stampedSpec(c.everywhere, {{"Sorvin", c.sorvin}}));
    // The backup locks each database with a file beside it: taken first, the run goes on from it.
    ASSERT_TRUE(run::makeRestorePoint().has_value());
    const UnremovableFiles kept(kvSetting.KVDir.dirKalver);
    if (!kept.set()) {
        GTEST_SKIP() << "the folder cannot be made immutable here (chattr +i needs root)";
    }

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    EXPECT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(upgrade.vbb(), 7);
    for (const char* name : {"Base", "Config", "Orders", "Price", "Pellix", "Grelto", "System"}) {
        EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 7)) << name;
    }
    const std::string sorvin = engine::slotPath(engine::Slot::Sorvin);
    EXPECT_TRUE(platform::fileExists(sorvin));
    const auto lines = log();
    // Said once, not after every pack.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Не удалось удалить " + sorvin + "; после Service Pack 00.03 он не нужен, удалите его"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Stamps, KeptSorvin,
                         ::testing::Values(KeptSorvinCase{"SetAt802", {8, 0, 2}, {8, 0, 2}, {3, 4, 5, 6, 7}},
                                           KeptSorvinCase{"SetAt805", {8, 0, 5}, {8, 0, 5}, {6, 7}},
                                           KeptSorvinCase{"SetAt805SorvinAt803", {8, 0, 5}, {8, 0, 3}, {6, 7}}),
                         [](const ::testing::TestParamInfo<KeptSorvinCase>& param) {
                             return std::string(param.param.name);
                         });

// A database that a pack leaves unstamped stays below the packs that follow it, which wait for the
// stamp it lacks: the run names it and has failed, whatever the packs said.
TEST_F(UpgradeRunTest, ADatabaseNoPackBroughtToTheLastStampFailsTheRun) {
    build(run_testing::stampedSpec({8, 0, 3}));
    leftOut[5] = "Price";

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    EXPECT_EQ(upgrade.installPacks(8), RunOutcome::SetBehind);

    EXPECT_EQ(ran, (std::vector<int>{4, 5}));
    EXPECT_EQ(stampOf(installation->database("Price")), std::make_tuple(8, 0, 4));
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        installation->database("Price") +
                            ": осталась на сборке 8.0.4, ни один пакет обновлений не довёл её до 8.0.7"),
              lines.end());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Установка не завершена: не все базы данных обновлены до "
                                                     "версии 8.0.7"}));
    EXPECT_EQ(ui.overallGauge, 0);
}

// While its packs run, the run keeps every database of the set open, so that no other program comes in
// between the packs' short attachments; the Sorvin database it lets go before it removes the file, which
// an open file would keep in place on Windows. Here a second name of the file tells whether it is
// still open after its first name has gone.
TEST_F(UpgradeRunTest, HoldsTheSetWhileThePacksRunAndLetsSorvinGoBeforeItIsRemoved) {
    build(run_testing::stampedSpec({8, 0, 2}));
    const std::string sorvin = engine::slotPath(engine::Slot::Sorvin);
    const std::string sorvinLink = installation->layout().root + "Sorvin-second-name.fdb";
    std::filesystem::create_hard_link(platform::pathOf(sorvin), platform::pathOf(sorvinLink));
    const std::string base = installation->database("Base");
    std::map<int, std::pair<bool, bool>> held;
    duringPack = [&](int n) {
        held[n] = {platform::heldByAnotherProcess(base), platform::heldByAnotherProcess(sorvinLink)};
    };
    ASSERT_FALSE(platform::heldByAnotherProcess(base));

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    ASSERT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    EXPECT_EQ(ran, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_FALSE(platform::fileExists(sorvin));
    const std::map<int, std::pair<bool, bool>> expected = {
        {3, {true, true}}, {4, {true, false}}, {5, {true, false}}, {6, {true, false}}, {7, {true, false}}};
    EXPECT_EQ(held, expected) << "Base, Sorvin held while each pack ran";
    EXPECT_FALSE(platform::heldByAnotherProcess(base)) << "let go when the packs are done";
    EXPECT_FALSE(platform::heldByAnotherProcess(sorvinLink));
}

TEST_F(UpgradeRunTest, WithoutASorvinFileNothingIsRemoved) {
    build(run_testing::stampedSpec({8, 0, 2}, {}, {"Sorvin"}));

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    ASSERT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    EXPECT_EQ(ran, (std::vector<int>{3, 4, 5, 6, 7}));
    for (const auto& label : ui.labels) {
        EXPECT_EQ(label.find("Sorvin"), std::string::npos) << label;
    }
}

// The caller writes the failure entry and resets the window, so the error must reach it.
TEST_F(UpgradeRunTest, AnErrorInAPackReachesTheCaller) {
    build(run_testing::stampedSpec({8, 0, 5}));
    auto packs = fakePacks();
    packs[6].wrapper = [this](engine::Session&) -> engine::PackResult {
        ran.push_back(6);
        throw std::runtime_error("pack body failed");
    };

    run::UpgradeRun upgrade(session, packs, hooks());
    EXPECT_THROW(upgrade.installPacks(8), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{6}));
    EXPECT_TRUE(ui.messages.empty());
}

// The failure entry says what went wrong, so that an unexpected end can be explained from the log.
TEST_F(UpgradeRunTest, AnUnexpectedErrorIsRecordedWithItsCause) {
    build(run_testing::stampedSpec({8, 0, 5}));
    auto packs = fakePacks();
    packs[6].wrapper = [](engine::Session&) -> engine::PackResult {
        throw std::invalid_argument("'KOD;X' is not a plain SQL name");
    };
    ui.answers = {true};

    const auto result = run::runInstallation(session, 8, {}, packs, hooks());
    EXPECT_EQ(result, run::InstallationResult::Error);
    std::string text;
    ASSERT_TRUE(platform::readWholeFile(kvSetting.KVFile.FileRegister, text));
    EXPECT_NE(text.find(": *492 \r\n"), std::string::npos) << text;
    const auto cause = text.find(": *500 ");
    ASSERT_NE(cause, std::string::npos) << text;
    EXPECT_TRUE(text.substr(cause, text.find("\r\n", cause) - cause).ends_with(": 'KOD;X' is not a plain SQL name"))
        << text;
    // The user reads the cause too, not only the event log, and is offered the backup (and takes it).
    const std::vector<std::string> lines = withoutTimes(ui.runLog);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Непредвиденный сбой: 'KOD;X' is not a plain SQL name");
    EXPECT_TRUE(lines.back().starts_with("Базы данных восстановлены из резервной копии ")) << lines.back();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_FALSE(run::readMarker().has_value());
    EXPECT_EQ(ui.overallGauge, 0);
}

TEST_F(UpgradeRunTest, AnEventLogEntryOpensTheRun) {
    build(run_testing::stampedSpec({8, 0, 7}));

    run::UpgradeRun upgrade(session, fakePacks(), hooks());
    ASSERT_EQ(upgrade.installPacks(8), RunOutcome::Installed);

    std::string text;
    ASSERT_TRUE(platform::readWholeFile(kvSetting.KVFile.FileRegister, text));
    EXPECT_NE(text.find(": *401 Установка обновлений\r\n"), std::string::npos) << text;
}

} // namespace
