#pragma once

namespace platform {

// What a system error code that a library passes on (Firebird's status holds the errno, on Windows
// the Windows error) means to the person who has to act on it.
enum class SystemError { Other, DiskFull, NoPermission, FileMissing };

SystemError systemErrorKind(int code);
// The code of a full disk, for a failure made on purpose.
int diskFullCode();

} // namespace platform
