#pragma once

#include "engine/PackFrame.h"

#include <functional>
#include <vector>

namespace packs {

// One pack as the run needs it, all of it derived from the pack's table: its number N (8.00.0N),
// the steps it counts (KolvoSP), its wrapper (whether the pack was installed, and what made it
// fail), and the new record formats it gives each table.
struct PackEntry {
    int number = 0;
    int KolvoSP = 0;
    std::function<engine::PackResult(engine::Session&)> wrapper;
    engine::Reformats reformats;
};

// The packs from 8.00.00 to the last, in their order: the N-th is pack 8.00.0N.
const std::vector<PackEntry>& allPacks();

// The number of the last pack: the stamp a finished run leaves every database at.
int lastPack();

// Runs pack N through its wrapper, as the run does.
engine::PackResult installPack(engine::Session& session, int number);

} // namespace packs
