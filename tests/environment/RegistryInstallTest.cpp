/*
 * Tests for reading installation settings from the machine store with read_RegistryInstall and for
 * the rule in acceptedInstallType. They also cover read_TrellanValue reads from the user store and
 * integer writes with fw_Write_RegistryInteger. Each FolderInstallation writes its own stores, and
 * tests rewrite them to set up each case before checking the global kvSetting and NumberFirm. On
 * Windows the stores are the registry itself, so the checks of what was written split on _WIN32.
 */
#include "FolderInstallation.h"

#include "environment/FileProcedures.h"
#include "environment/KvSetting.h"
#include "environment/RegistryInstall.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using environment::kvSetting;
using environment_tests::contentsOf;
using environment_tests::FolderInstallation;
using environment_tests::kInstallSection;
using environment_tests::kTrellanSection;

#ifdef _WIN32
// The install section's key with a trailing backslash, so that a subkey such as "Packs" can be
// appended.
const std::string kInstallKey = "SOFTWARE\\Vesk\\Калвер\\8.00\\";
#endif

// The program itself always asks for "h".
TEST(RegistryInstall, StoredInstallationTypeAgainstTheProgramRequest) {
    struct Case {
        std::string stored;
        bool accepted;
        std::string result;
    };
    // Worked case: stored "dfhs" is accepted and narrowed to "h"; stored "hd" or "" is refused,
    // and typeInstall is left empty.
    const Case cases[] = {
        {"h", true, "h"}, {"d", true, "d"}, {"dfhs", true, "h"}, {"hd", false, ""}, {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        // A fresh installation for each case writes the stored type into its machine store.
        FolderInstallation installation(c.stored);
        EXPECT_EQ(environment::read_RegistryInstall("h"), c.accepted);
        EXPECT_EQ(kvSetting.typeInstall, c.result);
    }
}

TEST(RegistryInstall, AcceptedTypeForOtherRequests) {
    struct Case {
        std::string stored;
        std::string requested;
        std::string accepted; // empty: refused
    };
    // Examples: "dfhs" with an empty request gives "h", with "s" gives "s". Stored "d" is accepted
    // for "" or "d". Matching is case-sensitive ("D" is refused), and "dfh" is refused even for
    // "d".
    const Case cases[] = {
        {"dfhs", "", "h"}, {"dfhs", "d", "d"}, {"dfhs", "s", "s"}, {"d", "", "d"},   {"d", "d", "d"},
        {"h", "d", ""},    {"d", "s", ""},     {"hd", "d", ""},    {"hd", "hd", ""}, {"", "d", ""},
        {"", "", ""},      {"D", "d", ""},     {"dfh", "d", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\", requested \"" + c.requested + "\"");
        EXPECT_EQ(environment::acceptedInstallType(c.stored, c.requested), c.accepted);
    }
}

TEST(RegistryInstall, MissingKeyOrValueIsRefusedAndChangesNothing) {
    FolderInstallation installation;
    const std::string program = "DirProgram=" + installation.layout.programDir + "\n";
    const std::string base = "DirBase=" + installation.layout.dataRoot + "\n";
    const std::string type = "typeInstall=h\n";
    // Each store lacks one thing the read needs: everything, the right version's section,
    // DirProgram, DirBase, typeInstall, or a well-formed typeInstall line.
    const std::string stores[] = {
        "",
        "[SOFTWARE\\Vesk\\Калвер\\7.00]\n" + program + base + type,
        kInstallSection + base + type,
        kInstallSection + program + type,
        kInstallSection + program + base,
        kInstallSection + program + base + "typeInstall " + "h\n", // corrupt: reads as no store at all
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store);
        installation.writeMachineStore(store);
        // After a refusal the type, the data folder and the log file's name all read empty.
        EXPECT_FALSE(environment::read_RegistryInstall("h"));
        EXPECT_EQ(kvSetting.typeInstall, "");
        EXPECT_EQ(kvSetting.KVDir.Vesk, "");
        EXPECT_EQ(kvSetting.KVFile.FileRegister, "");
    }
}

TEST(RegistryInstall, FoldersAreFormedWithTrailingSeparators) {
    FolderInstallation installation;
    const std::string root = installation.layout.root;
    // Folders are stored here without a trailing separator, so the read has to add one.
    installation.writeMachineStore(kInstallSection + "DirProgram=" + root + "Program\nDirBase=" + root +
                                   "Data\ntypeInstall=h\n");
    // The log file's year comes from DateStart.Year, not the clock: 2026 gives "Register
    // 2026.log".
    kvSetting.DateStart.Year = 2026;

    ASSERT_TRUE(environment::read_RegistryInstall("h"));
    const auto& dir = kvSetting.KVDir;
    // The platform's separator: a backslash on Windows, as the suite writes its folders.
    const std::string s(1, platform::kSeparator);
    EXPECT_EQ(dir.PFVeskKalver8, root + "Program" + s);
    EXPECT_EQ(dir.Vesk, root + "Data" + s);
    EXPECT_EQ(dir.VeskKalver8, root + "Data" + s + "Kalver800" + s);
    EXPECT_EQ(dir.VeskVersion8, root + "Data" + s + "Версия" + s + "800" + s);
    EXPECT_EQ(dir.VeskVersionInfo, root + "Data" + s + "Версия" + s + "800" + s + "Info" + s);
    EXPECT_EQ(kvSetting.KVFile.FileRegister,
              root + "Data" + s + "Версия" + s + "800" + s + "Info" + s + "Register 2026.log");
    // The databases' folder is formed later, by read_DataBaseFiles.
    EXPECT_EQ(dir.dirKalver, "");
}

TEST(RegistryInstall, FoldersStoredWithSeparatorKeepASingleOne) {
    FolderInstallation installation;
    // 1999 gives "Register 1999.log", which shows again that the year comes from DateStart and not
    // from the clock.
    kvSetting.DateStart.Year = 1999;
    ASSERT_TRUE(environment::read_RegistryInstall("h"));
    // The layout's paths already end in a separator, and the result matches them exactly, with no
    // doubled separator.
    EXPECT_EQ(kvSetting.KVDir.PFVeskKalver8, installation.layout.programDir);
    EXPECT_EQ(kvSetting.KVDir.Vesk, installation.layout.dataRoot);
    EXPECT_EQ(kvSetting.KVDir.VeskKalver8, installation.layout.kalver800);
    EXPECT_EQ(kvSetting.KVDir.VeskVersionInfo, installation.layout.infoDir);
    EXPECT_EQ(kvSetting.KVFile.FileRegister, installation.layout.infoDir + "Register 1999.log");
}

// Empty folder values are accepted here; control_Install refuses them as folders that do not exist.
TEST(RegistryInstall, EmptyFolderValuesStayEmpty) {
    FolderInstallation installation;
    installation.writeMachineStore(kInstallSection + "DirProgram=\nDirBase=\ntypeInstall=h\n");
    ASSERT_TRUE(environment::read_RegistryInstall("h"));
    EXPECT_EQ(kvSetting.KVDir.PFVeskKalver8, "");
    EXPECT_EQ(kvSetting.KVDir.Vesk, "");
}

TEST(RegistryInstall, InstallationNumberIsRead) {
    struct Case {
        std::string line;
        int numberFirm;
    };
    // NumberFirm reads as 0 when it is absent or not a number.
    const Case cases[] = {{"NumberFirm=12\n", 12}, {"NumberFirm=0\n", 0}, {"", 0}, {"NumberFirm=x\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FolderInstallation installation;
        installation.writeMachineStore(kInstallSection + "DirProgram=/p/\nDirBase=/d/\ntypeInstall=h\n" + c.line);
        // Set to 99 first, so a read that left it untouched would fail the check below.
        environment::NumberFirm = 99;
        ASSERT_TRUE(environment::read_RegistryInstall("h"));
        EXPECT_EQ(environment::NumberFirm, c.numberFirm);
    }
}

TEST(TrellanValue, ReadFromTheUserStore) {
    FolderInstallation installation;
    // A fresh installation writes an empty user store, so no value is found.
    EXPECT_EQ(environment::read_TrellanValue("BasePath800"), "");

    installation.writeUserStore(kTrellanSection + "BasePath800=/srv/trellan/base 800\n");
    EXPECT_EQ(environment::read_TrellanValue("BasePath800"), "/srv/trellan/base 800");
    EXPECT_EQ(environment::read_TrellanValue("BasePath700"), "");

    // The same key in the machine store does not count.
    installation.writeUserStore("");
    // The value sits only in the machine store; read_TrellanValue looks only in the user store.
    installation.writeMachineStore(kTrellanSection + "BasePath800=/machine/\n");
    EXPECT_EQ(environment::read_TrellanValue("BasePath800"), "");
}

TEST(RegistryInteger, WrittenUnderTheInstallationKeyOfTheUserStore) {
    FolderInstallation installation;
    installation.writeUserStore(kTrellanSection + "BasePath800=/base/\n");
    // An empty first argument writes straight under the install key, and "Packs\\" writes into a
    // subkey. The second write of ServicePack replaces 7 with 8.
    environment::fw_Write_RegistryInteger("", "ServicePack", 7);
    environment::fw_Write_RegistryInteger("", "Build", 24);
    environment::fw_Write_RegistryInteger("", "ServicePack", 8);
    environment::fw_Write_RegistryInteger("Packs\\", "Last", 80007);

#ifdef _WIN32
    const auto user = platform::RegistryStore::open(platform::RegistryRoot::CurrentUser);
    EXPECT_EQ(user.readString("SOFTWARE\\Vesk\\trellan", "BasePath800"), "/base/");
    EXPECT_EQ(user.readInteger(kInstallKey, "ServicePack"), 8);
    EXPECT_EQ(user.readInteger(kInstallKey, "Build"), 24);
    EXPECT_EQ(user.readInteger(kInstallKey + "Packs", "Last"), 80007);
    const auto machine = platform::RegistryStore::open(platform::RegistryRoot::LocalMachine);
    EXPECT_FALSE(machine.readInteger(kInstallKey, "ServicePack"));
#else
    // The existing section is kept and the install section is appended after an empty line. Keys
    // keep the order of their first write, ServicePack is changed in place, and the subkey gets a
    // section of its own.
    EXPECT_EQ(contentsOf(installation.userStore()), kTrellanSection + "BasePath800=/base/\n\n" + kInstallSection +
                                                        "ServicePack=8\nBuild=24\n\n"
                                                        "[SOFTWARE\\Vesk\\Калвер\\8.00\\Packs]\nLast=80007\n");
    // The machine store is only read.
    EXPECT_EQ(contentsOf(installation.machineStore()).find("ServicePack"), std::string::npos);
#endif
}

TEST(RegistryInteger, MissingUserStoreIsCreated) {
    FolderInstallation installation;
#ifdef _WIN32
    // The user store's keys are cleared so the write has to create them.
    testing_support::clearSuiteKeys(platform::RegistryRoot::CurrentUser);
    environment::fw_Write_RegistryInteger("", "Build", 24);
    EXPECT_EQ(platform::RegistryStore::open(platform::RegistryRoot::CurrentUser).readInteger(kInstallKey, "Build"), 24);
#else
    // The user configuration folder is removed, so the store file and its folder have to be
    // created.
    std::filesystem::remove_all(installation.layout.userConfig);
    environment::fw_Write_RegistryInteger("", "Build", 24);
    EXPECT_EQ(contentsOf(installation.userStore()), kInstallSection + "Build=24\n");
#endif
}

#ifndef _WIN32

TEST(RegistryInteger, UnreadableUserStoreRaisesAndIsLeftAlone) {
    FolderInstallation installation;
    // The missing closing bracket makes the store unreadable. The write raises and leaves the file
    // exactly as it was.
    const std::string corrupt = "[SOFTWARE\\Vesk\\Калвер\\8.00\nServicePack=3\n";
    installation.writeUserStore(corrupt);
    EXPECT_THROW(environment::fw_Write_RegistryInteger("", "ServicePack", 7), std::runtime_error);
    EXPECT_EQ(contentsOf(installation.userStore()), corrupt);
}

#endif

} // namespace
