#include "PackTestSupport.h"

#include "engine/DatabaseSlots.h"
#include "packs/PackList.h"

#include <map>

namespace {

using pack_testing::contentsOf;
using pack_testing::stampOf;
using pack_testing::withoutJournal;

using Rows = std::vector<std::string>;
using Contents = std::map<std::string, Rows>;

// What the databases of an installation hold, the journal's rows aside (a run that failed
// journals its failure). The GUIDs a run generates are compared too, unless `unstable` says
// they are new in each installation.
Contents contentsOfSet(const testing_support::ChainInstallation& chain, std::vector<std::string> unstable = {}) {
    unstable.insert(unstable.end(), {"UTIME", "KODLOG"});
    Contents contents;
    for (const auto& name : pack_testing::presentDatabases(chain.installation())) {
        contents[name] = withoutJournal(contentsOf(chain.database(name), unstable));
    }
    return contents;
}

void stampEverything(const testing_support::ChainInstallation& chain, int build) {
    for (const auto& name : pack_testing::presentDatabases(chain.installation())) {
        tools::runScript(chain.database(name), 12, "UPDATE kv_Setting SET Build = " + std::to_string(build) + ";");
    }
}

class ResumeTest : public ::testing::Test {
protected:
    engine::PackResult runPack(int n) { return packs::installPack(session, n); }

    testing_support::ScriptedUserInterface ui;
    engine::Session session;
};

// A pack run again on databases it has already changed whole, as after a failure in its journal
// walk, finds every row's goal reached: it changes nothing (the values it generates included) and
// counts the steps of a run that did the work. Every row whose goal matters shows here: without
// it, a fill would meet its dropped name column, a move would write its rows twice, a value would
// be written over the codes, a rebuilt table would be rebuilt from nothing.
TEST_F(ResumeTest, APackRunAgainAfterItFinishedChangesNothingAndCountsItsSteps) {
    for (int n = 1; n <= packs::lastPack(); ++n) {
        SCOPED_TRACE("8.00.0" + std::to_string(n));
        testing_support::ChainInstallation chain(n - 1);
        const engine::PackResult first = runPack(n);
        ASSERT_TRUE(first.installed) << first.firstFailure << ::testing::PrintToString(ui.messages);
        const Contents done = contentsOfSet(chain);

        stampEverything(chain, n - 1);
        const engine::PackResult again = runPack(n);

        EXPECT_TRUE(again.installed) << again.firstFailure;
        EXPECT_EQ(again.KolvoStep, first.KolvoStep);
        for (const auto& [name, rows] : contentsOfSet(chain)) {
            EXPECT_EQ(rows, done.at(name)) << name;
        }
    }
}

// A database part that stopped half-way, with what the rows before the failure changed
// committed: once the cause is gone, the pack run again gives the tables of a run without
// the failure and counts the same steps. A view that holds a column keeps its drop from
// going through, so the part stops at that row.
struct HalfWay {
    const char* name; // the case's name in the test's
    const char* kind;
    int pack;
    const char* database;
    const char* view; // the select of the view that holds a column
};

void PrintTo(const HalfWay& c, std::ostream* os) {
    *os << c.kind;
}

class ResumeHalfWay : public ResumeTest, public ::testing::WithParamInterface<HalfWay> {};

TEST_P(ResumeHalfWay, APartStoppedHalfWayIsFinishedByTheNextRun) {
    const HalfWay& c = GetParam();
    Contents clean;
    int cleanSteps = 0;
    {
        testing_support::ChainInstallation chain(c.pack - 1);
        const engine::PackResult result = runPack(c.pack);
        ASSERT_TRUE(result.installed) << result.firstFailure;
        clean = contentsOfSet(chain, {"MGUID"});
        cleanSteps = result.KolvoStep;
    }
    testing_support::ChainInstallation chain(c.pack - 1);
    tools::runScript(chain.database(c.database), 12, std::string("CREATE VIEW HOLDS_COLUMN AS SELECT ") + c.view + ";");

    const engine::PackResult failed = runPack(c.pack);
    EXPECT_FALSE(failed.installed);
    EXPECT_EQ(stampOf(chain.database(c.database)), std::make_tuple(8, 0, c.pack - 1));

    tools::runScript(chain.database(c.database), 12, "DROP VIEW HOLDS_COLUMN;");
    const engine::PackResult again = runPack(c.pack);

    ASSERT_TRUE(again.installed) << again.firstFailure;
    EXPECT_EQ(again.KolvoStep, cleanSteps);
    for (const auto& [name, rows] : contentsOfSet(chain, {"MGUID"})) {
        EXPECT_EQ(rows, clean.at(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ResumeHalfWay,
    ::testing::Values(
        // The drop of SET_WWW, the Base part's last row, fails: every row before it is done, each
        // engine operation's probe says so, and the fills find their name columns gone.
        HalfWay{"ProbesAndFillsDone", "probes and fills done", 1, "Base", "NumberMain FROM SET_WWW"},
        // The kit lists moved, their column's drop fails: the next run moves them again, over the
        // rows the first one wrote.
        HalfWay{"AMoveWhoseTargetHoldsRows", "a move whose target holds rows", 1, "Config",
                "Komplect FROM fur_Material"},
        // The group codes of set_SubParameter are in, the drop of its second name column fails:
        // the 0 that comes before the fill must not be written over the codes again.
        HalfWay{"AFillBetweenAValueAndADeletion", "a fill between a value and a deletion", 1, "Base",
                "S1 FROM set_SubParameter"},
        // The pointers' names go one table at a time after their fills.
        HalfWay{"FillsOfTheOrders", "fills of the Orders", 2, "Orders", "Karta FROM P_KARTA"},
        // A link table of 8.00.04 holds its rows, the drop of its list column fails.
        HalfWay{"AProfileListMoved", "a profile list moved", 4, "Base", "Profil FROM fur_Material2"},
        // The pair of limit columns is made and filled, the last drop of the part fails.
        HalfWay{"APairOfColumnsMade", "a pair of columns made", 7, "Config", "MinPriceSale FROM STOCK"}),
    [](const ::testing::TestParamInfo<HalfWay>& param) { return std::string(param.param.name); });

} // namespace
