#pragma once

#include <string>

namespace platform {

// A new GUID as 32 upper-case hexadecimal digits: from CoCreateGuid on Windows, a random (version 4)
// one elsewhere.
std::string newGuidDigits();

} // namespace platform
