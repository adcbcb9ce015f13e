/*
 * Runs a pack's table against its databases. runPack first checks that the table names every
 * journal slot exactly once. For each database it closes any open one, decides readiness, and then
 * either runs the rows or adds their weight as skipped. Finally fw_Write_Result compares KolvoStep
 * with KolvoSP. Each row asks its Goal first: a reached goal counts the row's steps without
 * running it, and an unanswerable goal ends the part. Flow values pass up through runRow and
 * runRows. runPackWrapper builds the RunContext and TDM1 around one pack and returns the count and
 * the first failure.
 */
#include "engine/PackFrame.h"

#include "environment/EventLog.h"
#include "environment/KvSetting.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "platform/Switches.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace engine {
namespace {

enum class Readiness {
    Ready,   // open and at the required stamp: the part runs
    Skipped, // not there or at another stamp: its weight counts
    Failed,  // there but it would not open: the pack ends at once and fails
};

Readiness databaseReady(TDM1& dm, const PackTable& pack, Slot slot) {
    const DatabasePaths& paths = dm.context().paths();
    // An absent slot or a missing file is Skipped, so its part's weight is still added and the
    // total can match.
    if (!paths.present(slot) || !platform::fileExists(paths.of(slot))) {
        return Readiness::Skipped;
    }
    // On Ready the database is left open for the rows, and runPack closes it afterwards.
    if (!dm.OpenDataBase(paths.of(slot))) {
        dm.reportOpenFailure(paths.of(slot));
        return Readiness::Failed;
    }
    if (!pack.required) {
        return Readiness::Ready;
    }
    const auto& s = *pack.required;
    // A false result may mean another stamp or a lost connection; the check below tells the two
    // apart.
    if (dm.control_Version(s.Vers, s.SP, s.BB, s.BB_New)) {
        return Readiness::Ready;
    }
    // A stamp that could not be read because the database stopped answering (a server that went)
    // is no other stamp: passing the database over would count its part as done.
    if (!dm.IBDatabase1.connected() || !dm.IBDatabase1.ping()) {
        dm.logFailure("SELECT Version, ServicePack, Build FROM kv_Setting",
                      std::runtime_error("the database stopped answering"));
        return Readiness::Failed;
    }
    return Readiness::Skipped;
}

Flow runRow(TDM1& dm, const Operation& row) {
    // A reached goal adds the full row.steps, so a rerun reaches the same total as a first run.
    if (row.goal.asks()) {
        const std::optional<bool> reached = row.goal.reached(dm);
        // The database cannot say what an earlier run did: nothing more of this part may run.
        if (!reached) {
            return Flow::EndPart;
        }
        if (*reached) {
            dm.context().inc_KolvoStep(row.steps);
            return Flow::Next;
        }
    }
    // A group has no run of its own. Its nested rows each count their own steps, so nothing is
    // added here for the group.
    if (!row.rows.empty()) {
        return runRows(dm, row.rows);
    }
    const Done done = row.run(dm);
    dm.context().inc_KolvoStep(done.steps);
    // A row of one step whose change returns 0 with Next becomes EndPart, while EndPack passes
    // through unchanged. Rows of zero steps keep their own flow.
    return done.steps < row.steps && done.flow == Flow::Next ? Flow::EndPart : done.flow;
}

std::string catalogueName(const std::string& name) {
    // Used only in goal descriptions; the probes get the names as given.
    return platform::upperAscii(name);
}

// The catalogue's answer turned round: a thing gone is what a drop was to reach.
Goal negated(std::string what, std::function<std::optional<bool>(TDM1&)> present) {
    return Goal(std::move(what), [present = std::move(present)](TDM1& dm) -> std::optional<bool> {
        const auto found = present(dm);
        // nullopt passes through unchanged, so an unanswered probe still ends the part instead of
        // reading as "gone".
        if (!found) {
            return std::nullopt;
        }
        return !*found;
    });
}

bool partTimesOn() {
    const char* flag = std::getenv(platform::switches::kPartTimes);
    // Only exactly "1" switches timing on; any other value leaves it off.
    return flag != nullptr && std::string(flag) == "1";
}

// With ZURUZOD_PART_TIMES=1 in the environment the frame tells on standard
// error how long each database part, the journal and the whole pack took.
class PartTimes {
public:
    // The switch is read once, when the object is built.
    explicit PartTimes(int number) : m_number(number), m_on(partTimesOn()) {}
    void lap(const std::string& what) {
        // lap runs even when output is off, so each lap still moves the stopwatch's lap mark.
        const double seconds = m_watch.lap();
        if (m_on) {
            std::fprintf(stderr, "pack 8.00.%02d %s: %.3f s\n", m_number, what.c_str(), seconds);
        }
    }
    void total() const {
        if (m_on) {
            std::fprintf(stderr, "pack 8.00.%02d total: %.3f s\n", m_number, m_watch.total());
        }
    }

private:
    int m_number;
    bool m_on;
    Stopwatch m_watch;
};

} // namespace

void stepTime(int number, const std::string& what, double seconds) {
    // Unlike PartTimes, this reads the environment on every call.
    if (partTimesOn()) {
        std::fprintf(stderr, "pack 8.00.%02d %s: %.3f s\n", number, what.c_str(), seconds);
    }
}

double Stopwatch::lap() {
    // Returns the seconds since the previous lap and moves the mark to now.
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_lap).count();
    m_lap = now;
    return seconds;
}

double Stopwatch::total() const {
    return std::chrono::duration<double>(Clock::now() - m_start).count();
}

Goal Goal::runsAgain(std::string why) {
    // A Goal with no probe; its text says why running again is harmless.
    return Goal(std::move(why), nullptr);
}

Goal::Goal(std::string what, std::function<std::optional<bool>(TDM1&)> reached)
    : m_what(std::move(what)), m_reached(std::move(reached)) {}

Goal Goal::columnPresent(std::string table, std::string column) {
    return Goal("column " + catalogueName(table) + "." + catalogueName(column) + " there",
                [=](TDM1& dm) { return dm.columnPresent(table, column); });
}

Goal Goal::columnGone(std::string table, std::string column) {
    return negated("column " + catalogueName(table) + "." + catalogueName(column) + " gone",
                   [=](TDM1& dm) { return dm.columnPresent(table, column); });
}

Goal Goal::tablePresent(std::string table) {
    return Goal("table " + catalogueName(table) + " there", [=](TDM1& dm) { return dm.tablePresent(table); });
}

Goal Goal::tableGone(std::string table) {
    return negated("table " + catalogueName(table) + " gone", [=](TDM1& dm) { return dm.tablePresent(table); });
}

Goal Goal::indexPresent(std::string index) {
    return Goal("index " + index + " there", [=](TDM1& dm) { return dm.indexPresent(index); });
}

Operation group(Goal goal, Part rows) {
    // A group's steps are the sum of its rows' steps, so KolvoSP weighs a group the same as its
    // rows laid out flat.
    Operation operation{.steps = weightOf(rows), .run = nullptr, .goal = std::move(goal)};
    operation.reformats = reformatsOf(rows);
    operation.rows = std::move(rows);
    return operation;
}

Operation withGoal(Goal goal, Operation row) {
    row.goal = std::move(goal);
    return row;
}

Part joined(std::vector<Part> parts) {
    // The rows are moved out of the parts, which were taken by value.
    Part rows;
    for (auto& part : parts) {
        for (auto& row : part) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

Flow runRows(TDM1& dm, const Part& rows) {
    for (const auto& row : rows) {
        const Flow flow = runRow(dm, row);
        if (flow != Flow::Next) {
            return flow;
        }
    }
    return Flow::Next;
}

int weightOf(const Part& part) {
    // Counts only top-level rows; groups already carry their children's sum.
    return std::accumulate(part.begin(), part.end(), 0,
                           [](int sum, const Operation& operation) { return sum + operation.steps; });
}

int KolvoSP(const PackTable& pack) {
    return std::accumulate(pack.databases.begin(), pack.databases.end(), 0,
                           [](int sum, const PackDatabase& database) { return sum + weightOf(database.part); });
}

Reformats reformatsOf(const PackTable& pack) {
    Reformats reformats;
    for (const auto& database : pack.databases) {
        for (const auto& table : reformatsOf(database.part)) {
            // Tallies per slot and per upper-cased table how many rows reformat it. Two
            // fc_ColumnAdd rows on "Foo" in one slot give reformats[slot]["FOO"] == 2.
            ++reformats[database.slot][platform::upperAscii(table)];
        }
    }
    return reformats;
}

std::vector<std::string> reformatsOf(const Part& part) {
    std::vector<std::string> tables;
    for (const auto& operation : part) {
        tables.insert(tables.end(), operation.reformats.begin(), operation.reformats.end());
    }
    return tables;
}

std::string tableFault(const PackTable& pack) {
    // Each slot in kJournalOrder must appear exactly once across databases and passedOver
    // together. The first slot in that order that breaks this yields the text, for example
    // "service pack 8.00.07: its table names the … database twice".
    std::map<Slot, int> named;
    for (const auto& database : pack.databases) {
        ++named[database.slot];
    }
    for (const Slot slot : pack.passedOver) {
        ++named[slot];
    }
    char title[32];
    // snprintf truncates to the buffer instead of writing past it.
    std::snprintf(title, sizeof title, "service pack 8.00.%02d", pack.number);
    for (const Slot slot : kJournalOrder) {
        const int times = named[slot];
        if (times != 1) {
            const std::string database = std::string("the ") + slotInfo(slot).name + " database";
            return std::string(title) + ": its table " +
                   (times == 0 ? "has no row for " + database : "names " + database + " twice");
        }
    }
    return {};
}

bool runPack(TDM1& dm, const PackTable& pack) {
    // A faulty table is recorded as the failure before any database is touched or any step
    // counted.
    if (const std::string fault = tableFault(pack); !fault.empty()) {
        dm.context().recordFailure(fault);
        return false;
    }
    PartTimes times(pack.number);
    for (const auto& database : pack.databases) {
        // Closes whatever the previous part or caller left open, so each part starts from its own
        // attachment.
        dm.CloseDataBase();
        platform::ui().databaseUnderWay(slotInfo(database.slot).name);
        bool goOn = true;
        try {
            const Readiness readiness = databaseReady(dm, pack, database.slot);
            if (readiness == Readiness::Ready) {
                dm.context().markProcessed(database.slot);
                goOn = runRows(dm, database.part) != Flow::EndPack;
            } else if (readiness == Readiness::Skipped) {
                // Adding the skipped weight keeps the later total check equal to KolvoSP.
                dm.context().inc_KolvoStep(weightOf(database.part));
            } else {
                // The parts after it may need what it was to give them, such as a list read from it.
                goOn = false;
            }
        } catch (...) {
            // The database is closed before the exception travels on, so none stays attached.
            dm.CloseDataBase();
            throw;
        }
        dm.CloseDataBase();
        times.lap(slotInfo(database.slot).name);
        // goOn turns false only on EndPack or Failed; an EndPart moves on to the next database
        // with its missing steps left for the total check. Returning here writes no journal at
        // all.
        if (!goOn) {
            times.total();
            return false;
        }
    }
    platform::ui().databaseUnderWay("");
    enterPackPlace("journal", pack.number);
    const bool written = dm.fw_Write_Result(0, pack.number, KolvoSP(pack));
    times.lap("journal");
    times.total();
    return written;
}

void enterPackPlace(const char* what, int number) {
    char place[32];
    std::snprintf(place, sizeof place, "%s 8.00.%02d", what, number);
    platform::boundaryPlace(place);
}

PackResult runPackWrapper(Session& session, int number, const std::function<bool(TDM1&)>& method) {
    RunContext context(session);
    enterPackPlace("pack", number);
    environment::fw_Write_Register(402, {}, 80000 + number);
    PackResult result;
    {
        // The module lives only inside this block, so it is destroyed before the context's failure
        // and count are copied out.
        TDM1 module(context);
        result.installed = method(module);
    }
    result.firstFailure = context.firstFailure();
    result.KolvoStep = context.KolvoStep();
    if (result.installed) {
        // Written only when the pack installed.
        environment::fw_Write_Register(403);
    }
    return result;
}

void gauge2_Show(int Value) {
    // Values below 10 hide the inner gauge instead: 9 hides it, 10 shows it.
    if (Value < 10) {
        platform::ui().innerGaugeHide();
        return;
    }
    platform::ui().innerGaugeShow(Value);
    // Lets the window repaint the gauge before work resumes.
    platform::ui().processEvents();
}

void gauge2_Next() {
    platform::ui().innerGaugeNext();
}

void gauge2_Hide() {
    platform::ui().innerGaugeHide();
    platform::ui().processEvents();
}

} // namespace engine
