/*
 * Checks the headless status command, in text and with --json, on installations laid out from a
 * spec or built by running the packs through a chain. The main test snapshots every file's bytes,
 * runs status, and checks the exit code, that no file changed, the listed packs and key texts. It
 * also checks that the verdict section equals what detectState gives the wizard on the same
 * installation. Further tests cover a temporary folder with no room, an unreadable installation
 * and a run under way. The last test runs status --json and then a real run: the packs listed must
 * be the packs begun, and an impossible run must change no stamp and leave no marker.
 */
#include "HeadlessCommand.h"
#include "RunSupport.h"

#include "engine/DatabaseSlots.h"
#include "engine/TableFormats.h"
#include "environment/PreFlight.h"
#include "packs/PackList.h"
#include "platform/NamedLock.h"
#include "run/StateDetection.h"
#include "support/ChainInstallation.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using run_testing::CommandResult;

// Every file under the folder with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    // Keyed by path, so two snapshots compare with a plain map ==.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // files[...] creates the entry, and the read fills it in place.
            platform::readWholeFile(entry.path().string(), files[entry.path().string()]);
        }
    }
    return files;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines of a section of the status text: those after its heading, without their indent, up to an empty line.
std::vector<std::string> section(const std::string& text, const std::string& heading) {
    // The heading line switches on collection and each line indented by two spaces is kept without
    // its indent. The first line without that indent, an empty one included, ends the section. A
    // missing heading gives an empty vector.
    std::vector<std::string> result;
    bool inside = false;
    for (const auto& line : linesOf(text)) {
        if (line == heading) {
            inside = true;
        } else if (inside && line.rfind("  ", 0) != 0) {
            break;
        } else if (inside) {
            result.push_back(line.substr(2));
        }
    }
    return result;
}

// The verdict of the wizard's own detection on the same installation, from the line "База: " on.
std::vector<std::string> wizardVerdict(const testing_support::TestInstallation& installation) {
    testing_support::ScriptedUserInterface ui;
    // Answers No to any restore offer, so the wizard's detection leaves a run marker where it is.
    ui.answers = {false};
    environment::Files712 = {};
    environment::control_UpgradeFiles(installation.preFlightEnvironment());
    environment::TProgramInfo info;
    engine::Session session;
    const run::DetectedState state = run::detectState(session, info);
    // Skips the lines before the database listing, such as an unfinished-run notice. If there is
    // no such line, `first` is end() and the result is empty.
    auto first = std::find_if(state.lines.begin(), state.lines.end(),
                              [](const std::string& line) { return line.rfind("База: ", 0) == 0; });
    return {first, state.lines.end()};
}

tools::InstallationSpec release712(tools::Stamp stamp) {
    tools::InstallationSpec spec = run_testing::stampedSpec(stamp);
    spec.release = tools::Release::V712;
    return spec;
}

// Keeps the first `keep` bytes of the file; with 8192 this makes Base fail to open.
void truncateTo(const std::string& path, size_t keep) {
    std::string bytes;
    platform::readWholeFile(path, bytes);
    platform::replaceFileContents(path, bytes.substr(0, keep));
}

// An installation through the packs up to 8.00.0N when chainThrough is above 0, else laid out as
// `spec` describes it; it lives in whichever of the two holders it was made in.
const testing_support::TestInstallation& laidOut(int chainThrough, const tools::InstallationSpec& spec,
                                                 std::optional<testing_support::ChainInstallation>& chain,
                                                 std::optional<testing_support::TestInstallation>& plain) {
    // emplace builds the installation inside the caller's optional. The returned reference is
    // valid only while that optional lives; ChainInstallation(n) runs the packs through 8.00.0n.
    return chainThrough > 0 ? chain.emplace(chainThrough).installation() : plain.emplace(spec);
}

struct Case {
    const char* name;
    tools::InstallationSpec spec;
    // Zero means the installation is laid out from `spec`.
    int chainThrough; // above 0: an installation through the packs up to 8.00.0N instead of one laid out from `spec`
    std::function<void(const testing_support::TestInstallation&)> change;
    int status;
    std::vector<std::string> packs;
    std::vector<std::string> shown; // texts the status prints
};

// Each entry is the pack's number, two spaces and its step count, as the packs section prints it.
const std::vector<std::string> kAllPacks = {"8.00.01  143 steps", "8.00.02  238 steps", "8.00.03  71 steps",
                                            "8.00.04  225 steps", "8.00.05  27 steps",  "8.00.06  58 steps",
                                            "8.00.07  31 steps"};

std::vector<std::string> withConversion(std::vector<std::string> packs) {
    // The 7.12 case adds the conversion pack 8.00.00 ahead of the others.
    packs.insert(packs.begin(), "8.00.00  21 steps");
    return packs;
}

// The table that the packs alter most, as "Database.TABLE".
std::string tableAlteredAhead() {
    // Sums each (slot, table) reformat count over all packs. max_element with this comparator
    // returns the first of equal maxima, so ties go to the smallest key in map order.
    std::map<std::pair<engine::Slot, std::string>, int> totals;
    for (const auto& pack : packs::allPacks()) {
        for (const auto& [slot, tables] : pack.reformats) {
            for (const auto& [table, count] : tables) {
                totals[{slot, table}] += count;
            }
        }
    }
    const auto most = std::max_element(totals.begin(), totals.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return std::string(engine::slotInfo(most->first.first).name) + "." + most->first.second;
}

tools::InstallationSpec atTheFormatLimit(const std::string& table) {
    // Setting the table's record-format count to kMaxTableFormats means the next alteration a pack
    // makes would pass the limit.
    tools::InstallationSpec spec = run_testing::stampedSpec({8, 0, 0});
    spec.formats[table] = engine::kMaxTableFormats;
    return spec;
}

} // namespace

// Each installation is listed, judged as the wizard judges it and planned as a run would
// go; the exit code says whether a run is possible, and no file of the installation changes.
TEST(StatusCommand, ListsJudgesAndPlansWithoutChangingAnything) {
    const auto nothing = [](const testing_support::TestInstallation&) {};
    const std::string altered = tableAlteredAhead();
    // Splits at the first dot, so "Base.TABLE" gives "TABLE".
    const std::string alteredTable = altered.substr(altered.find('.') + 1);
    // Worked rows: Config at 8.0.2 lists packs from 8.00.03 on. A Sorvin at 8.0.3 beside others at
    // 8.0.5 lists from 8.00.06, so Sorvin does not lower the start. The chain through 8.00.02
    // starts at 8.00.03, and the unfinished run at 8.0.3 at 8.00.04. A missing or damaged Base
    // still lists every pack but exits 1.
    const Case cases[] = {
        {"7.12 installation",
         release712({7, 12, 4}),
         0,
         nothing,
         0,
         withConversion(kAllPacks),
         {"Base (7.12)", "stamp 7.12.4", "the version-8 set is incomplete; a run copies the 7.12 files first"}},
        {"8.0.0 everywhere",
         run_testing::stampedSpec({8, 0, 0}),
         0,
         nothing,
         0,
         kAllPacks,
         {"Base  ", "opens, stamp 8.0.0", "A run is possible."}},
        {"mixed stamps",
         run_testing::stampedSpec({8, 0, 5}, {{"Config", {8, 0, 2}}}),
         0,
         nothing,
         0,
         {kAllPacks.begin() + 2, kAllPacks.end()},
         {"opens, stamp 8.0.2", "opens, stamp 8.0.5"}},
        {"a Sorvin file left past 8.0.2",
         run_testing::stampedSpec({8, 0, 5}, {{"Sorvin", {8, 0, 3}}}),
         0,
         nothing,
         0,
         {kAllPacks.begin() + 5, kAllPacks.end()},
         {"opens, stamp 8.0.3", "A run is possible."}},
        {"a newer update",
         run_testing::stampedSpec({8, 1, 0}),
         0,
         nothing,
         1,
         {},
         {"У Вас установлено более новое обновление", "No run is possible."}},
        {"Base missing",
         run_testing::stampedSpec({8, 0, 0}, {}, {"Base"}),
         0,
         nothing,
         1,
         kAllPacks,
         {"Base.fdb\n    missing", "FAILED  the version-8 set is incomplete"}},
        {"Base damaged",
         run_testing::stampedSpec({8, 0, 0}),
         0,
         [](const testing_support::TestInstallation& installation) { truncateTo(installation.database("Base"), 8192); },
         1,
         kAllPacks,
         {"Base.fdb\n    does not open: ", "FAILED  cannot be opened: "}},
        {"through 8.00.02",
         {},
         2,
         nothing,
         0,
         {kAllPacks.begin() + 2, kAllPacks.end()},
         {"journal: Base 8.0.1", "journal: Base 8.0.2"}},
        {"a table at the limit of record formats",
         atTheFormatLimit(altered),
         0,
         nothing,
         1,
         kAllPacks,
         {"FAILED  past Firebird's limit of 255 record formats: ", ".fdb: " + alteredTable + " at 255 formats"}},
        {"an unfinished run",
         run_testing::stampedSpec({8, 0, 3}),
         0,
         [](const testing_support::TestInstallation& installation) {
             // Writes the run marker naming a backup folder under the data root, the state that an
             // interrupted run leaves behind.
             platform::replaceFileContents(installation.layout().dataRoot + "zuruzod-upgrade-run.txt",
                                           installation.layout().dataRoot + "zuruzod-backup-20260101-000000/\n");
         },
         1,
         {kAllPacks.begin() + 3, kAllPacks.end()},
         {"FAILED  a previous run did not finish", "upgrade-headless run --restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both holders live inside the loop body, so each case's installation goes at the end of
        // its pass.
        std::optional<testing_support::ChainInstallation> chain;
        std::optional<testing_support::TestInstallation> plain;
        const testing_support::TestInstallation& installation = laidOut(c.chainThrough, c.spec, chain, plain);
        // The change is made before the snapshot, so only what the status command itself does is
        // measured.
        c.change(installation);
        const auto before = filesUnder(installation.layout().root);

        const CommandResult result = run_testing::runHeadlessCommand(installation.layout(), {"status"});
        // Both forms must give the same exit code: 0 when a run is possible, 1 when it is not.
        const CommandResult json = run_testing::runHeadlessCommand(installation.layout(), {"status", "--json"});

        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        EXPECT_EQ(json.status, c.status) << json.out << json.err;
        // Compares every path and every byte under the root.
        EXPECT_TRUE(filesUnder(installation.layout().root) == before) << "a file of the installation changed";
        EXPECT_EQ(section(result.out, "Packs a run would install:"), c.packs) << result.out;
        for (const auto& text : c.shown) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
        }
        // The verdict status prints must match the wizard's own lines, from the database listing
        // on.
        EXPECT_EQ(section(result.out, "The program's verdict:"), wizardVerdict(installation)) << result.out;
        EXPECT_NE(json.out.find(std::string("\"runPossible\":") + (c.status == 0 ? "true" : "false")),
                  std::string::npos)
            << json.out;
        EXPECT_NE(json.out.find("{\"name\":\"Base\",\"path\":"), std::string::npos) << json.out;
    }
}

// Status reads private copies of the databases: when none can be made, it says so and where,
// instead of calling the databases unopenable and the installation not ready.
TEST(StatusCommand, ATemporaryFolderWithoutRoomForItsCopiesIsNamedAndExitsWith2) {
    const testing_support::TestInstallation installation(run_testing::stampedSpec({8, 0, 5}));
    testing_support::TempDir output;
    // TMPDIR points at a folder that does not exist, so status has nowhere to make its private
    // copies.
    const std::string missing = output.path() + "no-such-folder";

    const CommandResult result =
        run_testing::runHeadlessCommand(installation.layout(), {"status"}, {{"TMPDIR", missing}});

    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("set TMPDIR to a folder with room for it"), std::string::npos) << result.err;
    // The missing copies must not be reported as databases that do not open.
    EXPECT_EQ(result.out.find("does not open"), std::string::npos) << result.out;
}

TEST(StatusCommand, AnInstallationThatCannotBeReadExitsWith2) {
    testing_support::TempDir folder;
    // The layout has only an empty registry.ini under the machine configuration. The
    // installation's registry key therefore cannot be found, and the error must name that key.
    tools::InstallationLayout layout;
    layout.root = folder.path();
    layout.machineConfig = folder.path() + "machine/";
    layout.userConfig = folder.path() + "user/";
    ASSERT_TRUE(platform::createDirectories(layout.machineConfig + "Vesk/"));
    ASSERT_TRUE(platform::createDirectories(layout.userConfig));
    platform::replaceFileContents(layout.machineConfig + "Vesk/registry.ini", "");

    const CommandResult result = run_testing::runHeadlessCommand(layout, {"status"});
    const CommandResult json = run_testing::runHeadlessCommand(layout, {"status", "--json"});

    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("SOFTWARE\\Vesk\\Калвер\\8.00"), std::string::npos) << result.err;
    // Text output stays empty, and the JSON form begins with readable set to false.
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.out.rfind("{\"readable\":false,", 0), 0u) << json.out;
}

// While a run goes, its marker and backup are its own: status says that a run is under way (the
// installation's lock, which the runs of every user take, is held) and advises nothing that would
// touch them. Nor does it read the databases, which the run holds and changes as it goes.
TEST(StatusCommand, DuringARunItSaysARunIsUnderWayAndAdvisesNothing) {
    const testing_support::TestInstallation installation(run_testing::stampedSpec({8, 0, 3}));
    const auto& layout = installation.layout();
    platform::replaceFileContents(layout.dataRoot + "zuruzod-upgrade-run.txt",
                                  layout.dataRoot + "zuruzod-backup-20260101-000000/\n");
    // The test process holds the installation's lock as a running run would, and status, which
    // runs as a separate command, must find it taken.
    platform::NamedLock running(platform::NamedLock::AtPath{layout.dataRoot + "zuruzod-upgrade.lock"});
    ASSERT_EQ(running.tryAcquire(), platform::NamedLock::Result::Acquired);

    const CommandResult result = run_testing::runHeadlessCommand(layout, {"status"});

    // Exit 1. Status names the lock, offers no restore or resume, does not call the run
    // unfinished, and reads no database, so Base's path never appears.
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("is running: it holds " + layout.dataRoot + "zuruzod-upgrade.lock"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("the upgrade program that is running keeps the marker"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("--restore"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("--resume"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("did not finish"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("not read: a run is under way"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(installation.database("Base")), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Packs a run would install"), std::string::npos) << result.out;

    const CommandResult json = run_testing::runHeadlessCommand(layout, {"status", "--json"});
    EXPECT_EQ(json.status, 1) << json.out << json.err;
    // In JSON the lock path is given as runUnderWay, and the databases array is empty.
    EXPECT_NE(json.out.find("\"runUnderWay\":\"" + layout.dataRoot + "zuruzod-upgrade.lock\",\"databases\":[]"),
              std::string::npos)
        << json.out;
}

namespace {

// The packs a status --json lists, as "8.00.0N".
std::vector<std::string> packsListed(const std::string& json) {
    std::vector<std::string> packs;
    const std::string key = "{\"pack\":\"";
    // Searching again from at + 1 moves past each match, so every pack entry is found once.
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        // The seven characters after the key are the pack's number, such as "8.00.03".
        packs.push_back(json.substr(at + key.size(), 7));
    }
    return packs;
}

// The packs a run began, as "8.00.0N".
std::vector<std::string> packsBegun(const std::string& out) {
    std::vector<std::string> packs;
    const std::string key = "Начало установки Service Pack 00.";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        // The two digits after the prefix are turned into the same "8.00.0N" form that packsListed
        // gives, so the two lists compare directly.
        packs.push_back("8.00." + out.substr(at + key.size(), 2));
    }
    return packs;
}

struct PredictionCase {
    const char* name;
    tools::InstallationSpec spec;
    int chainThrough; // above 0: an installation through the packs up to 8.00.0N instead of one laid out from `spec`
    std::function<void(const testing_support::TestInstallation&)> change;
    bool runPossible;
    // Takes back what `change` did that would keep the temporary folder from going.
    std::function<void(const testing_support::TestInstallation&)> undo = {};
};

// Runs its function when it goes, on every way out of a case.
class AtEnd {
public:
    explicit AtEnd(std::function<void()> then) : m_then(std::move(then)) {}
    // Runs even when a failed ASSERT leaves the case early.
    ~AtEnd() { m_then(); }
    // Copying is deleted so the function runs once, from the one owner.
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    std::function<void()> m_then;
};

// Base may not be written: read-only to a user, immutable to root, whom no mode binds.
void baseUnwritable(const testing_support::TestInstallation& installation) {
    const std::string base = installation.database("Base");
    // Root ignores permission bits, so the file is made immutable with chattr instead, and chattr
    // must succeed.
    if (::geteuid() == 0) {
        const testing_support::ProgramResult set = testing_support::runProgram("chattr", {"+i", base});
        ASSERT_EQ(set.status, 0) << set.err;
    } else {
        // The new permissions replace the old ones entirely, so every write bit is removed.
        std::filesystem::permissions(base, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    // Confirms that the file really cannot be written before the case depends on it.
    ASSERT_FALSE(platform::canReadAndWrite(base));
}

void baseWritable(const testing_support::TestInstallation& installation) {
    const std::string base = installation.database("Base");
    // Clears the immutable flag for root, then gives the owner read and write, so the temporary
    // folder can be removed.
    if (::geteuid() == 0) {
        testing_support::runProgram("chattr", {"-i", base});
    }
    std::filesystem::permissions(base, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A database put back on its own from a backup of an earlier release: Orders as the packs up to
// 8.00.02 left it.
void ordersFrom802(const testing_support::TestInstallation& installation) {
    // Builds a second chain through 8.00.02 and copies its Orders over the current one.
    const testing_support::ChainInstallation older(2);
    std::filesystem::copy_file(older.database("Orders"), installation.database("Orders"),
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace

// What status says a run would do is what the run then does: the same verdict, the packs it lists
// are the packs the run installs, and a run it calls possible ends with every database at 8.0.7 (or
// past it); one it calls impossible changes nothing.
TEST(StatusCommand, StatusPredictsTheRun) {
    const auto nothing = [](const testing_support::TestInstallation&) {};
    const auto sorvinLeft = [](const testing_support::TestInstallation& installation) {
        const testing_support::TestInstallation older(run_testing::stampedSpec({8, 0, 3}));
        // Copies a Sorvin file stamped 8.0.3 into the installation.
        std::filesystem::copy_file(older.database("Sorvin"), installation.database("Sorvin"));
    };
    const std::vector<PredictionCase> cases = {
        {"one database behind", {}, 5, ordersFrom802, true},
        {"one database ahead", run_testing::stampedSpec({8, 0, 6}, {{"Config", {8, 1, 0}}}), 0, nothing, true},
        {"one database missing",
         {},
         5,
         [](const testing_support::TestInstallation& installation) {
             std::filesystem::remove(installation.database("Pellix"));
         },
         true},
        {"a Sorvin file left past 8.0.2", {}, 5, sorvinLeft, true},
        {"an old Sorvin file put back",
         {},
         5,
         [](const testing_support::TestInstallation& installation) {
             const testing_support::TestInstallation older(run_testing::stampedSpec({8, 0, 2}));
             std::filesystem::copy_file(older.database("Sorvin"), installation.database("Sorvin"));
         },
         false},
        {"one database that does not open", run_testing::stampedSpec({8, 0, 5}), 0,
         [](const testing_support::TestInstallation& installation) { truncateTo(installation.database("Base"), 8192); },
         false},
        {"one database put back from before the conversion",
         run_testing::stampedSpec({800, 0, 3}, {{"Base", {712, 12, 4}}}), 0, nothing, false},
        {"one database that may not be written", run_testing::stampedSpec({8, 0, 5}), 0, baseUnwritable, false,
         baseWritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<testing_support::ChainInstallation> chain;
        std::optional<testing_support::TestInstallation> plain;
        const testing_support::TestInstallation& installation = laidOut(c.chainThrough, c.spec, chain, plain);
        // Declared after the installation's holders, so it is destroyed first and the undo runs
        // while the installation still exists.
        const AtEnd undone([&] {
            if (c.undo) {
                c.undo(installation);
            }
        });
        c.change(installation);
        // Every version-8 database's stamp is recorded before any command runs, to compare after
        // the run.
        std::map<std::string, std::tuple<int, int, int>> before;
        for (const auto& name : tools::databaseNames(tools::Release::V8)) {
            before[name] = run_testing::stampOf(installation.database(name));
        }

        const CommandResult status = run_testing::runHeadlessCommand(installation.layout(), {"status", "--json"});
        // The real run goes on the same installation right after status.
        const CommandResult run = run_testing::runHeadlessCommand(installation.layout(), {"run"});

        const bool possible = status.out.find("\"runPossible\":true") != std::string::npos;
        EXPECT_EQ(possible, c.runPossible) << status.out;
        // An impossible run must fail, begin no pack, leave every stamp as recorded, and leave no
        // run marker.
        if (!possible) {
            EXPECT_NE(run.status, 0) << run.out << run.err;
            EXPECT_TRUE(packsBegun(run.out).empty()) << run.out;
            for (const auto& [name, stamp] : before) {
                EXPECT_EQ(run_testing::stampOf(installation.database(name)), stamp) << name;
            }
            EXPECT_FALSE(platform::fileExists(installation.layout().dataRoot + "zuruzod-upgrade-run.txt"));
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // The packs the run began must equal the packs status listed, in the same order.
        EXPECT_EQ(packsBegun(run.out), packsListed(status.out)) << status.out << run.out;
        for (const auto& name : tools::databaseNames(tools::Release::V8)) {
            const std::string path = installation.database(name);
            const auto [version, servicePack, build] = run_testing::stampOf(path);
            // Skips missing databases, and a Sorvin whose build was 3 or more before the run,
            // since no pack visits it.
            if (!platform::fileExists(path) || (name == "Sorvin" && std::get<2>(before[name]) >= 3)) {
                continue;
            }
            // Tuples compare lexicographically, so a database already past 8.0.7, such as 8.1.0,
            // also passes.
            EXPECT_GE(std::make_tuple(version, servicePack, build), std::make_tuple(8, 0, 7)) << name;
        }
    }
}
