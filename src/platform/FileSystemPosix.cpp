/*
 * POSIX implementations of the platform file helpers: opening files, finding the running
 * executable, making a temporary folder, probing access and flock locks, flushing to disk, copying
 * owner and mode from a replaced file, and removing files. Every function opens and closes its own
 * descriptors, so they share no state and need no call order.
 */
#include "platform/FileSystem.h"
#include "platform/FileSystemNative.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::FILE* openFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::string executablePath() {
    std::error_code ec;
    // Reads the /proc link of the running process; any error gives an empty string rather than an
    // exception.
    auto path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string makeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp rewrites the six X's inside pattern's own buffer, so the returned string is the
    // folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a folder in the temporary folder");
    }
    return pattern;
}

bool sameFileName(const std::string& first, const std::string& second) {
    return first == second;
}

bool canReadAndWrite(const std::string& path) {
    return ::access(path.c_str(), R_OK | W_OK) == 0;
}

bool heldByAnotherProcess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A shared try-lock is refused only while another descriptor holds an exclusive flock; a file
    // that cannot be opened counts as not held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

namespace native {

bool syncToDisk(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return synced;
}

// A database server running under its own account must open the new file as it opened the old one.
// Only root may give a file away.
bool takeOwnerAndRightsOf(const std::string& replaced, const std::string& file) {
    struct stat info {};
    if (::stat(replaced.c_str(), &info) != 0) {
        return true;
    }
    if (::geteuid() == 0 && ::chown(file.c_str(), info.st_uid, info.st_gid) != 0) {
        return false;
    }
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits
    // of st_mode.
    return ::chmod(file.c_str(), info.st_mode & 07777) == 0;
}

bool removeWritable(const std::string& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
    return fs::remove(file, ec);
}

unsigned long processId() {
    return static_cast<unsigned long>(::getpid());
}

} // namespace native
} // namespace platform
