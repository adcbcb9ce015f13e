/*
 * Looks a resource up by name and type, either in a table installed for a scope or, while none is
 * installed, among the program's own module resources.
 */
#include "platform/Resources.h"

namespace platform {
namespace {

// Unset: the program's own resources.
std::optional<std::span<const Resource>> g_table;

} // namespace

std::optional<std::span<const unsigned char>> findResource(std::string_view name, std::string_view type) {
    if (!g_table) {
        return moduleResource(name, type);
    }
    // An installed table replaces the module entirely, so a name missing from it gives nothing
    // even when the module has it.
    for (const Resource& resource : *g_table) {
        if (resource.name == name && resource.type == type) {
            return resource.bytes;
        }
    }
    return std::nullopt;
}

// Keeping the previous table lets scopes nest, each destructor restoring the one outside it.
ScopedResourceTable::ScopedResourceTable(std::span<const Resource> table) : m_previous(g_table) {
    g_table = table;
}

ScopedResourceTable::~ScopedResourceTable() {
    g_table = m_previous;
}

} // namespace platform
