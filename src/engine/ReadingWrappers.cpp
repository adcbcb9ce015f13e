/*
 * Each wrapper builds a RunContext and a TDM1 for one stamp reading and drops both on return, so
 * the reading's steps and failures stay out of any pack's context.
 */
#include "engine/ReadingWrappers.h"

#include "engine/DataModule.h"

namespace engine {

int dm_read_miniServicePackBuild(Session& session, int& vbb) {
    RunContext context(session);
    TDM1 module(context);
    return module.read_miniServicePackBuild(vbb);
}

bool dm_read_VersionServicePackBuild(Session& session, const std::string& nameBase, int& Ver, int& SP, int& BB) {
    RunContext context(session);
    TDM1 module(context);
    return module.read_VersionServicePackBuild(nameBase, Ver, SP, BB);
}

} // namespace engine
