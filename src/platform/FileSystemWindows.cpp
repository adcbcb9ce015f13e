#include "platform/FileSystem.h"
#include "platform/FileSystemNative.h"
#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

#include <windows.h>

#include <random>
#include <system_error>

namespace platform {

std::FILE* openFile(const std::string& path, const char* mode) {
    return ::_wfopen(wide(path).c_str(), wide(mode).c_str());
}

std::string executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string makeTemporaryFolder(const std::string& prefix) {
    std::random_device random;
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 8; ++i) {
            name += digits[random() % (sizeof digits - 1)];
        }
        const std::string folder = textOf(temporary / pathOf(name));
        if (::CreateDirectoryW(wide(folder).c_str(), nullptr) != 0) {
            return folder;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "cannot make a folder in the temporary folder");
}

namespace {
std::wstring upperCase(const std::string& text) {
    std::wstring name = wide(text);
    ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}
} // namespace

bool sameFileName(const std::string& first, const std::string& second) {
    return upperCase(first) == upperCase(second);
}

bool canReadAndWrite(const std::string& path) {
    return WindowsHandle(::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr))
               .get() != nullptr;
}

// Firebird on Windows opens a database without letting others write it; an opening that shares
// nothing is refused as long as any process has the file open.
bool heldByAnotherProcess(const std::string& path) {
    const WindowsHandle file(
        ::CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

namespace native {

bool syncToDisk(const std::string& file) {
    const WindowsHandle handle(::CreateFileW(wide(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle && ::FlushFileBuffers(handle.get()) != 0;
}

// A new file takes the rights its folder passes on, which are those the replaced file had from it.
bool takeOwnerAndRightsOf(const std::string&, const std::string&) {
    return true;
}

// The attributes are set to none first, as the suite does: a read-only file is removed all the same.
bool removeWritable(const std::string& file) {
    const std::wstring name = wide(file);
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileW(name.c_str()) != 0;
}

unsigned long processId() {
    return ::GetCurrentProcessId();
}

} // namespace native
} // namespace platform
