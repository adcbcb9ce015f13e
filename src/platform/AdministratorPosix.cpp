/*
 * Root alone, by effective user id, counts as administrator here.
 */
#include "platform/Administrator.h"

#include <unistd.h>

namespace platform {

bool userIsAdministrator() {
    return ::geteuid() == 0;
}

} // namespace platform
