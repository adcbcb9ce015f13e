#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// The platform's folder separator, with which every folder value ends.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// A path of the file system from the program's UTF-8 text, and back. Every file name crosses here:
// on Windows it becomes UTF-16, where the narrow forms would take the ANSI code page instead.
std::filesystem::path pathOf(const std::string& text);
std::string textOf(const std::filesystem::path& path);
// std::fopen for a file name in UTF-8.
std::FILE* openFile(const std::string& path, const char* mode);

bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);
// Makes the file writable (following a link to its target), then removes it.
// True when no file of that name exists afterwards.
bool removeFileClearingAttributes(const std::string& path);
// Copies one file over another; false on any failure.
bool copyFile(const std::string& from, const std::string& to, bool overwrite);
// Copies a file under a temporary name beside the target and renames it over the target
// when the copy is complete and on disk, so that an interrupted copy never leaves a
// partial file under the target's name; a target that was there leaves its owner and rights
// to the new file. False on any failure; the temporary file is gone. `why`, when given, gets the
// system's word for the failure ("No space left on device").
bool copyFileCompletely(const std::string& from, const std::string& to, std::string* why = nullptr);
// Free bytes for the user in the file system of the path (or of its nearest existing parent).
std::uintmax_t freeSpace(const std::string& path);
// The size of a file, 0 when it cannot be read.
std::uintmax_t fileSize(const std::string& path);
// Writes the whole text beside the target and renames it over the target, so a
// reader never sees a half-written file. Throws std::runtime_error on failure.
void replaceFileContents(const std::string& path, const std::string& contents);
// The whole file as bytes; empty when it cannot be read.
bool readWholeFile(const std::string& path, std::string& contents);
// A folder value with its trailing separator.
std::string withSeparator(const std::string& folder);
// The path of the running executable.
std::string executablePath();
// A new folder of this process's own in the temporary folder, named prefix and a random tail, without
// its trailing separator. Throws std::system_error when none can be made.
std::string makeTemporaryFolder(const std::string& prefix);
// Whether two names of the file system are the same name: as they are written on POSIX; on Windows after
// upper-casing both (CharUpperBuffW), as the suite compares its folders.
bool sameFileName(const std::string& first, const std::string& second);
// Whether this process may read and write the file.
bool canReadAndWrite(const std::string& path);
// Whether another process has the file open as Firebird's engine holds a database: a shared flock
// that cannot be had, or on Windows an exclusive opening that the system refuses for sharing.
bool heldByAnotherProcess(const std::string& path);

} // namespace platform
