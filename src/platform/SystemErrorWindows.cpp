/*
 * Sorts Windows error codes, passed as int and cast back to DWORD, into the same kinds: a
 * write-protected medium counts as no permission, and a missing folder in the path counts as a
 * missing file.
 */
#include "platform/SystemError.h"

#include <windows.h>

namespace platform {

SystemError systemErrorKind(int code) {
    switch (static_cast<DWORD>(code)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SystemError::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return SystemError::NoPermission;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SystemError::FileMissing;
    default:
        return SystemError::Other;
    }
}

int diskFullCode() {
    return ERROR_DISK_FULL;
}

} // namespace platform
