/*
 * Maps the program's UTF-8 text to std::filesystem paths and wraps file operations so that
 * failures come back as return values rather than exceptions, except in replaceFileContents, which
 * throws. Writes that must not leave a half-made target go to a temporary file beside it and are
 * renamed over it. The native layer supplies the steps the standard library lacks: syncing, taking
 * the old file's owner and rights, removal of read-only files and the process id.
 */
#include "platform/FileSystem.h"

#include "platform/FileSystemNative.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace platform {

// The bytes are handed over as char8_t, so the library reads them as UTF-8 whatever the locale is.
fs::path pathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string textOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(pathOf(path), ec);
}

bool directoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(pathOf(path), ec);
}

bool createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(pathOf(path), ec);
    // Success is judged by what exists afterwards, so a folder that was already there counts as
    // made.
    return directoryExists(path);
}

bool removeFileClearingAttributes(const std::string& path) {
    std::error_code ec;
    const fs::path file = pathOf(path);
    // symlink_status sees a link itself, so a dangling link still counts as present and is
    // removed.
    if (path.empty() || !fs::exists(fs::symlink_status(file, ec))) {
        return true;
    }
    if (!fs::is_directory(fs::symlink_status(file, ec))) {
        native::removeWritable(path);
    }
    // A directory is never removed here, so for one this returns false.
    return !fs::exists(fs::symlink_status(file, ec));
}

bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
    std::error_code ec;
    auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(pathOf(from), pathOf(to), options, ec) && !ec;
}

bool copyFileCompletely(const std::string& from, const std::string& to, std::string* why) {
    // Without a target the copy would be made as ".part" wherever the program was started.
    if (to.empty()) {
        if (why) {
            *why = "no target named";
        }
        return false;
    }
    const std::string temporary = to + ".part";
    std::error_code ec;
    // A leftover ".part" from an earlier, interrupted run is cleared first.
    fs::remove(pathOf(temporary), ec);
    ec.clear();
    bool copied = fs::copy_file(pathOf(from), pathOf(temporary), fs::copy_options::overwrite_existing, ec) && !ec;
    // The rename comes only after the rights are taken and the data is synced, so the target's
    // name never shows unsynced data.
    copied = copied && native::takeOwnerAndRightsOf(to, temporary) && native::syncToDisk(temporary);
    if (copied) {
        fs::rename(pathOf(temporary), pathOf(to), ec);
        copied = !ec;
    }
    if (!copied) {
        if (why) {
            *why = ec ? ec.message() : "it could not be written to disk";
        }
        std::error_code ignored;
        fs::remove(pathOf(temporary), ignored);
    }
    return copied;
}

std::uintmax_t freeSpace(const std::string& path) {
    fs::path at = pathOf(path);
    std::error_code ec;
    // For "a/b" where neither exists, this climbs to "a" and then to "", and the space of "." is
    // asked for.
    while (!at.empty() && !fs::exists(at, ec)) {
        // A root such as "C:\" is its own parent.
        if (at.parent_path() == at) {
            break;
        }
        at = at.parent_path();
    }
    const auto info = fs::space(at.empty() ? fs::path(".") : at, ec);
    return ec ? 0 : info.available;
}

std::uintmax_t fileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(pathOf(path), ec);
    // A failure and an empty file both give 0.
    return ec ? 0 : size;
}

void replaceFileContents(const std::string& path, const std::string& contents) {
    const fs::path target = pathOf(path);
    if (target.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
    }
    // The process id keeps two processes writing the same target apart, for example
    // "cfg.txt.tmp4242".
    const std::string temporary = path + ".tmp" + std::to_string(native::processId());
    {
        std::ofstream out(pathOf(temporary), std::ios::binary | std::ios::trunc);
        out << contents;
        // The flush makes a failed write set the stream's state before it is checked.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(pathOf(temporary), ec);
            throw std::runtime_error("cannot write the file " + temporary);
        }
    }
    std::error_code ec;
    fs::rename(pathOf(temporary), target, ec);
    if (ec) {
        fs::remove(pathOf(temporary), ec);
        throw std::runtime_error("cannot replace the file " + path + ": " + ec.message());
    }
}

bool readWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    // The contents are replaced even when the read fails partway.
    return !in.bad();
}

std::string withSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == kSeparator) {
        return folder;
    }
    return folder + kSeparator;
}

} // namespace platform
