#pragma once

#include "platform/Registry.h"

#include <string>

namespace testing_support {

// Lays out the registry of a root as the text form says ("[KEY]" lines, then "Name=value" lines), every
// value a string: on Windows into the registry itself, with the suite's keys (SOFTWARE\Vesk, also under
// WOW6432Node) cleared first; elsewhere as the text file given. Tests prepare stores with it without
// going through the store they test.
void writeRegistryText(platform::RegistryRoot root, const std::string& file, const std::string& text);

#ifdef _WIN32
// Removes the suite's keys of a root, as a machine without the suite has none.
void clearSuiteKeys(platform::RegistryRoot root);
#endif

} // namespace testing_support
