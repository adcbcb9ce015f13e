#pragma once

#include "engine/PackFrame.h"

namespace packs {

// Service pack 8.00.03 as the table that the frame walks.
engine::PackTable pack_8_00_03();

} // namespace packs
