#include "platform/Administrator.h"

#include <windows.h>

namespace platform {
namespace {

// SHELL32 is loaded once and kept: the test is asked rarely, and a library freed under a function
// pointer of its own would be worse.
HMODULE shell32() {
    static const HMODULE library = ::LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library;
}

template <typename Function> Function shellFunction(const char* name) {
    return shell32() == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(shell32(), name)));
}

} // namespace

bool userIsAdministrator() {
    using IsUserAnAdmin = BOOL(WINAPI*)();
    using SHTestTokenMembership = BOOL(WINAPI*)(HANDLE, ULONG);
    if (const auto isUserAnAdmin = shellFunction<IsUserAnAdmin>("IsUserAnAdmin")) {
        return isUserAnAdmin() != FALSE;
    }
    if (const auto testTokenMembership = shellFunction<SHTestTokenMembership>("SHTestTokenMembership")) {
        return testTokenMembership(nullptr, DOMAIN_ALIAS_RID_ADMINS) != FALSE;
    }
    return false;
}

} // namespace platform
