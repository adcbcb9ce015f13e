#include "packs/PackList.h"

#include "packs/Pack_8_00_00.h"
#include "packs/Pack_8_00_01.h"
#include "packs/Pack_8_00_02.h"
#include "packs/Pack_8_00_03.h"
#include "packs/Pack_8_00_04.h"
#include "packs/Pack_8_00_05.h"
#include "packs/Pack_8_00_06.h"
#include "packs/Pack_8_00_07.h"

#include <stdexcept>

namespace packs {
namespace {

using TableOf = engine::PackTable (*)();

// The packs in the order a run installs them, the conversion first; a new pack is one more row.
constexpr TableOf kPackTables[] = {
    pack_8_00_00, pack_8_00_01, pack_8_00_02, pack_8_00_03, pack_8_00_04, pack_8_00_05, pack_8_00_06, pack_8_00_07,
};

std::vector<PackEntry> entries() {
    std::vector<PackEntry> packs;
    for (const TableOf tableOf : kPackTables) {
        const engine::PackTable table = tableOf();
        // The run finds pack N at place N, and the stamp it reads says N.
        if (table.number != static_cast<int>(packs.size())) {
            throw std::logic_error("the table of pack " + std::to_string(table.number) + " stands at place " +
                                   std::to_string(packs.size()));
        }
        const int number = table.number;
        packs.push_back({.number = number,
                         .KolvoSP = engine::KolvoSP(table),
                         .wrapper =
                             [tableOf, number](engine::Session& session) {
                                 return engine::runPackWrapper(session, number, [tableOf](engine::TDM1& dm) {
                                     return engine::runPack(dm, tableOf());
                                 });
                             },
                         .reformats = engine::reformatsOf(table)});
    }
    return packs;
}

} // namespace

const std::vector<PackEntry>& allPacks() {
    static const std::vector<PackEntry> packs = entries();
    return packs;
}

int lastPack() {
    return allPacks().back().number;
}

engine::PackResult installPack(engine::Session& session, int number) {
    return allPacks().at(static_cast<size_t>(number)).wrapper(session);
}

} // namespace packs
