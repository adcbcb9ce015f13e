#pragma once

#include <string>
#include <string_view>

namespace platform {

// Windows takes text, file names above all, as UTF-16; the program keeps UTF-8 everywhere else.
// These two are the boundary, used only by the Windows side of this layer.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace platform
