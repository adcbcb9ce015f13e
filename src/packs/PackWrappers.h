#pragma once

#include "engine/PackFrame.h"

#include <functional>
#include <vector>

namespace packs {

// The wrappers through which the wizard runs each service pack: whether the pack was
// installed, and what made it fail.
engine::PackResult dm_SPold_007_12_SPnew_008(engine::Session& session);
engine::PackResult dm_SP_8_00_01(engine::Session& session);
engine::PackResult dm_SP_8_00_02(engine::Session& session);
engine::PackResult dm_SP_8_00_03(engine::Session& session);
engine::PackResult dm_SP_8_00_04(engine::Session& session);
engine::PackResult dm_SP_8_00_05(engine::Session& session);
engine::PackResult dm_SP_8_00_06(engine::Session& session);
engine::PackResult dm_SP_8_00_07(engine::Session& session);

// One pack as the run needs it: its number N (8.00.0N), the steps it counts
// (KolvoSP, derived from its table), its wrapper, and the new record formats it
// gives each table (derived from its table too).
struct PackEntry {
    int number = 0;
    int KolvoSP = 0;
    std::function<engine::PackResult(engine::Session&)> wrapper;
    engine::Reformats reformats;
};

// The eight packs 8.00.00 to 8.00.07 in their order.
std::vector<PackEntry> allPacks();

} // namespace packs
