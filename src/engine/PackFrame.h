#pragma once

#include "engine/DataModule.h"
#include "engine/DatabaseSlots.h"
#include "engine/RunContext.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The stamp a database must carry for a pack to touch it (control_Version's arguments).
struct RequiredStamp {
    int Vers = 8;
    int SP = 0;
    int BB = 0;
    int BB_New = -1;
};

// What a row tells the frame about the database's part when it is done.
enum class Flow {
    Next,    // go on with the part's next row
    EndPart, // the rest of this database's part does not run; the pack goes on
    EndPack, // the pack ends at once with False, without its closing journal
};

// What a row did: the steps it counted (as many as it weighs when it reached its goal) and how
// the part goes on. A row that counted fewer steps than it weighs failed, and the part stops
// there: a run after it goes on from that row with the part's rows in their order, as a run
// without the failure would have met them (a column added after one that failed would take
// another place, a name dropped after a fill that failed would be lost).
struct Done {
    int steps = 0;
    Flow flow = Flow::Next;
};

// How a row knows that its goal is already reached, so that a pack run again on a database it
// already partly changed does what is left: the frame asks it first and, when it holds, counts
// the row's steps without running it. A row that has no such question runs again every time,
// and says why that changes nothing.
class Goal {
public:
    // The row runs every time: `why` says why running it again changes nothing (a read, a value
    // written again, a change that probes for itself).
    static Goal runsAgain(std::string why);
    Goal(std::string what, std::function<std::optional<bool>(TDM1&)> reached);

    static Goal columnPresent(std::string table, std::string column);
    static Goal columnGone(std::string table, std::string column);
    static Goal tablePresent(std::string table);
    static Goal tableGone(std::string table);
    static Goal indexPresent(std::string index);

    // What is asked ("column ACC.STRUCTURE gone"), or why the row runs every time.
    const std::string& what() const { return m_what; }
    bool asks() const { return static_cast<bool>(m_reached); }
    // Whether it holds; empty when the database cannot tell, and the part then ends there.
    std::optional<bool> reached(TDM1& dm) const { return m_reached(dm); }

private:
    std::string m_what;
    std::function<std::optional<bool>(TDM1&)> m_reached;
};

struct Operation;
// A database part as the table of its rows; an empty part does nothing.
using Part = std::vector<Operation>;

// One row of a database part: the steps it counts on its normal path, what it does, how it knows
// it has been done, and the tables it gives a new record format (a name for every such ALTER:
// Firebird keeps at most 255 formats a table, so a run checks them before it starts). A row is
// either one action (`run`) or a group of rows done together under one goal (`rows`).
struct Operation {
    int steps = 0;
    std::function<Done(TDM1&)> run;
    Goal goal;
    std::vector<std::string> reformats = {};
    Part rows = {};
};

// Rows run in order under one goal: when it holds, the whole group counts as done.
Operation group(Goal goal, Part rows);
// The same row, with a goal of its own in place of the one it had.
Operation withGoal(Goal goal, Operation row);

// The rows of the parts one after another.
Part joined(std::vector<Part> parts);

// The steps a part counts when all of its rows reach their goal.
int weightOf(const Part& part);

// Runs a part's rows in order, counting each row's steps in the run's context as it goes;
// each row whose goal is reached counts its steps without running, and the part stops at the
// first row that fails.
Flow runRows(TDM1& dm, const Part& rows);

// One database of a pack and the part the pack runs on it. The server Orders
// database is visited only when the server's alias names a file that exists.
struct PackDatabase {
    Slot slot;
    Part part;
};

// A service pack as a table: its number N (the stamp it writes is 0, N), the
// stamp it requires (none for the conversion), and its databases in the order
// it visits them. Every slot of the set is either one of its databases or passed
// over, once.
struct PackTable {
    int number = 0;
    std::optional<RequiredStamp> required;
    std::vector<PackDatabase> databases;
    // The databases the pack leaves as they are: it visits none of them and its journal stamps none.
    std::vector<Slot> passedOver = {};
    // What the parts carry from one database to the next (lists read in one and used in another):
    // the rows refer to it, and the table keeps it as long as they live.
    std::shared_ptr<void> working = {};
};

// What is wrong with a pack's table: a slot of the set it neither visits nor passes over (the
// journal would count it and never stamp it), or one it names twice. Empty when nothing is.
std::string tableFault(const PackTable& pack);

// The pack's expected step total: the weights of all its database parts.
int KolvoSP(const PackTable& pack);

// How many new record formats a pack gives each table (upper case) of each database, at most.
using Reformats = std::map<Slot, std::map<std::string, int>>;
Reformats reformatsOf(const PackTable& pack);
// The tables a part's rows give new formats.
std::vector<std::string> reformatsOf(const Part& part);

// The skeleton every pack follows: each database that opens (and carries the
// required stamp) gets its part, every other one counts its weight; then the
// journal decides. Returns the result of fw_Write_Result, or False at once when
// a part ends the pack or the table has a fault, which is then the pack's failure.
bool runPack(TDM1& dm, const PackTable& pack);

// How a pack's run ended: whether it was installed, and the first database failure that
// made it fail (the database, the statement and Firebird's text), for the run log.
struct PackResult {
    bool installed = false;
    std::string firstFailure;
    // The steps the pack counted, its journal walk's included.
    int KolvoStep = 0;
};

// Runs a pack method the way the wizard does: a context of its own with the step
// counter at 0, events 402 (with the pack's code) and 403 on success, a module made
// for the pack and freed afterwards, also when the method throws.
PackResult runPackWrapper(Session& session, int number, const std::function<bool(TDM1&)>& method);

// "pack 8.00.NN" or "journal 8.00.NN": the place of the boundaries that follow, for the boundary map.
void enterPackPlace(const char* what, int number);

// With ZURUZOD_PART_TIMES=1 in the environment, tells on standard error how long
// one long step of pack `number` took, as the frame tells the times of the parts.
void stepTime(int number, const std::string& what, double seconds);

// Seconds since it started and since its last lap: the times told with ZURUZOD_PART_TIMES=1.
class Stopwatch {
public:
    // The seconds since the last lap (or the start); a new lap begins.
    double lap();
    double total() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lap = m_start;
};

// The inner gauge of a long step.
void gauge2_Show(int Value);
void gauge2_Next();
void gauge2_Hide();

} // namespace engine
