/*
 * On Windows, lays a text form of the registry into the real registry, after clearing the suite's
 * keys of the root. The clearing is allowed only when ZURUZOD_TESTS_MAY_CLEAR_REGISTRY is 1.
 * Elsewhere the text is written into the given file as it is.
 */
#include "support/RegistryText.h"

#include "platform/FileSystem.h"

#ifdef _WIN32
#include "platform/Text.h"
#include "platform/WideText.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#endif

namespace testing_support {

#ifdef _WIN32

namespace {

// Any root other than LocalMachine maps to the current user's hive.
HKEY rootKey(platform::RegistryRoot root) {
    return root == platform::RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Creates the key or opens it, then writes one REG_SZ value. The size counts the closing null:
// "abc" gives 4 wide characters, 8 bytes. The key is closed before the status is checked, so it is
// closed on failure too.
void writeRaw(platform::RegistryRoot root, const std::string& key, const std::string& name, const std::string& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExW(rootKey(root), platform::wide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                          nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create the key " + key);
    }
    const std::wstring data = platform::wide(value);
    const LSTATUS status =
        ::RegSetValueExW(opened, platform::wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(opened);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("cannot write the value " + name + " of " + key);
    }
}

} // namespace

// The suite's keys of the machine where the tests run go: only in a registry of the tests' own, such
// as the Wine prefix of scripts/test-windows.sh, which says so; on a machine with the suite installed
// they would wipe the installation.
void clearSuiteKeys(platform::RegistryRoot root) {
    // Only the exact value 1 allows it. Unset or any other value throws before any key is touched.
    const char* allowed = std::getenv("ZURUZOD_TESTS_MAY_CLEAR_REGISTRY");
    if (allowed == nullptr || std::string(allowed) != "1") {
        throw std::runtime_error(
            "these tests replace the suite's keys under SOFTWARE\\Vesk of the registry; they run "
            "only in a registry of their own (scripts/test-windows.sh runs them in its Wine prefix "
            "with ZURUZOD_TESTS_MAY_CLEAR_REGISTRY=1)");
    }
    // Both the native view and the WOW6432Node view are cleared. RegDeleteTreeW removes the
    // subkeys and values, then RegDeleteKeyW removes the key itself. Their results are ignored, so
    // keys that are absent pass.
    for (const wchar_t* key : {L"SOFTWARE\\Vesk", L"SOFTWARE\\WOW6432Node\\Vesk"}) {
        ::RegDeleteTreeW(rootKey(root), key);
        ::RegDeleteKeyW(rootKey(root), key);
    }
}

// The file is unused here. A trimmed line in brackets with at least one character inside sets the
// key, so "[]" does not. Lines with '=' before any key are skipped. The name is trimmed, but the
// value is everything after the first '=', spaces kept: "a = b=c" gives name a and value " b=c".
void writeRegistryText(platform::RegistryRoot root, const std::string&, const std::string& text) {
    clearSuiteKeys(root);
    std::istringstream lines(text);
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        const std::string item = platform::trimmed(line);
        if (item.size() > 2 && item.front() == '[' && item.back() == ']') {
            key = item.substr(1, item.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (!key.empty() && equals != std::string::npos) {
            writeRaw(root, key, platform::trimmed(line.substr(0, equals)), line.substr(equals + 1));
        }
    }
}

#else

// The root is ignored; the file gets the text whole.
void writeRegistryText(platform::RegistryRoot, const std::string& file, const std::string& text) {
    platform::replaceFileContents(file, text);
}

#endif

} // namespace testing_support
