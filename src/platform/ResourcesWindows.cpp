#include "platform/Resources.h"

#include "platform/WideText.h"

#include <windows.h>

namespace platform {

// A module resource stays mapped as long as the module: nothing to release.
std::optional<std::span<const unsigned char>> moduleResource(std::string_view name, std::string_view type) {
    const HMODULE self = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(self, wide(name).c_str(), wide(type).c_str());
    if (found == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = ::LoadResource(self, found);
    const void* bytes = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return std::span<const unsigned char>(static_cast<const unsigned char*>(bytes), ::SizeofResource(self, found));
}

} // namespace platform
