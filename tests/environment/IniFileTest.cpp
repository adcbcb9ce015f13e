#include "environment/IniFile.h"
#include "platform/FileSystem.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The same kv.ini as Notepad and the system's own profile functions may save it: plain, UTF-8 with a
// byte-order mark, UTF-16 with one; each names the same Firebird folder.
TEST(IniFile, AValueIsReadWhicheverWayTheFileIsEncoded) {
    const std::string folder = "C:\\Program Files\\Firebird\\Новый";
    const std::string plain =
        "; settings\r\n[Other]\r\nDirectoryFirebird=wrong\r\n[Server]\r\n DirectoryFirebird = " + folder + "\r\n";
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < plain.size();) {
        // Every character of the text above is ASCII or a two-byte Cyrillic letter.
        unsigned code = static_cast<unsigned char>(plain[i]);
        if (code >= 0xC0) {
            code = (code & 0x1F) << 6 | (static_cast<unsigned char>(plain[i + 1]) & 0x3F);
            i += 2;
        } else {
            ++i;
        }
        utf16 += static_cast<char>(code & 0xFF);
        utf16 += static_cast<char>(code >> 8);
    }
    const testing_support::TempDir dir;
    for (const std::string& text : {plain, "\xEF\xBB\xBF" + plain, utf16}) {
        platform::replaceFileContents(dir.path() + "kv.ini", text);
        EXPECT_EQ(environment::readIniValue(dir.path() + "kv.ini", "server", "DIRECTORYFIREBIRD"), folder)
            << text.substr(0, 3);
    }
    EXPECT_EQ(environment::readIniValue(dir.path() + "none.ini", "Server", "DirectoryFirebird"), "");
}

} // namespace
