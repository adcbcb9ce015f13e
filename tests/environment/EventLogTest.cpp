/*
 * Tests for fw_Write_Register, which writes entries to the event log; each test compares the log
 * file byte for byte. SetUp fixes the clock first and then runs control_Install("h"), which sets
 * kvSetting.KVFile.FileRegister to that year's file in the installation's info folder.
 * FolderInstallation does not create the info folder. Code 0 creates the folder itself; the other
 * tests call createInfoFolder before writing. The ScriptedUserInterface collects every message box
 * shown, and the tests check those against what each entry should show.
 */
#include "FolderInstallation.h"

#include "environment/ErrorMessages.h"
#include "environment/EventLog.h"
#include "environment/InstallCheck.h"
#include "environment/KvSetting.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using environment::fw_Write_Register;
using environment::kvSetting;
using environment_tests::contentsOf;
using environment_tests::FolderInstallation;

// Two seconds before the year ends; kStamp is the prefix every entry gets from this moment:
// day.month.year, the time, then ": ".
const platform::DateTime kLastSecondsOf2026{2026, 12, 31, 23, 59, 58};
const std::string kStamp = "31.12.2026 23:59:58: ";

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock has to be set before control_Install, because the year in the log file's name
        // comes from it; the next line checks that 2026 was picked.
        platform::setClock([] { return kLastSecondsOf2026; });
        ASSERT_TRUE(environment::control_Install("h"));
        ASSERT_EQ(kvSetting.KVFile.FileRegister, installation.layout.infoDir + "Register 2026.log");
    }

    // contentsOf gives "<missing>" for an absent file, so an expectation of real text fails when
    // no file was written.
    std::string log() const { return contentsOf(kvSetting.KVFile.FileRegister); }

    FolderInstallation installation;
    testing_support::ScriptedUserInterface ui;
};

TEST_F(EventLogTest, StartEntryCreatesTheInformationFolderAndTheYearsFile) {
    // The folder is absent before the first write, so the test shows that code 0 creates the whole
    // path of folders.
    ASSERT_FALSE(std::filesystem::exists(installation.layout.dataRoot + "Версия"));
    fw_Write_Register(0);
    // A start entry begins with CRLF, which leaves an empty line before it, and every entry ends
    // with CRLF.
    const std::string start = "\r\n" + kStamp + "*000 Запуск программы: " + platform::executablePath() + "\r\n";
    EXPECT_EQ(log(), start);

    // Every later start is set apart from the entries before it by an empty line.
    fw_Write_Register(9);
    fw_Write_Register(0);
    EXPECT_EQ(log(), start + kStamp + "*009 Закрытие программы zuruzod 8e\r\n" + start);
    // Neither a start entry nor a code 9 entry shows a message box.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EventLogTest, EntriesAreWrittenByteForByte) {
    struct Case {
        int code;
        int kod2;
        std::string line; // after the date and time
        std::string box;  // empty: none shown
    };
    const std::string box = "Произошла ошибка. Код: ";
    const std::string table = "\r\rПроверьте по таблице кодов";
    // Worked case: {101, 5} writes "*101  5" and shows a box whose text is the prefix, "101-5" and
    // the table hint. {101, 0} writes "*101  0" with no box. Codes below 1000 are padded to three
    // digits, as in "*002", while 4711 is written as it is. 402 keeps the sub-code 80001 but drops
    // 0 and 10000.
    const Case cases[] = {
        // The kind-20 text takes the sub-code before the box consumes it.
        {101, 5, "*101  5", box + "101-5" + table},
        {102, 5, "*102 zuruzod 8e", box + "102-5" + table},
        {104, 1, "*104 zuruzod 8e", box + "104-1" + table},
        {103, 80001, "*103 zuruzod 8e", box + "103-80001" + table},
        {101, 0, "*101  0", ""},
        {100, 5, "*100 Работает Trellan, база: ", ""},
        {105, 5, "*105 zuruzod 8e", ""},
        {402, 80001, "*402 Установка обновления 80001", ""},
        {402, 0, "*402 Установка обновления", ""},
        {402, 10000, "*402 Установка обновления", ""},
        {403, 10001, "*403 Обновление установлено 10001", ""},
        {801, 80001, "*801 Склад обновлён. № 80001 80001", ""},
        {474, 0, "*474 ", ""},
        {2, 0, "*002 ", ""},
        {4711, 0, "*4711 zuruzod 8e", ""},
        {9901, 7, "*9901 -7", ""},
    };
    // The folder is created first, because only code 0 creates it. Without it the writes below
    // would raise, as OtherCodesDoNotCreateTheInformationFolder shows.
    installation.createInfoFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "-" + std::to_string(c.kod2));
        ui.messages.clear();
        // For the first case no file exists yet, so "before" must be empty rather than the
        // "<missing>" marker from log().
        const std::string before = platform::fileExists(kvSetting.KVFile.FileRegister) ? log() : "";
        // The empty braces are the detail argument, so only the code and sub-code reach the entry.
        fw_Write_Register(c.code, {}, c.kod2);
        EXPECT_EQ(log(), before + kStamp + c.line + "\r\n");
        // Messages are cleared on each pass, so each case may show at most its own single box.
        EXPECT_EQ(ui.messages, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
}

// The example of a service pack: its start carries the pack number, its end does not.
TEST_F(EventLogTest, ASubCodeGoesWithItsOwnEntryOnly) {
    installation.createInfoFolder();
    fw_Write_Register(402, {}, 80003);
    fw_Write_Register(403);
    EXPECT_EQ(log(), kStamp + "*402 Установка обновления 80003\r\n" + kStamp + "*403 Обновление установлено\r\n");
}

// The log is the suite's: its codes keep exactly their texts, and the program's details go on codes
// of its own, which the suite's table leaves free.
TEST_F(EventLogTest, DetailsGoOnlyWithTheProgramsOwnCodes) {
    installation.createInfoFolder();
    // Codes from the suite's table refuse a detail with logic_error. The next check shows that no
    // file is written before a call is refused.
    for (const int code : {0, 7, 401, 409, 491, 492}) {
        EXPECT_THROW(fw_Write_Register(code, "detail"), std::logic_error) << code;
    }
    EXPECT_FALSE(platform::fileExists(kvSetting.KVFile.FileRegister));
    for (const int code :
         {environment::kDatabaseFailureEvent, environment::kDatabaseNotCheckedEvent, environment::kOutputClosedEvent,
          environment::kValidationEvent, environment::kRestoredEvent, environment::kUnfinishedRunEvent,
          environment::kStoppedEvent, environment::kUnexpectedFailureEvent, environment::kValidationDamageEvent,
          environment::kFormatLimitEvent, environment::kCopyFailedEvent, environment::kDatabaseBehindEvent,
          environment::kBackupFailedEvent, environment::kRestoreFailedEvent, environment::kDatabaseUnopenableEvent,
          environment::kDatabaseInUseEvent, environment::kDatabaseSilentEvent}) {
        // None of these program codes has a text in findErrorMessage's table. Each entry takes the
        // detail after ": ", and an embedded CRLF becomes " | ", which keeps the entry on one
        // line.
        EXPECT_EQ(environment::findErrorMessage(code), nullptr) << code;
        fw_Write_Register(code, "detail\r\nsecond line");
        // ends_with is used because entries pile up in the same file across the loop.
        EXPECT_TRUE(log().ends_with(kStamp + "*" + std::to_string(code) + " zuruzod 8e: detail | second line\r\n"))
            << log();
    }
}

TEST_F(EventLogTest, OtherCodesDoNotCreateTheInformationFolder) {
    // With no info folder, a write other than code 0 raises runtime_error and leaves the data root
    // unchanged.
    EXPECT_THROW(fw_Write_Register(402, {}, 80001), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(installation.layout.dataRoot + "Версия"));
}

TEST_F(EventLogTest, UnwritableLogFileRaises) {
    installation.createInfoFolder();
    // A directory at the log file's own path makes the file impossible to open for writing. Code 0
    // raises on that as well, so its handling of folders does not hide a failed write.
    ASSERT_TRUE(platform::createDirectories(kvSetting.KVFile.FileRegister));
    EXPECT_THROW(fw_Write_Register(401), std::runtime_error);
    EXPECT_THROW(fw_Write_Register(0), std::runtime_error);
}

TEST_F(EventLogTest, StartEntryIsDroppedWhenTheFolderCannotBeMade) {
    // A file where a folder of the path should be.
    platform::replaceFileContents(installation.layout.dataRoot + "Версия", "");
    // Code 0 swallows the failure to create the folder, and the blocking file is left empty and in
    // place.
    EXPECT_NO_THROW(fw_Write_Register(0));
    EXPECT_TRUE(platform::fileExists(installation.layout.dataRoot + "Версия"));
    EXPECT_EQ(contentsOf(installation.layout.dataRoot + "Версия"), "");
}

// Started on the last day of a year and still running in the next: one file for the whole run.
TEST_F(EventLogTest, RunIntoTheNewYearKeepsTheStartYearsFile) {
    // Clears what SetUp's control_Install set, so the second install picks its file name from the
    // 2025 clock.
    testing_support::resetProgramState();
    platform::setClock([] { return platform::DateTime{2025, 12, 31, 23, 59, 59}; });
    ASSERT_TRUE(environment::control_Install("h"));
    fw_Write_Register(0);
    platform::setClock([] { return platform::DateTime{2026, 1, 1, 0, 0, 1}; });
    // The clock is now in 2026, but the entry still goes to the 2025 file: the file name stays
    // fixed from control_Install, not from each write.
    fw_Write_Register(401);

    EXPECT_EQ(contentsOf(installation.layout.infoDir + "Register 2025.log"),
              "\r\n31.12.2025 23:59:59: *000 Запуск программы: " + platform::executablePath() +
                  "\r\n01.01.2026 00:00:01: *401 Установка обновлений\r\n");
    EXPECT_FALSE(std::filesystem::exists(installation.layout.infoDir + "Register 2026.log"));
}

} // namespace
