/*
 * Fills the database paths from the installation's slots, and keeps a run's step count and its
 * first recorded failure.
 */
#include "engine/RunContext.h"

#include "platform/StepBoundary.h"
#include "platform/UserInterface.h"

namespace engine {

DatabasePaths DatabasePaths::ofInstallation() {
    DatabasePaths paths;
    for (const auto& info : allSlots()) {
        paths.set(info.slot, slotPath(info.slot));
    }
    return paths;
}

bool DatabasePaths::present(Slot slot) const {
    return slotCondition(slot, of(slot));
}

RunContext::RunContext(Session& session, DatabasePaths paths) : m_session(session), m_paths(std::move(paths)) {}

void RunContext::inc_KolvoStep(int Value) {
    m_KolvoStep += Value;
    // The overall gauge moves by the same Value as the counter, before the step boundary is
    // passed.
    platform::ui().overallGaugeAdd(Value);
    platform::stepBoundary();
}

void RunContext::recordFailure(const std::string& detail, bool lockConflict) {
    // Only the first failure is kept; later ones, lock conflicts included, change neither the
    // detail nor the flag.
    if (m_firstFailure.empty()) {
        m_firstFailure = detail;
        m_lockConflict = lockConflict;
    }
}

} // namespace engine
