/*
 * Runs the upgrade-headless program as a child process against throwaway installations. Each test
 * judges it by exit status, standard output and error, database stamps and shapes, the event log,
 * and the restore marker read by run::readMarker. The tests expect 0 for a finished run, 1 for a
 * run that fails or meets an unopenable database, 2 for a refusal before any change, 3 for a stop
 * by SIGTERM, and 4 after a restore. Helpers dump and describe every version-8 database, join the
 * event-log files, and pick out coded log lines whose text strays from the suite's message table.
 */
#include "HeadlessCommand.h"
#include "RunSupport.h"

#include "engine/firebird/Connection.h"
#include "environment/ErrorMessages.h"
#include "environment/PreFlight.h"
#include "platform/FileSystem.h"
#include "platform/NamedLock.h"
#include "run/RestorePoint.h"
#include "support/ChainInstallation.h"
#include "support/Programs.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using run_testing::stampOf;

namespace {

using ChildResult = run_testing::CommandResult;

// Every database of an installation as db-dump prints it, times and generated GUIDs aside.
std::string dumpOf(const testing_support::TestInstallation& installation) {
    std::string all;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        const std::string path = installation.database(name);
        // A missing file still gets a section, so comparing two dumps also compares which
        // databases exist.
        std::string out = "absent\n";
        if (platform::fileExists(path)) {
            const testing_support::ProgramResult dump = testing_support::runProgram(DB_DUMP, {path});
            // A failing dump is reported, but its output is still appended so the comparison shows
            // it.
            EXPECT_EQ(dump.status, 0) << name << "\n" << dump.err;
            out = dump.out + dump.err;
        }
        all += "== " + name + "\n" + out;
    }
    return all;
}

// Every database's shape, a line per column, as the expected schema describes it.
std::string describedShape(const testing_support::TestInstallation& installation) {
    std::string described;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        for (const auto& line : run_testing::shapeOf(installation.database(name))) {
            described += name + " " + line + "\n";
        }
    }
    return described;
}

// Joins every file of the info folder in the order directory_iterator yields, which the standard
// leaves unspecified; callers only search the result. A file that cannot be read adds nothing.
std::string eventLogOf(const tools::InstallationLayout& layout) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(layout.infoDir)) {
        std::string part;
        platform::readWholeFile(entry.path().string(), part);
        text += part;
    }
    return text;
}

// The lines of an event log whose code is one of the suite's table and whose text is not exactly
// that code's: the other programs of the suite read the log, so the program's own details go on
// codes of its own.
std::vector<std::string> linesUnlikeTheSuitesTexts(const std::string& log) {
    std::vector<std::string> unlike;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        // Entries are written with CRLF endings; the CR is dropped so the text comparisons below
        // see the bare line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only lines with ": *" carry a code; all others are skipped.
        const auto star = line.find(": *");
        if (star == std::string::npos) {
            continue;
        }
        // The code runs from after the asterisk to the next blank, and the text is everything
        // after that blank. For ": *496 zuruzod 8e: …" the code is 496 and the text starts with
        // "zuruzod 8e".
        const auto blank = line.find(' ', star + 3);
        const int code = std::stoi(line.substr(star + 3, blank - star - 3));
        const environment::TErrorMessage* row = environment::findErrorMessage(code);
        // Codes absent from the table are the program's own and may carry any text.
        if (!row) {
            continue;
        }
        const std::string text = blank == std::string::npos ? "" : line.substr(blank + 1);
        const std::string fixed(row->sMsg);
        bool same = false;
        // The row's nMsg decides how much may follow the fixed text. Case 0 accepts the bare text,
        // or the text, a blank and one or more digits: with fixed text T, "T 80000" passes, while
        // "T " and "T 8x" fail. Case 20 also accepts "T " with nothing after it, because
        // find_first_not_of on an empty tail returns npos.
        switch (row->nMsg) {
        case 0: // the pack's sub-code may follow
            same = text == fixed || (text.starts_with(fixed + " ") && text.size() > fixed.size() + 1 &&
                                     text.find_first_not_of("0123456789", fixed.size() + 1) == std::string::npos);
            break;
        case 10:
            same = text == fixed + " zuruzod 8e";
            break;
        case 11:
            // One path and nothing more: after "T: " no further ": " may appear.
            same = text.starts_with(fixed + ": /") && text.find(": ", fixed.size() + 2) == std::string::npos;
            break;
        case 12:
            // A path, then " => " and a second path.
            same = text.starts_with(fixed + ": /") && text.find(" => /") != std::string::npos;
            break;
        case 20: // the sub-code follows
            same = text.starts_with(fixed + " ") &&
                   text.find_first_not_of("0123456789", fixed.size() + 1) == std::string::npos;
            break;
        default:
            same = text.starts_with(fixed);
        }
        if (!same) {
            unlike.push_back(line);
        }
    }
    return unlike;
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void build(tools::InstallationSpec spec) {
        // The one before goes first: going, it clears the settings that the new one reads.
        installation.reset();
        installation = std::make_unique<testing_support::TestInstallation>(std::move(spec));
    }
    ChildResult run(const std::vector<std::string>& arguments = {}) {
        // Runs the child with only the installation's own variables.
        return run_testing::runHeadlessCommand(installation->layout(), arguments);
    }

    // Overwrites the first pointer page of a database, on which Firebird then waits for good at
    // attach; its bytes afterwards.
    static std::string damageAtAttach(const std::string& path) {
        // The bytes are read back after the overwrite and returned for expectNothingChanged to
        // compare.
        run_testing::overwriteFirstPageOfType(path, run_testing::kPointerPage, 24, 200);
        std::string damaged;
        if (!platform::readWholeFile(path, damaged)) {
            ADD_FAILURE() << path << " cannot be read";
        }
        return damaged;
    }
    // A set at 8.0.6 with one damaged database is left as it was: the other stamps, the damaged
    // bytes, no marker.
    void expectNothingChanged(const std::string& damagedPath, const std::string& damaged) {
        for (const auto& name : tools::databaseNames(tools::Release::V8)) {
            if (installation->database(name) != damagedPath) {
                EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 6)) << name;
            }
        }
        std::string after;
        ASSERT_TRUE(platform::readWholeFile(damagedPath, after));
        EXPECT_TRUE(after == damaged) << "the damaged database was written to";
        EXPECT_FALSE(run::readMarker().has_value());
    }

    testing_support::ScriptedUserInterface ui;
    std::unique_ptr<testing_support::TestInstallation> installation;
};

TEST_F(HeadlessRunnerTest, ConvertsA712SetAndUpgradesItTo807InOneRun) {
    build(run_testing::set712InVersion8Folder());

    // One run takes the 7.12 set through the conversion and then packs 00.01 to 00.07.
    const ChildResult result = run();

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    for (const char* line :
         {"Установлена версия 8, Service Pack 00.00\n", "Установлен Service Pack 00.01\n",
          "Установлен Service Pack 00.02\n", "Установлен Service Pack 00.03\n", "Установлен Service Pack 00.04\n",
          "Установлен Service Pack 00.05\n", "Установлен Service Pack 00.06\n", "Установлен Service Pack 00.07\n",
          "889-889\n", "Обновление версии 8.00 успешно завершено\n"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
    }
    EXPECT_EQ(result.err.find("Что-то пошло не так"), std::string::npos) << result.err;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        // Sorvin is checked apart below: after the run its file no longer exists.
        if (name != "Sorvin") {
            EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 7)) << name;
            // Eight journal rows, one for each of 8.0.0 through 8.0.7.
            EXPECT_EQ(run_testing::rowCount(installation->database(name), "log_Upgrade"), 8) << name;
        }
    }
    EXPECT_FALSE(platform::fileExists(installation->database("Sorvin")));
    EXPECT_EQ(run_testing::rowCount(installation->database("Base"), "StockMain", "KodMaterial > 0"), 6);
    EXPECT_EQ(run_testing::rowCount(installation->database("Base"), "acc", "KodGroup = 6"), 1);
    EXPECT_EQ(run_testing::rowCount(installation->database("Orders"), "o_Service", "KodService = 6"), 1);
    EXPECT_EQ(run_testing::rowCount(installation->database("Orders"), "DE", "KodDE = 2 AND KodSubParameter = 3"), 1);

    // Every database in the shape the packs leave, as described in the expected schema.
    std::string described;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        for (const auto& line : run_testing::shapeOf(installation->database(name))) {
            described += name + " " + line + "\n";
        }
    }
    std::string expected;
    ASSERT_TRUE(platform::readWholeFile(EXPECTED_SCHEMA_807, expected));
    EXPECT_EQ(described, expected);

    // A second run installs 8.00.07 again and changes nothing else.
    std::map<std::string, int> rowsBefore;
    // DE row counts taken before the second run, to show that installing 00.07 again adds no rows.
    for (const auto& name : {"Base", "Config", "Orders"}) {
        rowsBefore[name] = run_testing::rowCount(installation->database(name), "DE");
    }
    const ChildResult again = run();
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    // Only the last pack runs again; 00.06 is not started.
    EXPECT_EQ(again.out.find("Начало установки Service Pack 00.06"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Установлен Service Pack 00.07\n"), std::string::npos) << again.out;
    std::string describedAgain;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        for (const auto& line : run_testing::shapeOf(installation->database(name))) {
            describedAgain += name + " " + line + "\n";
        }
        if (name != "Sorvin") {
            EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 7)) << name;
        }
    }
    EXPECT_EQ(describedAgain, described);
    for (const auto& [name, count] : rowsBefore) {
        EXPECT_EQ(run_testing::rowCount(installation->database(name), "DE"), count) << name;
    }
    const std::string log = eventLogOf(installation->layout());
    // Every coded entry of both runs must match the suite's table.
    EXPECT_EQ(linesUnlikeTheSuitesTexts(log), std::vector<std::string>{}) << log;
    EXPECT_NE(log.find("*496 zuruzod 8e: базы данных проверены, ошибок нет\r\n"), std::string::npos) << log;
}

// Installations that earlier runs took to 8.0.0 and to 8.0.4 go on to 8.0.7 through the real packs: both
// end in the shape described for 8.0.7, with the same rows.
TEST_F(HeadlessRunnerTest, FromAnInstallationAt800Or804TheRunEndsAsTheWholeChain) {
    build(run_testing::stampedSpec({8, 0, 0}));
    // The run from 8.0.0 gives the reference dump that the run from 8.0.4 must match.
    const ChildResult whole = run();
    ASSERT_EQ(whole.status, 0) << whole.out << whole.err;
    std::string expected;
    ASSERT_TRUE(platform::readWholeFile(EXPECTED_SCHEMA_807, expected));
    EXPECT_EQ(describedShape(*installation), expected);
    const std::string wholeChain = dumpOf(*installation);

    // Taken to 8.0.4 by the packs themselves, as a run that ended there leaves it.
    testing_support::ChainInstallation at804(4);
    const auto& layout = at804.installation().layout();
    const ChildResult rest = run_testing::runHeadlessCommand(layout);
    EXPECT_EQ(rest.status, 0) << rest.out << rest.err;
    for (const char* line : {"Установлен Service Pack 00.05\n", "Установлен Service Pack 00.06\n",
                             "Установлен Service Pack 00.07\n", "889-889\n"}) {
        EXPECT_NE(rest.out.find(line), std::string::npos) << line << rest.out;
    }
    // The run from 8.0.4 starts no pack at or below 00.04.
    EXPECT_EQ(rest.out.find("Начало установки Service Pack 00.04"), std::string::npos) << rest.out;
    // Byte-for-byte the same dumps, times and GUIDs aside: going on from 8.0.4 ends exactly where
    // the whole chain does.
    EXPECT_EQ(dumpOf(at804.installation()), wholeChain);
}

TEST_F(HeadlessRunnerTest, ANewerUpdateCannotBeUpgraded) {
    build(run_testing::stampedSpec({8, 1, 0}));

    const ChildResult result = run();

    // Refused with status 2 before listing any update to install; the message also names the stamp
    // it found.
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("У Вас установлено более новое обновление\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("8.1.0"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Установка обновлений:"), std::string::npos) << result.out;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        // Every stamp stays at 8.1.0.
        EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 1, 0)) << name;
    }
}

TEST(HeadlessRunner, WithoutAnInstallationKeyItNamesWhatIsMissing) {
    testing_support::TempDir folder;
    tools::InstallationLayout nowhere;
    nowhere.machineConfig = folder.path() + "machine/";
    nowhere.userConfig = folder.path() + "user/";
    const std::string& machine = nowhere.machineConfig;
    ASSERT_TRUE(platform::createDirectories(machine + "Vesk/"));
    ASSERT_TRUE(platform::createDirectories(nowhere.userConfig + "Vesk/"));
    // The store file exists but is empty, so the installation key is what is missing. The error
    // names both the key and the file.
    platform::replaceFileContents(machine + "Vesk/registry.ini", "");

    const ChildResult result = run_testing::runHeadlessCommand(nowhere);

    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("SOFTWARE\\Vesk\\Калвер\\8.00"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(machine + "Vesk/registry.ini"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
}

TEST_F(HeadlessRunnerTest, TakesNoArguments) {
    build(run_testing::stampedSpec({8, 0, 0}));

    const ChildResult result = run({"--now"});

    // An unknown argument is refused with status 2 and named in the error; Base keeps its 8.0.0
    // stamp.
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("--now"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(8, 0, 0));
}

// Faults of the installation that stop a run before it changes anything: each ends
// with a message naming the trouble, an event-log entry where the log can be written,
// and every database as it was.
TEST_F(HeadlessRunnerTest, FaultsOfTheInstallationStopTheRunBeforeAnyChange) {
    // One fault: damage applied to a fresh installation, the status and message expected, and
    // whether Base's path must appear in the error and in a *507 log entry.
    struct Case {
        const char* name;
        std::function<void(const tools::InstallationLayout&, const std::string& base)> damage;
        int status;
        std::string message; // in standard error or output
        bool namesBase;      // the message and the event log name Base.fdb
    };
    // Keeps the first keep bytes of the file; a count of 0 leaves it empty.
    const auto truncate = [](const std::string& base, size_t keep) {
        std::string bytes;
        platform::readWholeFile(base, bytes);
        platform::replaceFileContents(base, bytes.substr(0, keep));
    };
    std::vector<Case> cases = {
        {"zero-byte Base", [&](auto&, const std::string& base) { truncate(base, 0); }, 1,
         "База данных не открывается: ", true},
        {"random Base",
         [](auto&, const std::string& base) {
             // Fills 200000 bytes with a generated pattern so the file is no database at all.
             std::string noise(200000, '\0');
             for (size_t i = 0; i < noise.size(); ++i) {
                 noise[i] = static_cast<char>((i * 2654435761u) >> 13);
             }
             platform::replaceFileContents(base, noise);
         },
         1, "База данных не открывается: ", true},
        {"truncated Base", [&](auto&, const std::string& base) { truncate(base, 3 * 8192); }, 1,
         "База данных не открывается: ", true},
        {"missing Base", [](auto&, const std::string& base) { std::filesystem::remove(base); }, 2, "is incomplete",
         false},
        {"empty data folder",
         [](const tools::InstallationLayout& layout, const std::string&) {
             // Empties the version-8 data folder, so the set is incomplete rather than damaged.
             for (const auto& entry : std::filesystem::directory_iterator(layout.kalver800)) {
                 std::filesystem::remove_all(entry.path());
             }
         },
         2, "is incomplete", false},
        {"non-numeric NumberFirm",
         [](const tools::InstallationLayout& layout, const std::string&) {
             const std::string store = layout.machineConfig + "Vesk/registry.ini";
             std::string text;
             platform::readWholeFile(store, text);
             const auto at = text.find("NumberFirm=");
             // An ASSERT inside the lambda only returns from the lambda; the case then goes on to
             // run.
             ASSERT_NE(at, std::string::npos) << text;
             const auto end = text.find('\n', at);
             // Replaces the NumberFirm line up to its newline. If no newline follows, end is npos
             // and replace takes the rest of the text.
             text.replace(at, end - at, "NumberFirm=12a");
             platform::replaceFileContents(store, text);
         },
         2, "NumberFirm не является числом: 12a", false},
    };
    // A process with effective uid 0 is not held back by file permissions, so the read-only case
    // is added only for other users.
    if (::geteuid() != 0) {
        cases.push_back({"read-only Base",
                         [](auto&, const std::string& base) {
                             std::filesystem::permissions(base, std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::group_read);
                         },
                         1, "нет прав доступа", true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh 8.0.0 installation; build() drops the previous one first.
        build(run_testing::stampedSpec({8, 0, 0}));
        const std::string base = installation->database("Base");
        c.damage(installation->layout(), base);

        const ChildResult result = run();

        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        EXPECT_NE((result.err + result.out).find(c.message), std::string::npos) << result.out << "\n---\n"
                                                                                << result.err;
        // No pack was started for any fault.
        EXPECT_EQ(result.out.find("Начало установки"), std::string::npos) << result.out;
        if (c.namesBase) {
            EXPECT_NE(result.err.find(base), std::string::npos) << result.err;
            EXPECT_NE(eventLogOf(installation->layout()).find("*507 zuruzod 8e: " + base), std::string::npos);
        }
        for (const auto& name : tools::databaseNames(tools::Release::V8)) {
            // Base is skipped because it is the damaged file, and missing files are skipped for
            // the cases that remove them.
            if (name != "Base" && platform::fileExists(installation->database(name))) {
                EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 0)) << name;
                // The condition "1 = 1" counts every row: no journal entry was written.
                EXPECT_EQ(run_testing::rowCount(installation->database(name), "log_Upgrade", "1 = 1"), 0) << name;
            }
        }
    }
}

TEST_F(HeadlessRunnerTest, ADatabaseHeldByAnotherProcessIsNamedAndNothingChanges) {
    build(run_testing::stampedSpec({8, 0, 0}));
    const std::string base = installation->database("Base");
    engine::fb::Connection holder;
    // The test process keeps Base attached through its own connection while the child runs.
    holder.attach(base, {});

    const ChildResult result = run();

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("База данных не открывается:\n" + base), std::string::npos) << result.err;
    EXPECT_NE(eventLogOf(installation->layout()).find("*507 zuruzod 8e: " + base), std::string::npos);
    // The holder is closed only after the run and the log check; the stamps are read afterwards.
    holder.close();
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 0)) << name;
    }
}

// The program in the same session holds its single-instance lock; a run of another user or
// session, whose runtime folder is its own, holds the installation's lock in the data root.
TEST_F(HeadlessRunnerTest, ASecondRunIsRefusedWhileTheProgramRuns) {
    // Runs once with the same-session lock and once with the installation lock.
    for (const bool otherSession : {false, true}) {
        SCOPED_TRACE(otherSession ? "another session" : "the same session");
        build(run_testing::stampedSpec({8, 0, 0}));
        // XDG_RUNTIME_DIR is set to machineConfig while the lock is made, the same value
        // installationVariables gives the child. The same-session lock then names what the child
        // will try, and the old value or its absence is put back before the run.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const std::string kept = runtime ? runtime : "";
        ::setenv("XDG_RUNTIME_DIR", installation->layout().machineConfig.c_str(), 1);
        platform::NamedLock program =
            otherSession ? platform::NamedLock(platform::NamedLock::AtPath{run::installationLockPath()})
                         : platform::NamedLock("zuruzod 8e");
        runtime ? ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        // The lock is taken by the test process and stays held while program is in scope, which
        // covers the child's run.
        ASSERT_EQ(program.tryAcquire(), platform::NamedLock::Result::Acquired);

        const ChildResult result = run();

        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_NE(result.err.find("Upgrade уже запущен"), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(8, 0, 0));
    }
}

TEST_F(HeadlessRunnerTest, OfTwoRunsStartedTogetherTheSecondIsRefusedAndTheFirstFinishes) {
    build(run_testing::set712InVersion8Folder());
    const auto& layout = installation->layout();
    std::vector<ChildResult> results(2);
    std::vector<std::thread> runs;
    for (int i = 0; i < 2; ++i) {
        // Both children start at once from two threads; which of them gets the lock is not fixed.
        runs.emplace_back([&, i] { results[i] = run_testing::runHeadlessCommand(layout); });
    }
    for (auto& t : runs) {
        t.join();
    }
    std::vector<int> statuses = {results[0].status, results[1].status};
    // Sorted because either result may be the refused one.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{0, 2})) << results[0].err << results[1].err;
    const ChildResult& refused = results[0].status == 2 ? results[0] : results[1];
    EXPECT_NE(refused.err.find("Upgrade уже запущен"), std::string::npos) << refused.err;
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        if (name != "Sorvin") {
            EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 7)) << name;
        }
    }
    // One 8.0.0 journal row: only the run that got the lock converted the set.
    EXPECT_EQ(run_testing::rowCount(installation->database("Base"), "log_Upgrade", "uVersion = 'Base 8.0.0'"), 1);
}

TEST(HeadlessRunner, WorksUnderAFolderWithACyrillicName) {
    testing_support::TempDir folder;
    tools::InstallationSpec spec = run_testing::stampedSpec({8, 0, 0});
    // The installation root lies under a folder with a Cyrillic name.
    spec.root = folder.path() + "Данные/";
    spec.templateCache = (std::filesystem::temp_directory_path() / "zuruzod-test-templates").string();
    const tools::InstallationLayout layout = tools::buildInstallation(spec);

    const ChildResult result = run_testing::runHeadlessCommand(layout);

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Установлен Service Pack 00.07\n"), std::string::npos) << result.out << result.err;
    // The dump tool reads a database there as well, whatever the locale.
    const testing_support::ProgramResult count =
        testing_support::runProgram(DB_DUMP, {"--count", layout.kalver800 + "Base.fdb"}, {{"LC_ALL", "C"}});
    EXPECT_EQ(count.status, 0) << count.err;
}

TEST_F(HeadlessRunnerTest, AFailedRunIsRestoredOnlyWithTheOptionAndUntilThenNothingRuns) {
    build(run_testing::set712InVersion8Folder());
    // Without its unit table the Sorvin database cannot be read by 8.00.03, which fails.
    tools::runScript(installation->database("Sorvin"), 12, "DROP TABLE Stock_Unit;");

    const ChildResult failed = run();
    // The failed run exits with 1 and names the restore option in its error.
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_NE(failed.err.find("upgrade-headless --restore"), std::string::npos) << failed.err;
    const std::optional<run::RestorePoint> point = run::readMarker();
    ASSERT_TRUE(point.has_value());
    EXPECT_NE(failed.out.find("Резервная копия баз данных: " + point->folder), std::string::npos) << failed.out;
    EXPECT_NE(eventLogOf(installation->layout()).find(point->folder), std::string::npos);
    // The restore point lists nine database files with their copies.
    ASSERT_EQ(point->files.size(), 9u);

    const ChildResult refused = run();
    EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("A previous run did not finish"), std::string::npos) << refused.err;
    // A plain run is refused while the marker exists; Base stays where the failure left it, at
    // 8.0.2.
    EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(8, 0, 2));

    const ChildResult restored = run({"--restore"});
    // A restore ends with status 4, not 0.
    EXPECT_EQ(restored.status, 4) << restored.out << restored.err;
    EXPECT_NE(restored.out.find("Базы данных восстановлены из резервной копии " + point->folder), std::string::npos)
        << restored.out;
    for (const auto& [database, copy] : point->files) {
        std::string now, before;
        platform::readWholeFile(database, now);
        platform::readWholeFile(copy, before);
        // Each database is byte-for-byte its backup copy.
        EXPECT_TRUE(now == before) << database;
    }
    EXPECT_FALSE(run::readMarker().has_value());
    // The marker is gone and Base is back at its 7.12.4 stamp.
    EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(7, 12, 4));

    // Asked again, with nothing left to restore, it neither restores nor upgrades.
    const ChildResult again = run({"--restore"});
    // Without a marker, --restore is refused with 2 and runs no pack.
    EXPECT_EQ(again.status, 2) << again.out << again.err;
    EXPECT_NE(again.err.find("Nothing to restore"), std::string::npos) << again.err;
    EXPECT_EQ(again.out.find("Начало установки"), std::string::npos) << again.out;
    EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(7, 12, 4));
    const std::string log = eventLogOf(installation->layout());
    EXPECT_EQ(linesUnlikeTheSuitesTexts(log), std::vector<std::string>{}) << log;
    // The *497 entry names a backup folder under the data root.
    EXPECT_NE(log.find("*497 zuruzod 8e: " + installation->layout().dataRoot + "zuruzod-backup-"), std::string::npos)
        << log;
}

// The backup folders of runs on the installation.
size_t backupFolders(const tools::InstallationLayout& layout) {
    // Counts entries of the data root whose names start with the backup prefix.
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(layout.dataRoot)) {
        count += entry.path().filename().string().starts_with("zuruzod-backup-") ? 1 : 0;
    }
    return count;
}

// Going on without restoring is an option of its own: the run goes on from where the failed one
// stopped, as often as it takes, and keeps the backup taken before the first of them.
TEST_F(HeadlessRunnerTest, AFailedRunGoesOnWithResumeAndKeepsTheBackupOfBeforeIt) {
    build(run_testing::set712InVersion8Folder());
    // A view holding a table keeps 8.00.01 from dropping it, half-way through the Base database's part.
    tools::runScript(installation->database("Base"), 12, "CREATE VIEW HOLDS_TABLE AS SELECT NumberMain FROM SET_WWW;");

    const ChildResult failed = run();
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_NE(failed.err.find("upgrade-headless --resume"), std::string::npos) << failed.err;
    const std::optional<run::RestorePoint> point = run::readMarker();
    ASSERT_TRUE(point.has_value());

    const ChildResult refused = run();
    EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("upgrade-headless --resume"), std::string::npos) << refused.err;
    // Asking to restore and to resume together is refused.
    EXPECT_EQ(run({"--restore", "--resume"}).status, 2);

    // Resuming while the view still holds the table fails again. The marker keeps the first
    // folder, and no second backup is taken.
    const ChildResult stillHeld = run({"--resume"});
    EXPECT_EQ(stillHeld.status, 1) << stillHeld.out << stillHeld.err;
    ASSERT_TRUE(run::readMarker().has_value());
    EXPECT_EQ(run::readMarker()->folder, point->folder);
    EXPECT_EQ(backupFolders(installation->layout()), 1u);

    // With the view gone, the next resume can pass the step that failed.
    tools::runScript(installation->database("Base"), 12, "DROP VIEW HOLDS_TABLE;");
    const ChildResult finished = run({"--resume"});
    EXPECT_EQ(finished.status, 0) << finished.out << finished.err;
    EXPECT_NE(
        finished.out.find("Установка продолжается после незавершённой; резервная копия баз данных: " + point->folder),
        std::string::npos)
        << finished.out;
    EXPECT_NE(finished.out.find("Обновление версии 8.00 успешно завершено"), std::string::npos) << finished.out;
    EXPECT_FALSE(run::readMarker().has_value());
    // Still one backup folder, and the marker is removed after the finished run.
    EXPECT_EQ(backupFolders(installation->layout()), 1u);
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        if (name != "Sorvin") {
            EXPECT_EQ(stampOf(installation->database(name)), std::make_tuple(8, 0, 7)) << name;
        }
    }
    // The backup is the set as it was before the first run: the copied 7.12 files.
    for (const auto& [database, copy] : point->files) {
        EXPECT_EQ(stampOf(copy), std::make_tuple(7, 12, 4)) << copy;
    }

    // After a finished run there is no marker, so --resume is refused with 2.
    const ChildResult nothingLeft = run({"--resume"});
    EXPECT_EQ(nothingLeft.status, 2) << nothingLeft.out << nothingLeft.err;
    EXPECT_NE(nothingLeft.err.find("Nothing to go on from"), std::string::npos) << nothingLeft.err;
}

TEST_F(HeadlessRunnerTest, SigtermStopsTheRunAtAStepBoundaryWithItsOwnStatus) {
    build(run_testing::set712InVersion8Folder());
    const auto& layout = installation->layout();
    const std::string out = layout.root + "headless.out";
    // Started in the background with its output going to a file that the test polls.
    testing_support::StartedProgram headless(
        UPGRADE_HEADLESS, {}, {.variables = run_testing::installationVariables(layout), .outputFile = out});
    ASSERT_TRUE(headless.started());
    std::string text;
    // Polls every 50 ms, for about 30 seconds at most, until pack 00.01 has started, so the signal
    // lands inside the run.
    for (int i = 0; i < 600 && text.find("Начало установки Service Pack 00.01") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::readWholeFile(out, text);
    }
    headless.signal(SIGTERM);
    const std::optional<int> raw = headless.waitFor(std::chrono::minutes(5));
    platform::readWholeFile(out, text);
    // The process exits normally rather than dying of the signal; 3 is the stop status.
    ASSERT_TRUE(raw.has_value() && WIFEXITED(*raw)) << text;
    EXPECT_EQ(WEXITSTATUS(*raw), 3) << text;
    EXPECT_NE(text.find("Установка прервана по запросу"), std::string::npos) << text;
    const std::string log = eventLogOf(layout);
    EXPECT_NE(log.find("*499 zuruzod 8e: установка прервана по запросу"), std::string::npos) << log;
    EXPECT_EQ(linesUnlikeTheSuitesTexts(log), std::vector<std::string>{}) << log;
    // Stopped between two steps: every database opens and carries a stamp of the run.
    for (const auto& name : tools::databaseNames(tools::Release::V8)) {
        const auto stamp = stampOf(installation->database(name));
        // The stop comes between steps, so each stamp is either 8.0.0 or already 8.0.1.
        EXPECT_TRUE(stamp == std::make_tuple(8, 0, 0) || stamp == std::make_tuple(8, 0, 1)) << name;
    }
    // The marker stays, so a later run can restore or resume.
    EXPECT_TRUE(run::readMarker().has_value());
}

// Firebird waits for good on attaching a database whose first pointer page is overwritten; the
// first SIGTERM cannot stop a run held up there, the second ends it at once, before any change.
// The same database, without a signal: tried apart first, it is named as not answering, and neither
// the run nor status waits on it or changes anything.
TEST_F(HeadlessRunnerTest, ADatabaseThatHangsAtAttachIsNamedBeforeAnyChange) {
    build(run_testing::stampedSpec({8, 0, 6}));
    const auto& layout = installation->layout();
    const std::string pellix = installation->database("Pellix");
    const std::string damaged = damageAtAttach(pellix);

    // ZURUZOD_ANSWER_SECONDS sets the wait to 2 seconds, the figure that the messages below name.
    const auto status = run_testing::runHeadlessCommand(layout, {"status"}, {{"ZURUZOD_ANSWER_SECONDS", "2"}});
    const auto result = run_testing::runHeadlessCommand(layout, {"run"}, {{"ZURUZOD_ANSWER_SECONDS", "2"}});

    // status reports the database as not answering with 1; run refuses with 2 and logs the path.
    EXPECT_EQ(status.status, 1) << status.out << status.err;
    EXPECT_NE(status.out.find("не отвечает: Firebird не открыл её за 2 с"), std::string::npos) << status.out;
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("База данных " + pellix + " не отвечает: Firebird не открыл её за 2 с"),
              std::string::npos)
        << result.err;
    EXPECT_NE(eventLogOf(layout).find(pellix + ": не отвечает"), std::string::npos);
    expectNothingChanged(pellix, damaged);
}

TEST_F(HeadlessRunnerTest, ASecondSigtermEndsARunThatFirebirdHoldsUp) {
    build(run_testing::stampedSpec({8, 0, 6}));
    const auto& layout = installation->layout();
    const std::string pellix = installation->database("Pellix");
    const std::string damaged = damageAtAttach(pellix);
    const std::string out = layout.root + "headless.out";
    testing_support::StartedProgram headless(
        UPGRADE_HEADLESS, {}, {.variables = run_testing::installationVariables(layout), .outputFile = out});
    ASSERT_TRUE(headless.started());
    // Two seconds let the run reach the attach that hangs before the first signal.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    headless.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    headless.signal(SIGTERM);
    // No value after 20 seconds means the process was still running after the second signal.
    const std::optional<int> raw = headless.waitFor(std::chrono::seconds(20));
    std::string text;
    platform::readWholeFile(out, text);
    ASSERT_TRUE(raw.has_value()) << "the run went on after the second SIGTERM\n" << text;
    ASSERT_TRUE(WIFEXITED(*raw)) << text;
    EXPECT_EQ(WEXITSTATUS(*raw), 3) << text;
    EXPECT_NE(text.find("stopped at once"), std::string::npos) << text;
    // Attaching Pellix would hang here too: its bytes tell that nothing wrote to it.
    expectNothingChanged(pellix, damaged);
}

// A stop asked for before the first step: it comes during the copy of a 7.12 set, before the run.
TEST_F(HeadlessRunnerTest, SigtermDuringTheCopyOfA712SetStopsWithItsOwnStatusAndTheCopyIsOfferedAgain) {
    tools::InstallationSpec spec = run_testing::stampedSpec({7, 12, 4});
    // The set is built in the 7.12 layout, so the runner copies it before any step.
    spec.release = tools::Release::V712;
    build(spec);
    const auto& layout = installation->layout();
    const std::string out = layout.root + "headless.out";
    // The signal waits, blocked, in the new process until the runner takes it: no race with its start.
    testing_support::StartedProgram headless(
        UPGRADE_HEADLESS, {},
        {.variables = run_testing::installationVariables(layout), .outputFile = out, .stopPending = true});
    ASSERT_TRUE(headless.started());
    const std::optional<int> raw = headless.waitFor(std::chrono::minutes(5));
    std::string text;
    platform::readWholeFile(out, text);
    ASSERT_TRUE(raw.has_value() && WIFEXITED(*raw)) << text;
    EXPECT_EQ(WEXITSTATUS(*raw), 3) << text;
    EXPECT_NE(text.find("Копирование файлов версии 7.12 прервано по запросу"), std::string::npos) << text;
    EXPECT_NE(eventLogOf(layout).find("*499 zuruzod 8e: копирование файлов версии 7.12 прервано по запросу"),
              std::string::npos);
    // The copy marker is left behind for the next start to see.
    EXPECT_TRUE(platform::fileExists(environment::copyMarkerPath()));
    // The 7.12 files are only read.
    EXPECT_EQ(stampOf(installation->database("Base")), std::make_tuple(7, 12, 4));

    // The next start takes the version-8 set as incomplete and copies the 7.12 set again.
    environment::Files712 = {};
    ASSERT_TRUE(environment::control_UpgradeFiles(installation->preFlightEnvironment()));
    // The version-8 set is not taken as complete, while the 7.12 files are found, so the copy is
    // offered again.
    EXPECT_FALSE(environment::Files712.file8);
    EXPECT_TRUE(environment::Files712.file7);
}

// An output that no one reads (a pager left at its first screen) holds up every write of the run,
// the stop notices too: the second SIGTERM still ends the process at once.
TEST_F(HeadlessRunnerTest, ASecondSigtermEndsARunWhoseOutputNoOneReads) {
    build(run_testing::stampedSpec({8, 0, 6}));
    const auto& layout = installation->layout();
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    ::fcntl(output[1], F_SETFL, O_NONBLOCK);
    while (::write(output[1], "full ", 5) > 0) {
    }
    ::fcntl(output[1], F_SETFL, 0);
    testing_support::StartedProgram headless(
        UPGRADE_HEADLESS, {}, {.variables = run_testing::installationVariables(layout), .outputDescriptor = output[1]});
    ::close(output[1]);
    ASSERT_TRUE(headless.started());
    // The first signal comes one second in and the second 200 ms later. Exit status 3 within 10
    // seconds shows the second signal ended the blocked process.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    headless.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    headless.signal(SIGTERM);
    const std::optional<int> raw = headless.waitFor(std::chrono::seconds(10));
    ::close(output[0]);
    ASSERT_TRUE(raw.has_value()) << "the run went on after the second SIGTERM";
    ASSERT_TRUE(WIFEXITED(*raw));
    EXPECT_EQ(WEXITSTATUS(*raw), 3);
}

} // namespace
