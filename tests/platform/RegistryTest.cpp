/*
 * Tests platform::RegistryStore, which reads and writes string and integer values under
 * backslash-separated key paths. On Windows the store is the registry, and the suite's keys are
 * cleared around each test. Elsewhere it is a text file with a "[key]" line per key followed by
 * "name=value" lines, and the tests also compare its exact bytes. RegistryStoreTest binds a store
 * to the current user, or to a file in its temp dir, and seeds it through
 * testing_support::writeRegistryText. RegistryLocationTest checks how fileOf picks the file from
 * HOME and the XDG variables, restoring the environment afterwards.
 */
#include "platform/Registry.h"
#include "platform/FileSystem.h"
#include "support/RegistryText.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using platform::RegistryStore;

// The same key spelled with and without the trailing backslash. The tests require both spellings
// to reach one key.
const std::string kInstall = "SOFTWARE\\Vesk\\Калвер\\8.00\\";
const std::string kInstallNoSlash = "SOFTWARE\\Vesk\\Калвер\\8.00";
const std::string kTrellan = "SOFTWARE\\Vesk\\trellan\\";

#ifndef _WIN32
// A failed read is recorded as a failure and yields empty text, so the comparison that follows
// fails too.
std::string contentsOf(const std::string& file) {
    std::string text;
    EXPECT_TRUE(platform::readWholeFile(file, text)) << file;
    return text;
}
#endif

// The store of the current user: on Windows the registry itself (Wine's under test), elsewhere a file
// of the test's own. What the text file must look like is checked where there is one.
class RegistryStoreTest : public ::testing::Test {
protected:
#ifdef _WIN32
    // Keys are cleared both before and after each test, so leftovers from an interrupted run
    // cannot leak into the next test.
    void SetUp() override {
        testing_support::clearSuiteKeys(platform::RegistryRoot::CurrentUser);
    }
    void TearDown() override {
        testing_support::clearSuiteKeys(platform::RegistryRoot::CurrentUser);
    }
    RegistryStore store() const {
        return RegistryStore(platform::RegistryRoot::CurrentUser);
    }
#else
    // Bound only to a path. The file and its folder need not exist until the first write.
    RegistryStore store() const {
        return RegistryStore(file());
    }
#endif
    std::string file() const {
        // The "Vesk/" folder under the temp dir does not exist at first, so the first write has to
        // create it.
        return dir.path() + "Vesk/registry.ini";
    }
    void writeFile(const std::string& text) const {
        // Seeds the store with text in the file format. Tests that use it without a platform guard
        // also run on Windows, where this text fills the registry.
        testing_support::writeRegistryText(platform::RegistryRoot::CurrentUser, file(), text);
    }

    testing_support::TempDir dir;
};

TEST_F(RegistryStoreTest, StringsAndIntegersUnderCyrillicKeys) {
    const auto s = store();
    // Cyrillic value names, a Cyrillic path in a value and a negative integer must all read back
    // unchanged.
    s.writeString(kInstall, "DirBase", "/srv/Калвер/Данные/");
    s.writeInteger(kInstall, "ServicePack", 7);
    s.writeInteger(kInstall, "Баланс", -42);

    EXPECT_EQ(s.readString(kInstall, "DirBase"), "/srv/Калвер/Данные/");
    EXPECT_EQ(s.readInteger(kInstall, "ServicePack"), 7);
    EXPECT_EQ(s.readInteger(kInstall, "Баланс"), -42);
#ifdef _WIN32
    // An integer is a DWORD, which is no string.
    EXPECT_FALSE(s.readString(kInstall, "ServicePack"));
#else
    // An integer reads back as its decimal text too, as a string value would.
    EXPECT_EQ(s.readString(kInstall, "ServicePack"), "7");
#endif
}

// The installer writes key paths with a trailing backslash; readers may leave it off.
TEST_F(RegistryStoreTest, KeyPathWithAndWithoutTrailingBackslashNameOneKey) {
    struct Case {
        std::string written;
        std::string read;
    };
    // Every combination of the two spellings for writing and reading.
    const Case cases[] = {
        {kInstall, kInstall},
        {kInstall, kInstallNoSlash},
        {kInstallNoSlash, kInstall},
        {kInstallNoSlash, kInstallNoSlash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written + " -> " + c.read);
#ifdef _WIN32
        testing_support::clearSuiteKeys(platform::RegistryRoot::CurrentUser);
        const RegistryStore s = store();
#else
        testing_support::TempDir own;
        // A fresh folder each iteration, so each case starts from a missing file and the
        // exact-text check sees only that case's write.
        const RegistryStore s(own.path() + "registry.ini");
#endif
        s.writeString(c.written, "DirProgram", "/opt/kv/");
        EXPECT_TRUE(s.keyExists(c.read));
        EXPECT_EQ(s.readString(c.read, "DirProgram"), "/opt/kv/");
#ifndef _WIN32
        std::string text;
        ASSERT_TRUE(platform::readWholeFile(s.file(), text));
        // Whichever spelling was written, the file stores the key header without its trailing
        // backslash.
        EXPECT_EQ(text, "[" + kInstallNoSlash + "]\nDirProgram=/opt/kv/\n");
#endif
    }
}

TEST_F(RegistryStoreTest, SecondWriteThroughOtherSpellingUpdatesTheSameKey) {
    const auto s = store();
    s.writeInteger(kInstall, "Build", 1);
    // The second spelling must update the existing key, leaving one header and one Build line
    // rather than a duplicate.
    s.writeInteger(kInstallNoSlash, "Build", 2);
    EXPECT_EQ(s.readInteger(kInstall, "Build"), 2);
#ifndef _WIN32
    EXPECT_EQ(contentsOf(file()), "[" + kInstallNoSlash + "]\nBuild=2\n");
#endif
}

// The Windows registry ignores the case of key and value names, Cyrillic included.
TEST_F(RegistryStoreTest, NamesCompareWithoutCase) {
    writeFile("[SOFTWARE\\Vesk\\Калвер\\8.00]\nDirBase=/data/\n");
    const auto s = store();
    // Upper-case Cyrillic letters must match the lower-case ones held in the file, for both the
    // key path and the value name.
    EXPECT_EQ(s.readString("software\\vesk\\КАЛВЕР\\8.00\\", "DIRBASE"), "/data/");
    EXPECT_EQ(s.readString("SOFTWARE\\VESK\\калвер\\8.00", "dirbase"), "/data/");
    // An extra letter in one path component makes it a different key, so the read reports missing.
    EXPECT_FALSE(s.readString("SOFTWARE\\Vesk\\Калверт\\8.00", "DirBase"));

    // Writing through a differently cased spelling changes only the value. The file keeps the key
    // and name spelled as first written.
    s.writeString("SOFTWARE\\VESK\\КАЛВЕР\\8.00\\", "DIRBASE", "/other/");
    EXPECT_EQ(s.readString(kInstall, "DirBase"), "/other/");
#ifndef _WIN32
    EXPECT_EQ(contentsOf(file()), "[SOFTWARE\\Vesk\\Калвер\\8.00]\nDirBase=/other/\n");
#endif
}

TEST_F(RegistryStoreTest, MissingFileKeyOrValueReadsAsMissing) {
    // With no file yet, every read reports missing rather than failing.
    const auto s = store();
    EXPECT_FALSE(s.keyExists(kInstall));
    EXPECT_FALSE(s.readString(kInstall, "DirBase"));
    EXPECT_FALSE(s.readInteger(kInstall, "Build"));

    // The file holds two keys, so the reads below check that lookups stay inside the right key.
    writeFile("[SOFTWARE\\Vesk\\trellan]\nBasePath800=/base/\n\n[SOFTWARE\\Vesk\\Калвер\\8.00]\nBuild=24\n");
    EXPECT_FALSE(s.keyExists("SOFTWARE\\Vesk\\Калвер\\7.00\\"));
    EXPECT_FALSE(s.readString("SOFTWARE\\Vesk\\Калвер\\7.00\\", "Build"));
    EXPECT_FALSE(s.readString(kInstall, "ServicePack"));
    // A value of another key is not found under this one.
    EXPECT_FALSE(s.readString(kInstall, "BasePath800"));
    EXPECT_EQ(s.readInteger(kInstall, "Build"), 24);
}

TEST_F(RegistryStoreTest, EmptyValueIsPresentAndNotAnInteger) {
    // "typeInstall=" is an empty but present value, "twelve" is not a number, and " 24 " keeps its
    // blanks as a string.
    writeFile("[" + kInstallNoSlash + "]\ntypeInstall=\nNumberFirm=twelve\nBuild= 24 \n");
    const auto s = store();
    EXPECT_EQ(s.readString(kInstall, "typeInstall"), "");
    EXPECT_FALSE(s.readInteger(kInstall, "typeInstall"));
    EXPECT_FALSE(s.readInteger(kInstall, "NumberFirm"));
    EXPECT_EQ(s.readString(kInstall, "Build"), " 24 ");
    // An integer read tolerates the blanks around " 24 " and yields 24, even though the string
    // read keeps them.
    EXPECT_EQ(s.readInteger(kInstall, "Build"), 24);
}

#ifndef _WIN32
TEST_F(RegistryStoreTest, HandEditedFileWithBomCrLfCommentsAndBlanksIsRead) {
    // Mixes the leading bytes the test calls a BOM, CRLF line ends, ";" and "#" comment lines,
    // blank lines, an indented header with a trailing backslash, and spaces around "=".
    writeFile("\xEF\xBB\xBF; written by hand\r\n\r\n  [SOFTWARE\\Vesk\\Калвер\\8.00\\]  \r\n# the data root\r\n"
              "DirBase = /data/with spaces \r\n");
    const auto s = store();
    EXPECT_TRUE(s.keyExists(kInstall));
    // The name is trimmed; the value keeps its blanks but not the line's CR.
    EXPECT_EQ(s.readString(kInstall, "DirBase"), " /data/with spaces ");
}

// An empty store is a valid one; the installation builder writes such a user store.
TEST_F(RegistryStoreTest, EmptyFileHoldsNoKeysAndAcceptsWrites) {
    // A zero-byte file, not a missing one.
    writeFile("");
    const auto s = store();
    EXPECT_FALSE(s.keyExists(kTrellan));
    s.writeString(kTrellan, "BasePath800", "/base");
    // The first write into an empty file gives just a header and its value, with no leading blank
    // line.
    EXPECT_EQ(contentsOf(file()), "[SOFTWARE\\Vesk\\trellan]\nBasePath800=/base\n");
}

TEST_F(RegistryStoreTest, CorruptFileReadsAsMissingAndRefusesWrites) {
    // Each text is malformed in one way. Reads must report missing, writes must throw
    // std::runtime_error, and the file must keep its exact bytes.
    const std::string cases[] = {
        "DirBase=/data/\n",                                 // a value before any key
        "[SOFTWARE\\Vesk\\Калвер\\8.00\nDirBase=/data/\n",  // a key without its closing bracket
        "[SOFTWARE\\Vesk\\Калвер\\8.00]\nDirBase /data/\n", // a line without "="
        "[SOFTWARE\\Vesk\\Калвер\\8.00]\n=/data/\n",        // a value without a name
        "[]\nDirBase=/data/\n",                             // a key without a name
        "[\\]\nDirBase=/data/\n",                           // a key that is only its backslash
        std::string("\x00\x01\xFF\xFE garbage", 12),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        writeFile(text);
        const auto s = store();
        EXPECT_FALSE(s.keyExists(kInstall));
        EXPECT_FALSE(s.readString(kInstall, "DirBase"));
        EXPECT_FALSE(s.readInteger(kInstall, "DirBase"));
        EXPECT_THROW(s.writeString(kInstall, "DirBase", "/new/"), std::runtime_error);
        EXPECT_THROW(s.writeInteger(kInstall, "Build", 1), std::runtime_error);
        EXPECT_EQ(contentsOf(file()), text);
    }
}

#endif

TEST_F(RegistryStoreTest, WritingKeepsTheOtherValuesAndKeys) {
    // Three keys separated by blank lines, so the expected text below shows where an update lands
    // and where a new key goes.
    writeFile("[SOFTWARE\\Vesk\\trellan]\nBasePath800=/base/\n\n"
              "[SOFTWARE\\Vesk\\Калвер\\8.00]\nServicePack=3\nBuild=10\n\n"
              "[SOFTWARE\\Vesk\\Калвер\\7.00]\nDirBase=/old/\n");
    const auto s = store();
    // ServicePack is replaced in place, and "Ревизия" is added as the last line of its key.
    s.writeInteger(kInstall, "ServicePack", 7);
    s.writeInteger(kInstall, "Ревизия", 2);
    // The "Pack" subkey is a key of its own: it is appended after a blank line at the end of the
    // file, not nested under 8.00.
    s.writeString("SOFTWARE\\Vesk\\Калвер\\8.00\\Pack\\", "Name", "8.00.07");

    EXPECT_EQ(s.readString(kTrellan, "BasePath800"), "/base/");
    EXPECT_EQ(s.readInteger(kInstall, "ServicePack"), 7);
    EXPECT_EQ(s.readInteger(kInstall, "Build"), 10);
    EXPECT_EQ(s.readInteger(kInstall, "Ревизия"), 2);
    EXPECT_EQ(s.readString("SOFTWARE\\Vesk\\Калвер\\7.00", "DirBase"), "/old/");
    EXPECT_EQ(s.readString("SOFTWARE\\Vesk\\Калвер\\8.00\\Pack", "Name"), "8.00.07");
#ifndef _WIN32
    EXPECT_EQ(contentsOf(file()), "[SOFTWARE\\Vesk\\trellan]\nBasePath800=/base/\n\n"
                                  "[SOFTWARE\\Vesk\\Калвер\\8.00]\nServicePack=7\nBuild=10\nРевизия=2\n\n"
                                  "[SOFTWARE\\Vesk\\Калвер\\7.00]\nDirBase=/old/\n\n"
                                  "[SOFTWARE\\Vesk\\Калвер\\8.00\\Pack]\nName=8.00.07\n");
#endif
}

TEST_F(RegistryStoreTest, FirstWriteCreatesFolderFileAndKey) {
    const auto s = store();
    // No file or folder exists yet, so this write creates both along with the key.
    s.writeInteger(kInstall, "ServicePack", 7);
    s.writeInteger(kInstall, "Build", 24);
    EXPECT_TRUE(s.keyExists(kInstall));
    EXPECT_EQ(s.readInteger(kInstall, "Build"), 24);
#ifndef _WIN32
    EXPECT_EQ(contentsOf(file()), "[SOFTWARE\\Vesk\\Калвер\\8.00]\nServicePack=7\nBuild=24\n");
#endif
}

#ifndef _WIN32
// What the text form cannot hold is refused: stored, it would break every other value of the file.
TEST_F(RegistryStoreTest, UnstorableNamesAndValuesAreRefusedWithoutDamage) {
    struct Case {
        std::string key;
        std::string name;
        std::string value;
    };
    // Each name or key here would not survive the text format. Cases: empty, containing "=", a
    // line break, a bracketed header, a comment start, a leading blank, a multi-line value, a
    // value ending in the CR that reading strips, a key that is only a backslash, an empty key,
    // and a key with brackets.
    const Case cases[] = {
        {kInstall, "", "default"},
        {kInstall, "A=B", "1"},
        {kInstall, "Line\nBreak", "1"},
        {kInstall, "[Fake]", "1"},
        {kInstall, ";Comment", "1"},
        {kInstall, " Padded", "1"},
        {kInstall, "Memo", "first\nsecond"},
        {kInstall, "Memo", "ends with CR\r"},
        {"\\", "Name", "1"},
        {"", "Name", "1"},
        {"SOFTWARE\\[x]", "Name", "1"},
    };
    // Every case starts from this text, and the refused write must leave it byte for byte.
    const std::string before = "[" + kInstallNoSlash + "]\nBuild=24\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " | " + c.name + " | " + c.value);
        writeFile(before);
        EXPECT_THROW(store().writeString(c.key, c.name, c.value), std::runtime_error);
        EXPECT_EQ(contentsOf(file()), before);
    }
}

#endif

TEST_F(RegistryStoreTest, ValuesWithSpecialCharactersRoundTrip) {
    // These look like file syntax but are values: "=" after the first one, brackets, a leading
    // ";", padding, empty text and a trailing backslash must all round trip.
    const std::string values[] = {"a=b=c", "[not a key]", "; not a comment", "  padded  ", "", "C:\\Vesk\\"};
    const auto s = store();
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        s.writeString(kInstall, "Value", value);
        EXPECT_EQ(s.readString(kInstall, "Value"), value);
    }
}

#ifdef _WIN32
// The 7.00 installer was a 32-bit program: its keys are read under WOW6432Node, as written, from the
// native view of this 64-bit program.
TEST(WindowsRegistry, The700KeysAreReadUnderWow6432NodeOfTheMachine) {
    // The machine store is seeded at this WOW6432Node path and read from it, while the plain path
    // without WOW6432Node must be missing.
    const std::string key700 = "SOFTWARE\\WOW6432Node\\Vesk\\Калвер\\7.00\\";
    testing_support::writeRegistryText(platform::RegistryRoot::LocalMachine, "",
                                       "[SOFTWARE\\WOW6432Node\\Vesk\\Калвер\\7.00]\nDirBase=C:\\Vesk\\\n");
    const auto machine = RegistryStore::open(platform::RegistryRoot::LocalMachine);
    EXPECT_TRUE(machine.keyExists(key700));
    EXPECT_EQ(machine.readString(key700, "DirBase"), "C:\\Vesk\\");
    EXPECT_FALSE(machine.keyExists("SOFTWARE\\Vesk\\Калвер\\7.00\\"));
    // The machine's store is not the user's.
    EXPECT_FALSE(RegistryStore::open(platform::RegistryRoot::CurrentUser).keyExists(key700));
    testing_support::clearSuiteKeys(platform::RegistryRoot::LocalMachine);
    // placeOf gives the root's registry name on Windows.
    EXPECT_EQ(RegistryStore::placeOf(platform::RegistryRoot::LocalMachine), "HKEY_LOCAL_MACHINE");
}
#else
// The tests change HOME and the XDG variables. SetUp saves HOME, or notes that it was unset, so
// TearDown can restore it exactly. The two XDG variables are simply unset afterwards.
class RegistryLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        m_home = home ? std::optional<std::string>(home) : std::nullopt;
    }
    void TearDown() override {
        if (m_home) {
            setenv("HOME", m_home->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        unsetenv("XDG_CONFIG_DIRS");
        unsetenv("XDG_CONFIG_HOME");
    }

private:
    std::optional<std::string> m_home;
};

TEST_F(RegistryLocationTest, StoresFollowTheXdgVariables) {
    setenv("XDG_CONFIG_DIRS", "/first/machine:/second/machine", 1);
    setenv("XDG_CONFIG_HOME", "/home/user/cfg", 1);
    // The first entry of XDG_CONFIG_DIRS gives the machine file and XDG_CONFIG_HOME gives the user
    // file. open(CurrentUser).file() must agree with fileOf.
    EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::LocalMachine), "/first/machine/Vesk/registry.ini");
    EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::CurrentUser), "/home/user/cfg/Vesk/registry.ini");
    EXPECT_EQ(RegistryStore::open(platform::RegistryRoot::CurrentUser).file(), "/home/user/cfg/Vesk/registry.ini");
}

// Empty and relative entries are skipped, as the XDG rules say; else the store would
// depend on the folder the program was started in.
TEST_F(RegistryLocationTest, RelativeOrEmptyEntriesAreSkipped) {
    struct Case {
        std::string dirs;
        std::string machine;
    };
    // For example, ":/second" skips the empty first entry and yields /second. "/second/" gives
    // "/second/Vesk" without a doubled separator. Lists with no absolute entry fall back to
    // /etc/xdg.
    const Case cases[] = {
        {":/second", "/second/Vesk/registry.ini"},  {"relative:/second/:/third", "/second/Vesk/registry.ini"},
        {"relative", "/etc/xdg/Vesk/registry.ini"}, {":::", "/etc/xdg/Vesk/registry.ini"},
        {"/only", "/only/Vesk/registry.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs);
        setenv("XDG_CONFIG_DIRS", c.dirs.c_str(), 1);
        EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::LocalMachine), c.machine);
    }
    setenv("HOME", "/home/tester", 1);
    // A relative XDG_CONFIG_HOME is ignored as well, so the user file goes under HOME's .config.
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::CurrentUser), "/home/tester/.config/Vesk/registry.ini");
}

TEST_F(RegistryLocationTest, UnsetVariablesFallBackToTheXdgDefaults) {
    unsetenv("XDG_CONFIG_DIRS");
    // An empty XDG_CONFIG_HOME is treated like an unset one.
    setenv("XDG_CONFIG_HOME", "", 1);
    const char* home = std::getenv("HOME");
    // The expected home falls back to "/root" when HOME is unset or empty.
    const std::string expectedHome = home && *home ? home : "/root";
    EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::LocalMachine), "/etc/xdg/Vesk/registry.ini");
    EXPECT_EQ(RegistryStore::fileOf(platform::RegistryRoot::CurrentUser),
              platform::withSeparator(expectedHome) + ".config/Vesk/registry.ini");
}

#endif

} // namespace
