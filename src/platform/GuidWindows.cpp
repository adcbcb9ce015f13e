#include "platform/Guid.h"

#include <objbase.h>

#include <stdexcept>

namespace platform {

std::string newGuidDigits() {
    GUID guid;
    if (::CoCreateGuid(&guid) != S_OK) {
        throw std::runtime_error("Windows gives no new GUID");
    }
    // The standard text form without its braces and hyphens; StringFromGUID2 writes upper case.
    wchar_t text[39];
    ::StringFromGUID2(guid, text, 39);
    std::string digits;
    for (const wchar_t c : text) {
        if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) {
            digits += static_cast<char>(c);
        }
    }
    return digits;
}

} // namespace platform
