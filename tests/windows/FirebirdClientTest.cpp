// How the program finds Firebird on Windows: its client and its tools in the installation's Firebird
// folder, which a standard Firebird for Windows keeps off the PATH.
#include "engine/firebird/ClientLibrary.h"
#include "engine/firebird/FbStatus.h"
#include "environment/KvSetting.h"
#include "platform/FileSystem.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FirebirdClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        firebird = dir.path() + "Firebird 3 Сервер\\";
        ASSERT_TRUE(platform::createDirectories(firebird));
        environment::kvSetting.KVDir.PFVeskKalver8 = dir.path();
        platform::replaceFileContents(dir.path() + "kv.ini", "[Server]\r\nDirectoryFirebird=" + firebird + "\r\n");
    }
    void TearDown() override { environment::kvSetting.KVDir.PFVeskKalver8.clear(); }

    testing_support::TempDir dir;
    std::string firebird;
};

TEST_F(FirebirdClientTest, NbackupIsTakenFromTheInstallationsFirebirdFolder) {
    EXPECT_EQ(engine::fb::firebirdTool("nbackup"), "nbackup");
    platform::replaceFileContents(firebird + "nbackup.exe", "");
    EXPECT_EQ(engine::fb::firebirdTool("nbackup"), firebird + "nbackup.exe");
}

// A client that is there but cannot be loaded (a 32-bit or damaged DLL) is named as such, not as missing.
TEST_F(FirebirdClientTest, AClientThatDoesNotLoadIsNamedWithWindowsError) {
    platform::replaceFileContents(firebird + "fbclient.dll", "not a library");
    try {
        engine::fb::loadClient();
        FAIL() << "an empty fbclient.dll was loaded";
    } catch (const engine::fb::FbError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(firebird + "fbclient.dll is there but cannot be loaded (Windows error "), std::string::npos)
            << text;
    }
}

} // namespace
