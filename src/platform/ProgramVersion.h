#pragma once

#include <array>
#include <string>

namespace platform {

// The four parts of the program's file version: on Windows from its own version resource, elsewhere
// fixed at build time (the same numbers, which the build writes into both).
std::array<int, 4> programVersion();
// The version of a file from its version resource: zeros for a file without one. Linux files carry
// none, so there only the running executable has the program's own.
std::array<int, 4> fileVersion(const std::string& path);

} // namespace platform
