/*
 * Finds a module resource by a linear search of the build-time table, where the first entry
 * matching both name and type wins.
 */
#include "platform/Resources.h"

namespace platform {

std::optional<std::span<const unsigned char>> moduleResource(std::string_view name, std::string_view type) {
    for (const Resource& resource : builtInResources()) {
        if (resource.name == name && resource.type == type) {
            return resource.bytes;
        }
    }
    return std::nullopt;
}

} // namespace platform
