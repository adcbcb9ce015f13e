/*
 * Walks the steps into an installation in order, stopping at the first that fails and returning
 * which one it was, with the problem in words. The event log's opening line is written only after
 * the key checks out.
 */
#include "run/InstallationEntry.h"

#include "engine/firebird/FbStatus.h"
#include "environment/DataBaseFiles.h"
#include "environment/EventLog.h"
#include "environment/InstallCheck.h"
#include "platform/Registry.h"

#include <optional>

namespace run {

Entry enterInstallation(const EntryOptions& options) {
    std::optional<environment::EventLogPause> nothingRecorded;
    if (!options.recorded) {
        // Held until this function returns, so it covers every event-log write made during entry.
        nothingRecorded.emplace();
    }
    if (!environment::control_Install("h")) {
        return {EntryStop::Key,
                "the installation key SOFTWARE\\Vesk\\Калвер\\8.00 with DirProgram, DirBase, typeInstall and a "
                "numeric NumberFirm must be in " +
                    platform::RegistryStore::placeOf(platform::RegistryRoot::LocalMachine) +
                    ", and both folders must exist"};
    }
    environment::fw_Write_Register(0);
    // Called only when set; an empty function is skipped.
    if (options.onceKeyRead) {
        options.onceKeyRead();
    }
    if (!environment::read_DataBaseFiles()) {
        return {EntryStop::Locations, "the locations of the databases cannot be formed"};
    }
    // Without a client every database would fail alike; said once, it names where it was looked for.
    if (std::string missing = engine::fb::clientProblem(); !missing.empty()) {
        return {EntryStop::Client, std::move(missing)};
    }
    return {};
}

} // namespace run
