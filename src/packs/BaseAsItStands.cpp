/*
 * Gates a read of the Base database on its version stamp, then runs the read through a separate
 * TDM1 built on the same session and paths.
 */
#include "packs/BaseAsItStands.h"

#include "engine/DatabaseSlots.h"
#include "engine/ReadingWrappers.h"

#include <tuple>

namespace packs {

bool readFromBaseAsItStands(engine::TDM1& dm, int build, const std::function<bool(engine::TDM1&)>& read) {
    engine::Session& session = dm.context().session();
    const std::string base = dm.context().paths().of(engine::Slot::Base);
    int v = 0, sp = 0, bb = 0;
    // Tuples compare part by part, e.g. stamp 8.0.3 with build 5 gives (8,0,3) < (8,0,5), so no
    // read happens.
    if (!engine::dm_read_VersionServicePackBuild(session, base, v, sp, bb) ||
        std::make_tuple(v, sp, bb) < std::make_tuple(8, 0, build)) {
        return false;
    }
    engine::RunContext context(session, dm.context().paths());
    engine::TDM1 reader(context);
    return reader.OpenDataBase(base) && read(reader);
}

} // namespace packs
