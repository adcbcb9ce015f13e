/*
 * Runs the conversion pack (pack 0) through packs::installPack against 7.12 databases placed in
 * the version-8 folder. Each test then checks that the databases it built end stamped 8.0.0, that
 * each run adds one log_Upgrade row, that the System layout tables are emptied, and what the event
 * log holds. The fixture's build() creates the installation and points the run environment at it,
 * so it must come before path(), eventLog() or converted(). converted() keeps the whole PackResult
 * in last, so tests can read its KolvoStep afterwards.
 */
#include "RunSupport.h"

#include "environment/KvSetting.h"
#include "packs/PackList.h"
#include "platform/FileSystem.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <memory>

using environment::kvSetting;
using run_testing::rowCount;
using run_testing::stampOf;

namespace {

// The nine databases of a set, checked one by one; passing all of them to build() leaves every
// database out of the installation.
const char* const kNames[] = {"Base",  "Config", "Orders", "OrdersServer", "Sorvin",
                              "Price", "Pellix", "Grelto", "System"};

// The real conversion pack through its wrapper, on 7.12 databases placed in the version-8 folder.
class ConversionPackTest : public ::testing::Test {
protected:
    // omit names databases to leave out of the set. The new installation replaces any earlier one,
    // and pointAtInstallation makes the pack's paths and settings resolve to it.
    void build(std::set<std::string> omit = {}) {
        installation =
            std::make_unique<testing_support::TestInstallation>(run_testing::set712InVersion8Folder(std::move(omit)));
        run_testing::pointAtInstallation(*installation);
    }

    std::string path(const std::string& name) const { return installation->database(name); }
    // Reads the event-log file named by the settings. An unreadable file yields "<missing>", so a
    // failed search shows that marker in the assertion message instead of an empty log.
    std::string eventLog() const {
        std::string text;
        return platform::readWholeFile(kvSetting.KVFile.FileRegister, text) ? text : "<missing>";
    }

    // Runs the conversion pack through its wrapper; whether it was installed.
    bool converted() {
        // Overwrites last on every call, so after a second run it describes only that run.
        last = packs::installPack(session, 0);
        return last.installed;
    }

    // Scripted interface whose overall gauge and message list the tests read after a run.
    testing_support::ScriptedUserInterface ui;
    std::unique_ptr<testing_support::TestInstallation> installation;
    engine::Session session;
    engine::PackResult last;
};

TEST_F(ConversionPackTest, StampsEveryDatabase800AndJournalsIt) {
    build();
    EXPECT_EQ(rowCount(path("System"), "Set_Grid"), 2);
    // Reset so that the 30 checked below counts only this run's steps.
    ui.overallGauge = 0;

    EXPECT_TRUE(converted());
    // The same 30 appears when every database is missing, so the total does not depend on how many
    // databases exist.
    EXPECT_EQ(last.KolvoStep, 30);
    EXPECT_EQ(ui.overallGauge, 30);
    EXPECT_TRUE(ui.messages.empty());

    for (const char* name : kNames) {
        EXPECT_EQ(stampOf(path(name)), std::make_tuple(8, 0, 0)) << name;
        EXPECT_EQ(rowCount(path(name), "log_Upgrade"), 1) << name;
        EXPECT_EQ(rowCount(path(name), "log_Upgrade", "uVersion = 'Base 8.0.0'"), 1) << name;
    }
    for (const char* table : {"Set_Grid", "Set_Button", "SET_DOCPROFIL"}) {
        EXPECT_EQ(rowCount(path("System"), table), 0) << table;
    }

    const std::string log = eventLog();
    const auto started = log.find(": *402 Установка обновления 80000\r\n");
    const auto installed = log.find(": *403 Обновление установлено\r\n");
    ASSERT_NE(started, std::string::npos) << log;
    ASSERT_NE(installed, std::string::npos) << log;
    EXPECT_LT(started, installed);
    // The pack's code goes with its start entry only.
    EXPECT_EQ(log.find("80000"), log.rfind("80000")) << log;
}

TEST_F(ConversionPackTest, WithNoDatabaseTheWeightsAloneComplete) {
    // Every name is omitted, so no database file exists for the pack to open.
    build({std::begin(kNames), std::end(kNames)});

    EXPECT_TRUE(converted());
    // 21 from the weights of the nine skipped databases, 9 from the journal walk finding none.
    EXPECT_EQ(last.KolvoStep, 30);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.runLog.empty());
}

TEST_F(ConversionPackTest, ASecondRunJournalsAgainAndEmptiesTheLayoutsAgain) {
    build();
    ASSERT_TRUE(converted());
    // Puts rows back into two layout tables and lowers Build in Base. The second run must then
    // empty the layouts and restamp again.
    tools::runScript(path("System"), 12,
                     "INSERT INTO Set_Grid (KodGrid, NameForm) VALUES (7, 'Новая');\n"
                     "INSERT INTO SET_DOCPROFIL (KodProfil, NameProfil) VALUES (7, 'Новый');");
    tools::runScript(path("Base"), 12, "UPDATE kv_Setting SET Build = 3;");

    EXPECT_TRUE(converted());
    EXPECT_EQ(last.KolvoStep, 30);
    for (const char* name : kNames) {
        EXPECT_EQ(stampOf(path(name)), std::make_tuple(8, 0, 0)) << name;
        // Two rows, one from each run.
        EXPECT_EQ(rowCount(path(name), "log_Upgrade", "uVersion = 'Base 8.0.0'"), 2) << name;
    }
    for (const char* table : {"Set_Grid", "Set_Button", "SET_DOCPROFIL"}) {
        EXPECT_EQ(rowCount(path("System"), table), 0) << table;
    }
}

TEST_F(ConversionPackTest, WithoutTheServerOrdersDatabaseItStillSucceeds) {
    build({"OrdersServer"});

    EXPECT_TRUE(converted());
    EXPECT_EQ(last.KolvoStep, 30);
    EXPECT_TRUE(ui.messages.empty());
    for (const char* name : kNames) {
        if (std::string(name) != "OrdersServer") {
            EXPECT_EQ(stampOf(path(name)), std::make_tuple(8, 0, 0)) << name;
        }
    }
    // The absent database is skipped rather than created.
    EXPECT_FALSE(platform::fileExists(path("OrdersServer")));
}

} // namespace
