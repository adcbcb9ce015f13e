/*
 * Reads file versions from Windows version resources; the program's own version is that of its
 * executable path, so both functions share one lookup.
 */
#include "platform/ProgramVersion.h"

#include "platform/FileSystem.h"
#include "platform/WideText.h"

#include <windows.h>

#include <vector>

namespace platform {

std::array<int, 4> programVersion() {
    return fileVersion(executablePath());
}

std::array<int, 4> fileVersion(const std::string& path) {
    const std::wstring file = wide(path);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        return {0, 0, 0, 0};
    }
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // Any failed step, or a fixed-info block shorter than the structure, gives zeros as for a file
    // without a resource.
    if (::GetFileVersionInfoW(file.c_str(), 0, size, block.data()) == 0 ||
        ::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) == 0 || info == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return {0, 0, 0, 0};
    }
    // Each DWORD packs two 16-bit parts, e.g. dwFileVersionMS 0x00070002 gives 7 and 2.
    return {HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
            LOWORD(info->dwFileVersionLS)};
}

} // namespace platform
