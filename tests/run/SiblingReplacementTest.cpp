/*
 * Tests the step that writes two companion programs into the program folder from built-in
 * zlib-packed resources, through replaceSiblingExecutables and the lower-level fw_ExtractResource
 * and ExtractSibling. The fixture points the program folder and the event log at a temporary
 * directory and replaces the pause hook with one that only records the delays it was asked for.
 * Each test then checks what the user saw (run log, labels, messages, gauge), the event codes
 * written to the log and what was left in the folder. ScopedResourceTable swaps in damaged or
 * missing resources for the life of a test.
 */
#include "RunSupport.h"

#include "environment/KvSetting.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "run/SiblingReplacement.h"
#include "support/Programs.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <vector>

using environment::kvSetting;
using run_testing::withoutTimes;

namespace {

namespace fs = std::filesystem;

// Message prefix for the (0, 7) arguments most tests pass; the (3, 12) test expects "Error
// 3.12_102", so the two numbers form the prefix.
const std::string E = "Error 0.7";

// compressBound gives the worst-case packed size; the buffer is shrunk to what compress2 actually
// wrote.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    packed.resize(size);
    return packed;
}

// Throws rather than returning empty bytes, so a missing resource fails the test instead of being
// read as a damaged one.
std::vector<unsigned char> builtIn(const char* name) {
    const auto bytes = platform::findResource(name, "EXE");
    if (!bytes) {
        throw std::runtime_error(std::string("no built-in resource ") + name);
    }
    return {bytes->begin(), bytes->end()};
}

// What a program run without arguments wrote.
std::string outputOf(const std::string& program) {
    // Both streams are joined because the name and version checked later may appear on either; a
    // nonzero status adds "<failed>" so a crash cannot pass.
    const testing_support::ProgramResult result = testing_support::runProgram(program, {});
    const std::string output = result.out + result.err;
    return result.status == 0 ? output : output + "<failed>";
}

class SiblingReplacementTest : public ::testing::Test {
protected:
    // Resetting program state first keeps a previous test's settings, log or stop flag from
    // leaking in.
    void SetUp() override {
        testing_support::resetProgramState();
        folder = dir.path() + "Program/";
        ASSERT_TRUE(platform::createDirectories(folder));
        kvSetting.KVDir.PFVeskKalver8 = folder;
        kvSetting.KVFile.FileRegister = dir.path() + "Register.log";
        // Recording the pauses lets tests assert their count and length without waiting for them.
        hooks.pause = [this](int milliseconds) { pauses.push_back(milliseconds); };
    }
    void TearDown() override { testing_support::resetProgramState(); }

    // The codes of the event log in the order written.
    std::vector<int> eventCodes() const {
        std::string text;
        platform::readWholeFile(kvSetting.KVFile.FileRegister, text);
        // Each event is found as ": *" followed by digits; a line holding ": *410" yields 410.
        static const std::regex code(R"(: \*(\d+))");
        std::vector<int> codes;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it) {
            codes.push_back(std::stoi((*it)[1]));
        }
        return codes;
    }

    // The names in the program folder, sorted.
    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted because directory_iterator gives no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    void writeOld(const std::string& name) const { platform::replaceFileContents(folder + name, "old"); }

    testing_support::TempDir dir;
    testing_support::ScriptedUserInterface ui;
    std::string folder;
    run::RunHooks hooks;
    std::vector<int> pauses;
};

TEST_F(SiblingReplacementTest, BuiltInResourcesAreZlibStreams) {
    for (const char* name : {"MORFA", "KV8H"}) {
        const auto bytes = builtIn(name);
        ASSERT_GE(bytes.size(), 2u) << name;
        // RFC 1950: deflate method, and the header taken as a number is a multiple of 31.
        EXPECT_EQ(bytes[0] & 0x0f, 8) << name;
        // For example, header bytes 0x78 0x9C give 120 × 256 + 156 = 30876 = 31 × 996.
        EXPECT_EQ((bytes[0] * 256 + bytes[1]) % 31, 0) << name;
    }
    // Lookup is by name and type together: the right name with the wrong type finds nothing, as
    // does an unknown name.
    EXPECT_FALSE(platform::findResource("MORFA", "ICON"));
    EXPECT_FALSE(platform::findResource("OTHER", "EXE"));
}

TEST_F(SiblingReplacementTest, WritesBothProgramsRunnableOverTheOldOnes) {
    writeOld("morfa_8.exe");
    writeOld("kv8_h.exe");

    // false means nothing failed; the failing cases below expect true.
    EXPECT_FALSE(run::replaceSiblingExecutables(0, 7, hooks));

    EXPECT_EQ(withoutTimes(ui.runLog), (std::vector<std::string>{"morfa_8.exe - переписан", "kv8_h.exe - переписан"}));
    EXPECT_EQ(ui.labels, (std::vector<std::string>{" Удаление: morfa_8.exe", " Удаление: kv8_h.exe",
                                                   " Установка morfa_8.exe", " Установка kv8_h.exe"}));
    EXPECT_TRUE(ui.messages.empty());
    // The overall gauge ends at 3 in every case, whether or not anything was written.
    EXPECT_EQ(ui.overallGauge, 3);
    EXPECT_EQ(pauses, (std::vector<int>{50, 50, 50, 50, 50}));
    // 410/411 bracket the first program and 420/421 the second; each successful write adds 484.
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 484, 411, 420, 484, 421}));
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"kv8_h.exe", "morfa_8.exe"}));
    for (const std::string name : {"morfa_8.exe", "kv8_h.exe"}) {
        const auto perms = fs::status(folder + name).permissions();
        // Exactly 0755, so the new files can be run as the next lines do.
        EXPECT_EQ(perms & fs::perms::all, fs::perms(0755)) << name;
        const std::string output = outputOf(folder + name);
        EXPECT_NE(output.find(name), std::string::npos) << output;
        EXPECT_NE(output.find("8.0.7.24"), std::string::npos) << output;
        EXPECT_EQ(output.find("<failed>"), std::string::npos) << output;
    }
}

TEST_F(SiblingReplacementTest, BusyFirstProgramStopsTheReplacement) {
    // A folder under the program's name cannot be removed, as a running program cannot on Windows.
    ASSERT_TRUE(platform::createDirectories(folder + "morfa_8.exe"));
    writeOld("kv8_h.exe");

    EXPECT_TRUE(run::replaceSiblingExecutables(0, 7, hooks));

    // The first program being busy yields three messages, ending with the same _111 a damaged
    // payload gives.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{E + "_101", E + "_102", E + "_111"}));
    EXPECT_EQ(withoutTimes(ui.runLog), (std::vector<std::string>{"morfa_8.exe занят"}));
    EXPECT_EQ(ui.overallGauge, 3);
    // No 420 follows 411 here, yet 421 is still written, so the second program's step ends without
    // starting.
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 483, 411, 421}));
    // The old second program is gone and the new one was not written.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"morfa_8.exe"}));
    EXPECT_TRUE(platform::directoryExists(folder + "morfa_8.exe"));
}

TEST_F(SiblingReplacementTest, BusySecondProgramIsReportedAfterTheFirstIsWritten) {
    ASSERT_TRUE(platform::createDirectories(folder + "kv8_h.exe"));

    EXPECT_TRUE(run::replaceSiblingExecutables(3, 12, hooks));

    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Error 3.12_102"}));
    EXPECT_EQ(withoutTimes(ui.runLog), (std::vector<std::string>{"morfa_8.exe - переписан", "kv8_h.exe занят"}));
    EXPECT_EQ(ui.overallGauge, 3);
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 484, 411, 420, 483, 421}));
}

// A named change to the first program's packed bytes; the name also becomes the test's suffix.
struct Damage {
    const char* name;
    std::vector<unsigned char> (*apply)(std::vector<unsigned char>);
};

class DamagedPayload : public SiblingReplacementTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPayload, FailsTheFirstProgramWithoutLeavingAFile) {
    const auto damaged = GetParam().apply(builtIn("MORFA"));
    const auto kv8h = builtIn("KV8H");
    const platform::Resource table[] = {{"MORFA", "EXE", damaged}, {"KV8H", "EXE", kv8h}};
    platform::ScopedResourceTable swap(table);
    writeOld("morfa_8.exe");

    EXPECT_TRUE(run::replaceSiblingExecutables(0, 7, hooks));

    EXPECT_EQ(ui.messages, (std::vector<std::string>{E + "_111"}));
    EXPECT_TRUE(ui.runLog.empty());
    EXPECT_EQ(ui.overallGauge, 3);
    // After 412 there is no 420, so the intact second program is not written either and the folder
    // ends empty.
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 412, 411, 421}));
    EXPECT_TRUE(folderContents().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPayload,
    ::testing::Values(
        Damage{"EndsEarly",
               [](std::vector<unsigned char> bytes) {
                   // Half a stream makes inflation end before the data does.
                   bytes.resize(bytes.size() / 2);
                   return bytes;
               }},
        Damage{"WrongChecksum",
               [](std::vector<unsigned char> bytes) {
                   // The last byte belongs to the Adler-32 trailer of the zlib stream, so the data
                   // inflates but fails its check.
                   bytes.back() ^= 0xff;
                   return bytes;
               }},
        Damage{"NotZlib",
               [](std::vector<unsigned char> bytes) { return std::vector<unsigned char>(bytes.size(), 0x55); }},
        Damage{"Empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>{}; }},
        Damage{"BeyondTheSizeLimit",
               [](std::vector<unsigned char>) { return deflated(std::vector<unsigned char>(65u << 20)); }}),
    [](const ::testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

TEST_F(SiblingReplacementTest, DamagedSecondProgramIsLogged422) {
    const auto morfa = builtIn("MORFA");
    auto kv8h = builtIn("KV8H");
    // Corrupting the second program's trailer is logged as 422 with no message, and the first
    // program stays written.
    kv8h.resize(kv8h.size() - 1);
    const platform::Resource table[] = {{"MORFA", "EXE", morfa}, {"KV8H", "EXE", kv8h}};
    platform::ScopedResourceTable swap(table);

    EXPECT_TRUE(run::replaceSiblingExecutables(0, 7, hooks));

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(withoutTimes(ui.runLog), (std::vector<std::string>{"morfa_8.exe - переписан"}));
    EXPECT_EQ(ui.overallGauge, 3);
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 484, 411, 420, 422, 421}));
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"morfa_8.exe"}));
}

TEST_F(SiblingReplacementTest, UnwritableFolderFailsLikeDamagedData) {
    // A folder that does not exist makes the write fail with the same 412 and _111 as damaged
    // data.
    kvSetting.KVDir.PFVeskKalver8 = dir.path() + "Missing/";

    EXPECT_TRUE(run::replaceSiblingExecutables(0, 7, hooks));

    EXPECT_EQ(ui.messages, (std::vector<std::string>{E + "_111"}));
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 412, 411, 421}));
    EXPECT_EQ(ui.overallGauge, 3);
}

TEST_F(SiblingReplacementTest, UpToTheSizeLimitIsWritten) {
    // 64 << 20 = 67,108,864 bytes, which the file must match exactly.
    const auto packed = deflated(std::vector<unsigned char>(64u << 20));
    const platform::Resource table[] = {{"MORFA", "EXE", packed}};
    platform::ScopedResourceTable swap(table);

    // Returns 0 when written; true allows overwriting.
    EXPECT_EQ(run::fw_ExtractResource("MORFA", "EXE", "morfa_8.exe", true), 0);
    EXPECT_EQ(fs::file_size(folder + "morfa_8.exe"), 64u << 20);
}

TEST_F(SiblingReplacementTest, MissingResourceShowsNothingAndLeavesTheFlag) {
    const auto kv8h = builtIn("KV8H");
    const platform::Resource table[] = {{"KV8H", "EXE", kv8h}};
    platform::ScopedResourceTable swap(table);

    // A missing first resource is not a failure: only 482 is logged and the second program is
    // still written.
    EXPECT_FALSE(run::replaceSiblingExecutables(0, 7, hooks));

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(withoutTimes(ui.runLog), (std::vector<std::string>{"kv8_h.exe - переписан"}));
    EXPECT_EQ(ui.overallGauge, 3);
    EXPECT_EQ(eventCodes(), (std::vector<int>{410, 482, 411, 420, 484, 421}));

    // ExtractSibling never changes the failed flag for a missing resource, whether it starts false
    // or true, and adds no run-log line or message.
    for (const bool before : {false, true}) {
        bool failed = before;
        run::ExtractSibling("MORFA", "EXE", "morfa_8.exe", true, failed, hooks);
        EXPECT_EQ(failed, before);
    }
    EXPECT_EQ(withoutTimes(ui.runLog).size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(eventCodes().back(), 482);
}

TEST_F(SiblingReplacementTest, ExistingFileIsKeptWithoutOverwrite) {
    writeOld("morfa_8.exe");

    // Without overwrite an existing file is left as it was, and the call returns 4 after logging
    // 481.
    EXPECT_EQ(run::fw_ExtractResource("MORFA", "EXE", "morfa_8.exe", false), 4);

    EXPECT_EQ(eventCodes(), (std::vector<int>{481}));
    std::string contents;
    ASSERT_TRUE(platform::readWholeFile(folder + "morfa_8.exe", contents));
    EXPECT_EQ(contents, "old");

    // Without a file in the way the same call writes it.
    EXPECT_EQ(run::fw_ExtractResource("KV8H", "EXE", "kv8_h.exe", false), 0);
    EXPECT_EQ(eventCodes(), (std::vector<int>{481, 484}));
}

} // namespace
