/*
 * Binds each service pack 8.00.00 to 8.00.07 to a wrapper and lists the packs for the run. Each
 * wrapper hands the session, the pack's number and that pack's entry function to
 * engine::runPackWrapper. allPacks builds a new vector on each call, with the eight entries in
 * ascending pack order, each holding its number, step count, wrapper and reformats.
 */
#include "packs/PackWrappers.h"

#include "engine/PackFrame.h"
#include "packs/Pack_8_00_00.h"
#include "packs/Pack_8_00_01.h"
#include "packs/Pack_8_00_02.h"
#include "packs/Pack_8_00_03.h"
#include "packs/Pack_8_00_04.h"
#include "packs/Pack_8_00_05.h"
#include "packs/Pack_8_00_06.h"
#include "packs/Pack_8_00_07.h"

namespace packs {

// The number passed here must match the number of the same pack in allPacks and in its pack table.
// Pack 0 is the only one whose entry function takes the old-to-new name form.
engine::PackResult dm_SPold_007_12_SPnew_008(engine::Session& session) {
    return engine::runPackWrapper(session, 0, a_SPold_007_12_SPnew_008);
}
engine::PackResult dm_SP_8_00_01(engine::Session& session) {
    return engine::runPackWrapper(session, 1, a_SP_8_00_01);
}
engine::PackResult dm_SP_8_00_02(engine::Session& session) {
    return engine::runPackWrapper(session, 2, a_SP_8_00_02);
}
engine::PackResult dm_SP_8_00_03(engine::Session& session) {
    return engine::runPackWrapper(session, 3, a_SP_8_00_03);
}
engine::PackResult dm_SP_8_00_04(engine::Session& session) {
    return engine::runPackWrapper(session, 4, a_SP_8_00_04);
}
engine::PackResult dm_SP_8_00_05(engine::Session& session) {
    return engine::runPackWrapper(session, 5, a_SP_8_00_05);
}
engine::PackResult dm_SP_8_00_06(engine::Session& session) {
    return engine::runPackWrapper(session, 6, a_SP_8_00_06);
}
engine::PackResult dm_SP_8_00_07(engine::Session& session) {
    return engine::runPackWrapper(session, 7, a_SP_8_00_07);
}

// Only pack 0 derives its step count and reformats here, through KolvoSP and reformatsOf over
// pack_8_00_00(). The other seven take both from their own steps_ and reformats_ functions.
std::vector<PackEntry> allPacks() {
    return {
        {0, engine::KolvoSP(pack_8_00_00()), dm_SPold_007_12_SPnew_008, engine::reformatsOf(pack_8_00_00())},
        {1, steps_8_00_01(), dm_SP_8_00_01, reformats_8_00_01()},
        {2, steps_8_00_02(), dm_SP_8_00_02, reformats_8_00_02()},
        {3, steps_8_00_03(), dm_SP_8_00_03, reformats_8_00_03()},
        {4, steps_8_00_04(), dm_SP_8_00_04, reformats_8_00_04()},
        {5, steps_8_00_05(), dm_SP_8_00_05, reformats_8_00_05()},
        {6, steps_8_00_06(), dm_SP_8_00_06, reformats_8_00_06()},
        {7, steps_8_00_07(), dm_SP_8_00_07, reformats_8_00_07()},
    };
}

} // namespace packs
