#include "platform/FileSystem.h"
#include "platform/Guid.h"
#include "platform/ProgramVersion.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>

namespace {

// Every executable carries the program's version in its version resource, which the program reads back.
TEST(ModuleResources, TheVersionComesFromTheVersionResource) {
    const std::array<int, 4> expected{ZURUZOD_VERSION_MAJOR, ZURUZOD_VERSION_MINOR, ZURUZOD_VERSION_PATCH,
                                      ZURUZOD_VERSION_TWEAK};
    EXPECT_EQ(platform::programVersion(), expected);
    EXPECT_EQ(platform::fileVersion(platform::executablePath()), expected);
    // The child helper is built without one: all four stay 0.
    const auto helper = platform::pathOf(platform::executablePath()).parent_path() / "child-helper.exe";
    EXPECT_EQ(platform::fileVersion(platform::textOf(helper)), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(platform::fileVersion(platform::textOf(helper) + ".missing"), (std::array<int, 4>{0, 0, 0, 0}));
}

// The two sibling programs travel as resources "MORFA" and "KV8H" of type "EXE", each a zlib stream.
TEST(ModuleResources, TheSiblingProgramsAreZlibStreamsAmongTheResources) {
    for (const char* name : {"MORFA", "KV8H"}) {
        SCOPED_TRACE(name);
        const auto bytes = platform::findResource(name, "EXE");
        ASSERT_TRUE(bytes);
        ASSERT_GT(bytes->size(), 2u);
        // The zlib header: deflate with a 32 KiB window, its check bits right.
        EXPECT_EQ((*bytes)[0], 0x78);
        EXPECT_EQ(((*bytes)[0] * 256 + (*bytes)[1]) % 31, 0);
    }
    EXPECT_FALSE(platform::findResource("MORFA", "RCDATA"));
    EXPECT_FALSE(platform::findResource("NONE", "EXE"));
}

TEST(ModuleResources, GuidsAre32UpperCaseHexadecimalDigitsAndNew) {
    const std::string first = platform::newGuidDigits();
    const std::string second = platform::newGuidDigits();
    ASSERT_EQ(first.size(), 32u);
    for (const char c : first) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << first;
    }
    EXPECT_NE(first, second);
}

} // namespace
