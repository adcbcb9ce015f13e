/*
 * Before a run changes anything, control_SetOpens walks the version-8 set in journal order and
 * stops at the first present database that will not open or that another program holds busy. It
 * writes a run-log line, an event-log entry and a message box for that database. silentDatabases
 * gathers the existing files of the version-8 set, and of the 7.12 set when Files712.file7 is set,
 * without duplicates. It asks the engine in one call which of them do not answer, and names each
 * silent one in the event log.
 */
#include "run/SetCheck.h"

#include "engine/DatabaseCheck.h"
#include "engine/DatabaseSlots.h"
#include "engine/DatabaseValidation.h"
#include "environment/EventLog.h"
#include "environment/PreFlight.h"
#include "environment/RunLog.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"

#include <algorithm>

namespace run {

// Returns true when every present database passes, and also when none is present; an absent slot
// or a missing file is passed over, not counted as a failure.
bool control_SetOpens() {
    for (const engine::Slot slot : engine::kJournalOrder) {
        const std::string path = engine::slotPath(slot);
        if (!engine::slotPresent(slot) || !platform::fileExists(path)) {
            continue;
        }
        // An empty problem means the database opens; only then is it asked whether another program
        // holds it.
        const std::string problem = engine::databaseProblem(path);
        if (problem.empty()) {
            // Another program's changes, not yet committed, would hold the run's up at each lock.
            if (const std::string inUse = engine::databaseInUse(path); !inUse.empty()) {
                environment::ZapisMemo3("База данных занята: " + path + ": " + inUse);
                environment::ZapisMemo3("Ничего не изменено");
                environment::fw_Write_Register(environment::kDatabaseInUseEvent, path + ": " + inUse);
                platform::ui().showMessage("База данных занята другими программами:\r" + path + "\r\r" + inUse +
                                           "\r\rЗакройте их и повторите установку");
                return false;
            }
            continue;
        }
        environment::ZapisMemo3("База данных не открывается: " + path + ": " + problem);
        environment::ZapisMemo3("Ничего не изменено");
        environment::fw_Write_Register(environment::kDatabaseUnopenableEvent, path + ": " + problem);
        platform::ui().showMessage("База данных не открывается:\r" + path + "\r\r" + problem);
        return false;
    }
    return true;
}

std::vector<std::string> silentDatabases() {
    std::vector<std::string> paths;
    const auto add = [&paths](const std::string& path) {
        // Empty paths and missing files are dropped, and a path seen before is not added again, so
        // a file shared by two slots is asked about once.
        if (!path.empty() && platform::fileExists(path) && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    };
    for (const engine::Slot slot : engine::kJournalOrder) {
        if (engine::slotPresent(slot)) {
            add(engine::slotPath(slot));
        }
        if (environment::Files712.file7) {
            add(engine::slotPath712(slot));
        }
    }
    // The window keeps its events going meanwhile.
    const auto keepGoing = [] {
        platform::ui().processEvents();
        return false;
    };
    const std::vector<engine::Answer> answers = engine::databasesAnswer(paths, keepGoing);
    std::vector<std::string> silent;
    for (size_t i = 0; i < paths.size(); ++i) {
        // answers[i] is read as the answer for paths[i], so databasesAnswer must give one answer
        // per path, in the same order.
        if (answers[i] == engine::Answer::Silent) {
            environment::fw_Write_Register(environment::kDatabaseSilentEvent, paths[i] + ": " + engine::silenceText());
            silent.push_back(paths[i]);
        }
    }
    return silent;
}

} // namespace run
