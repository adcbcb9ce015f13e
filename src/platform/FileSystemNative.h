#pragma once

#include <string>

// What the file procedures of FileSystem.cpp ask of the operating system itself.
namespace platform::native {

// Writes the file's data to the disk; false when that fails.
bool syncToDisk(const std::string& file);
// A file put in place of another takes the other's owner and rights, where the system has them.
bool takeOwnerAndRightsOf(const std::string& replaced, const std::string& file);
// Removes a file whose read-only mark (or missing write right) is cleared first; false on failure.
bool removeWritable(const std::string& file);
unsigned long processId();

} // namespace platform::native
