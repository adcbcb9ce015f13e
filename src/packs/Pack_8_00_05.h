#pragma once

#include "engine/PackFrame.h"

namespace packs {

// Service pack 8.00.05 as the table that the frame walks.
engine::PackTable pack_8_00_05();

} // namespace packs
