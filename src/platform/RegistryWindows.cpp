/*
 * Implements the registry store over the Windows registry. Each call opens its key through
 * OpenKey, which closes it on destruction, does one read or write and returns, so nothing is kept
 * between calls. Reads go through readRaw, which fetches a value's type and data in UTF-16 units.
 * readString keeps only string types, and readInteger takes a four-byte DWORD or else parses the
 * string. Writes create the key when needed and turn any failed status into a runtime_error
 * through check.
 */
#include "platform/Registry.h"

#include "platform/Text.h"
#include "platform/WideText.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

HKEY rootKey(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string rootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// The suite writes its key paths with a trailing backslash, which the registry functions do not take.
std::wstring keyPath(const std::string& key) {
    std::string path = key;
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    return wide(path);
}

// An open key, closed with its owner. The key paths are taken as written: the 7.00 keys under
// "SOFTWARE\WOW6432Node\" are the 32-bit view that the 7.00 installer wrote, seen from the native one.
class OpenKey {
public:
    OpenKey(RegistryRoot root, const std::string& key, bool create) {
        const std::wstring path = keyPath(key);
        if (create) {
            // Creating opens with KEY_SET_VALUE only, enough for the writes; reading opens with
            // KEY_READ.
            m_status = ::RegCreateKeyExW(rootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE, nullptr, &m_key, nullptr);
        } else {
            m_status = ::RegOpenKeyExW(rootKey(root), path.c_str(), 0, KEY_READ, &m_key);
        }
        // On failure m_key is nulled so the destructor closes nothing and callers test get(); the
        // status stays for check.
        if (m_status != ERROR_SUCCESS) {
            m_key = nullptr;
        }
    }
    ~OpenKey() {
        if (m_key != nullptr) {
            ::RegCloseKey(m_key);
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const { return m_key; }
    LSTATUS status() const { return m_status; }

private:
    HKEY m_key = nullptr;
    LSTATUS m_status = ERROR_SUCCESS;
};

struct RawValue {
    DWORD type = REG_NONE;
    std::wstring bytes; // the data, in whole UTF-16 units
};

std::optional<RawValue> readRaw(RegistryRoot root, const std::string& key, const std::string& name) {
    const OpenKey open(root, key, false);
    if (open.get() == nullptr) {
        return std::nullopt;
    }
    const std::wstring valueName = wide(name);
    for (;;) {
        DWORD size = 0;
        RawValue value;
        if (::RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // size is in bytes; rounding up to whole UTF-16 units, e.g. 5 bytes to 3 units, leaves
        // room for an odd length.
        value.bytes.assign((size + 1) / 2, L'\0');
        const LSTATUS status = ::RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &value.type,
                                                  reinterpret_cast<BYTE*>(value.bytes.data()), &size);
        // Another process may make the value longer between the two calls.
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The second call reports the bytes actually written, which may be fewer than first asked
        // for.
        value.bytes.resize((size + 1) / 2);
        return value;
    }
}

void check(LSTATUS status, RegistryRoot root, const std::string& key, const std::string& name) {
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("the value " + name + " of the key " + rootName(root) + "\\" + key +
                                 " cannot be written (Windows error " + std::to_string(status) + ")");
    }
}

} // namespace

RegistryStore::RegistryStore(RegistryRoot root) : m_root(root) {}

RegistryStore RegistryStore::open(RegistryRoot root) {
    return RegistryStore(root);
}

std::string RegistryStore::placeOf(RegistryRoot root) {
    return rootName(root);
}

bool RegistryStore::keyExists(const std::string& key) const {
    // A key that exists but cannot be opened for reading counts as missing.
    return OpenKey(m_root, key, false).get() != nullptr;
}

std::optional<std::string> RegistryStore::readString(const std::string& key, const std::string& name) const {
    auto value = readRaw(m_root, key, name);
    // REG_EXPAND_SZ is returned as stored, its variables unexpanded; any other type reads as
    // missing.
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // A stored string may or may not carry its terminating null.
    while (!value->bytes.empty() && value->bytes.back() == L'\0') {
        value->bytes.pop_back();
    }
    return narrow(value->bytes);
}

// A number is a DWORD; one written as text by hand reads as its number, as in the text store.
std::optional<int> RegistryStore::readInteger(const std::string& key, const std::string& name) const {
    const auto value = readRaw(m_root, key, name);
    // A DWORD fills exactly two UTF-16 units; values above INT_MAX come back negative, e.g.
    // 0xFFFFFFFF as -1.
    if (value && value->type == REG_DWORD && value->bytes.size() == 2) {
        DWORD number = 0;
        std::memcpy(&number, value->bytes.data(), sizeof number);
        return static_cast<int>(number);
    }
    const auto text = readString(key, name);
    return text ? parseInt(trimmed(*text)) : std::nullopt;
}

void RegistryStore::writeString(const std::string& key, const std::string& name, const std::string& value) const {
    const OpenKey open(m_root, key, true);
    // A key that cannot be opened or created throws before any value is set.
    check(open.status(), m_root, key, name);
    const std::wstring data = wide(value);
    // The count includes the terminating null, e.g. "abc" is (3 + 1) * 2 = 8 bytes.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    check(
        ::RegSetValueExW(open.get(), wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes),
        m_root, key, name);
}

void RegistryStore::writeInteger(const std::string& key, const std::string& name, int value) const {
    const OpenKey open(m_root, key, true);
    check(open.status(), m_root, key, name);
    // Negative numbers round-trip through the DWORD, e.g. -1 is stored as 0xFFFFFFFF and read back
    // as -1.
    const auto number = static_cast<DWORD>(value);
    check(::RegSetValueExW(open.get(), wide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                           sizeof number),
          m_root, key, name);
}

} // namespace platform
