#pragma once

namespace platform {

// Whether the current user is an administrator of the machine: IsUserAnAdmin of SHELL32 on Windows,
// or SHTestTokenMembership with the Administrators group where SHELL32 lacks it; root elsewhere.
bool userIsAdministrator();

} // namespace platform
