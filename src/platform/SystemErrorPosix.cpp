/*
 * Sorts errno values into kinds a person can act on: an exceeded quota counts as a full disk, and
 * a read-only file system counts as no permission.
 */
#include "platform/SystemError.h"

#include <cerrno>

namespace platform {

SystemError systemErrorKind(int code) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return SystemError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return SystemError::NoPermission;
    case ENOENT:
        return SystemError::FileMissing;
    default:
        return SystemError::Other;
    }
}

int diskFullCode() {
    return ENOSPC;
}

} // namespace platform
