/*
 * Linux links the Firebird client directly, tools come from the PATH, and file names need no tag.
 */
#include "engine/firebird/ClientLibrary.h"

namespace engine::fb {

Firebird::IMaster* loadClient() {
    return Firebird::fb_get_master_interface();
}

std::string firebirdTool(const std::string& name) {
    return name;
}

void nameFileInUtf8(ParameterBlock&) {}

} // namespace engine::fb
