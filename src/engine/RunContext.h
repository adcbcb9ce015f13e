#pragma once

#include "engine/DatabaseSlots.h"

#include <array>
#include <set>
#include <string>

namespace engine {

// What the data modules of one program share: the server's version, read at the first
// module's creation, and how long a write waits for a lock that another connection holds.
// The program makes one when it starts and hands it to what it runs.
struct Session {
    // The server's version times ten; 0 while unread, -1 when it could not be read as a number.
    int FirebirdVersion = 0;
    int lockWaitSeconds = 30;
};

// The databases of the set, a path for each slot, as the settings name them.
class DatabasePaths {
public:
    // The settings record's database files, and Sorvin.fdb in the version-8 folder.
    static DatabasePaths ofInstallation();

    const std::string& of(Slot slot) const { return m_paths[static_cast<size_t>(slot)]; }
    void set(Slot slot, std::string path) { m_paths[static_cast<size_t>(slot)] = std::move(path); }
    // The slot's condition holds: the server Orders file or the Sorvin file exists where it must.
    bool present(Slot slot) const;

private:
    std::array<std::string, 9> m_paths;
};

// One pack's run, or one reading of stamps: the steps it has counted, the first database
// failure that made it fail, the databases it processed and the databases it works on. The
// pack wrapper makes one for each pack, and the data module hands it to every operation.
class RunContext {
public:
    explicit RunContext(Session& session, DatabasePaths paths = DatabasePaths::ofInstallation());

    // The steps counted so far.
    int KolvoStep() const { return m_KolvoStep; }
    // Counts steps, moves the overall gauge by as many and passes a step boundary, where a
    // requested stop ends the run.
    void inc_KolvoStep(int Value);

    // The first failure recorded (the database, the statement and Firebird's text): a pack
    // fails silently, and the run names what made it fail.
    // lockConflict: another program's transaction held what the statement needed.
    void recordFailure(const std::string& detail, bool lockConflict = false);
    const std::string& firstFailure() const { return m_firstFailure; }
    bool firstFailureWasALockConflict() const { return m_lockConflict; }

    // The journal stamps only the databases that the pack processed: one it passed over keeps
    // its stamp, so that no database is stamped with changes it never received.
    void markProcessed(Slot slot) { m_processed.insert(slot); }
    bool processed(Slot slot) const { return m_processed.contains(slot); }

    const DatabasePaths& paths() const { return m_paths; }
    const std::string& fileSorvin() const { return m_paths.of(Slot::Sorvin); }
    Session& session() const { return m_session; }

private:
    Session& m_session;
    DatabasePaths m_paths;
    int m_KolvoStep = 0;
    std::string m_firstFailure;
    bool m_lockConflict = false;
    std::set<Slot> m_processed;
};

} // namespace engine
