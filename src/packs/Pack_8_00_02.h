#pragma once

#include "engine/PackFrame.h"

namespace packs {

// Service pack 8.00.02 as the table that the frame walks.
engine::PackTable pack_8_00_02();

} // namespace packs
