/*
 * Checks the platform file procedures against UTF-8 Cyrillic paths and, on POSIX, the owner and
 * permission rules of copyFileCompletely. Each test works inside its own testing_support::TempDir
 * and builds paths by plain concatenation with platform::kSeparator. Results are checked both
 * through the platform layer and through std::filesystem, with platform::pathOf and
 * platform::textOf converting between the UTF-8 text and std::filesystem::path. The POSIX test
 * reads mode and owner bits through the statOf helper.
 */
#include "platform/FileSystem.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The suite's folders have Cyrillic names ("Версия"); every file procedure takes them in UTF-8.
TEST(FileNames, CyrillicFoldersAndFilesWorkThroughEveryFileProcedure) {
    testing_support::TempDir folder;
    // folder.path() is joined without a separator, so it must already end in one. info ends in a
    // separator too, so file names can be appended to it directly.
    const std::string info = folder.path() + "Версия" + platform::kSeparator + "800" + platform::kSeparator;
    const std::string log = info + "Журнал 2026.log";
    ASSERT_TRUE(platform::createDirectories(info));
    EXPECT_TRUE(platform::directoryExists(info));
    // Its result is not returned, so the fileExists assertion below is what shows the write
    // happened.
    platform::replaceFileContents(log, "первая строка\n");
    ASSERT_TRUE(platform::fileExists(log));

    // "ab" appends in binary mode, so the second line follows the first byte for byte.
    // readWholeFile must then return exactly both lines.
    std::FILE* appended = platform::openFile(log, "ab");
    ASSERT_NE(appended, nullptr);
    std::fputs("вторая\n", appended);
    std::fclose(appended);
    std::string text;
    ASSERT_TRUE(platform::readWholeFile(log, text));
    EXPECT_EQ(text, "первая строка\nвторая\n");
    // fileSize counts bytes, so it matches the size of the UTF-8 text, not its number of
    // characters.
    EXPECT_EQ(platform::fileSize(log), text.size());
    // The folder named here is never created, yet a free-space figure above zero is still
    // expected.
    EXPECT_GT(platform::freeSpace(info + "Новая папка"), 0u);

    const std::string copy = info + "Копия.fdb";
    ASSERT_TRUE(platform::copyFileCompletely(log, copy));
    // With false as the last argument, copying onto an absent target succeeds, while the same call
    // onto the existing copy below must fail.
    ASSERT_TRUE(platform::copyFile(log, info + "Ещё.fdb", false));
    EXPECT_FALSE(platform::copyFile(log, copy, false));
    // The names on disk are the Cyrillic ones, not their bytes taken in another code page.
    const auto onDisk = std::filesystem::path(platform::pathOf(folder.path())) / u8"Версия" / u8"800" / u8"Копия.fdb";
    EXPECT_TRUE(std::filesystem::is_regular_file(onDisk));
    // textOf must turn the std::filesystem path back into the same UTF-8 text, so pathOf and
    // textOf round trip.
    EXPECT_EQ(platform::textOf(onDisk), copy);

    // Clearing owner write makes the copy read-only; removeFileClearingAttributes must still
    // delete it.
    std::filesystem::permissions(platform::pathOf(copy), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_TRUE(platform::removeFileClearingAttributes(copy));
    EXPECT_FALSE(platform::fileExists(copy));
    // Removing a file that is already gone still counts as success.
    EXPECT_TRUE(platform::removeFileClearingAttributes(copy));
}

// The folder of the running program, where the validator and the siblings are looked for.
TEST(FileNames, TheExecutablePathNamesTheRunningTestProgram) {
    // The executable's file name must contain "tests", so this holds only for a test binary named
    // that way.
    const auto self = platform::pathOf(platform::executablePath());
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << platform::executablePath();
    EXPECT_NE(self.filename().string().find("tests"), std::string::npos) << platform::executablePath();
}

#ifndef _WIN32

// A failed ::stat is recorded as a test failure rather than aborting. The zeroed struct is then
// returned, so later comparisons fail visibly.
struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Gives source and target different modes so the test can see whose rights survive: an overwritten
// target keeps its own 0664 and owner, while a new file takes the source's 0600 and the effective
// user.
TEST(CopyFileCompletely, AFileReplacedKeepsItsOwnerAndRightsAndANewOneTakesTheSources) {
    testing_support::TempDir folder;
    const std::string source = folder.path() + "source.fdb";
    const std::string target = folder.path() + "target.fdb";
    const std::string fresh = folder.path() + "fresh.fdb";
    platform::replaceFileContents(source, "new contents");
    ASSERT_EQ(::chmod(source.c_str(), 0600), 0);
    platform::replaceFileContents(target, "old contents");
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    // A database server's own account, as a database file under a server has it.
    const passwd* nobody = ::getpwnam("nobody");
    // Only root may chown to another account, so without root or a "nobody" entry the owner checks
    // are skipped and only the modes are compared.
    const bool giveAway = ::geteuid() == 0 && nobody != nullptr;
    if (giveAway) {
        ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    ASSERT_TRUE(platform::copyFileCompletely(source, target));
    ASSERT_TRUE(platform::copyFileCompletely(source, fresh));

    std::string contents;
    ASSERT_TRUE(platform::readWholeFile(target, contents));
    EXPECT_EQ(contents, "new contents");
    const struct stat replaced = statOf(target);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(replaced.st_mode & 07777, 0664u);
    if (giveAway) {
        EXPECT_EQ(replaced.st_uid, nobody->pw_uid);
        EXPECT_EQ(replaced.st_gid, nobody->pw_gid);
    }
    EXPECT_EQ(statOf(fresh).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(fresh).st_uid, ::geteuid());
    // The copy must leave no ".part" file behind once it finishes.
    EXPECT_FALSE(platform::fileExists(target + ".part"));
}

#endif

} // namespace
