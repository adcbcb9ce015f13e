/*
 * Checks the pure decisions behind the upgrade wizard, one table of cases per rule. decideState
 * turns the lowest version, service pack and build into message lines, a ready flag and a minimum
 * version. packRequired says whether a pack runs for the lowest stamp. standardPacks and
 * gaugeScale give the pack weights and the progress scale. Minima folds the stamps of several
 * databases into the lowest one. Each loop labels a failure with its stamp or pack, so a broken
 * row can be found at once.
 */
#include "run/StateDecision.h"
#include "packs/PackList.h"
#include "run/Minima.h"
#include "run/StandardPacks.h"
#include "run/UpgradeRun.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace {

// Each three-line message ends with an empty string, and the expected line lists keep it as a
// separator between messages.
const std::vector<std::string> kNotVersion7 = {"У Вас НЕ установлена версия программы 7", "Обратитесь к разработчику",
                                               ""};
const std::vector<std::string> kNewerVersion = {"У Вас установлена более новая версия программы",
                                                "Вы не можете вернуться к старой версии", ""};
const std::vector<std::string> kNewerUpdate = {"У Вас установлено более новое обновление",
                                               "Вы не можете вернуться к старому обновлению", ""};

// Builds the 7.12 warning with the stamp written as V.S.B, so {7, 11, 9} gives "(7.11.9)".
std::vector<std::string> old712(const std::string& stamp) {
    return {"У Вас НЕ установлено последнее обновление версии 7.12 (" + stamp + ")", "Обратитесь к разработчику", ""};
}

// Takes `a` by value, so the concatenation returns a new vector and leaves the constant messages
// untouched.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StateDecision, TheLowestStampDecidesWhatTheWizardMayDo) {
    struct Case {
        int V, S, B;
        std::vector<std::string> lines;
        bool ready;
        int minVersion;
    };
    // A warning does not by itself stop a run: {6, 12, 4} and {7, 12, 0} produce warnings yet stay
    // ready, while {7, 11, 9}, {8, 1, 0} and {9, 0, 0} are refused.
    const Case cases[] = {
        {6, 12, 4, kNotVersion7, true, 7},
        // Below 7 is taken as 7, so the 7.12 check then speaks of version 7.
        {0, 0, 0, joined(kNotVersion7, old712("7.0.0")), false, 7},
        {7, 11, 9, old712("7.11.9"), false, 7},
        {7, 12, 0, old712("7.12.0"), true, 7},
        {7, 12, 4, {}, true, 7},
        {7, 13, 0, old712("7.13.0"), true, 7},
        {8, 0, 0, {}, true, 8},
        {8, 0, 3, {}, true, 8},
        {8, 0, 7, {}, true, 8},
        {8, 1, 0, kNewerUpdate, false, 8},
        {9, 0, 0, kNewerVersion, false, 9},
        // Nothing could be read at all.
        {INT_MAX, INT_MAX, INT_MAX, kNewerVersion, false, INT_MAX},
    };
    for (const auto& c : cases) {
        const auto label = std::to_string(c.V) + "." + std::to_string(c.S) + "." + std::to_string(c.B);
        const run::StateDecision decision = run::decideState(c.V, c.S, c.B);
        EXPECT_EQ(decision.lines, c.lines) << label;
        EXPECT_EQ(decision.ready, c.ready) << label;
        // minVersion is compared only for ready rows, so its value in the rows that are not ready
        // is never checked.
        if (c.ready) {
            EXPECT_EQ(decision.MinVersion, c.minVersion) << label;
        }
    }
}

TEST(UpgradeRunRules, APackRunsWhenTheLowestBuildIsTheOneBeforeIt) {
    struct Case {
        int N, c, vbb;
        bool required;
    };
    // The last pack, and only it, also runs on its own stamp.
    const int last = packs::lastPack();
    // Worked rows: pack 3 runs at build 2 but not at 3. A nonzero service pack such as {1, 1, 0}
    // never requires a pack. The INT_MAX rows stand for stamps that could not be read, and they
    // require nothing.
    const Case cases[] = {
        {1, 0, 0, true},
        {1, 0, 1, false},
        {3, 0, 2, true},
        {3, 0, 3, false},
        {4, 0, 2, false},
        {6, 0, 5, true},
        {last, 0, last - 1, true},
        {last, 0, last, true},
        {last - 1, 0, last - 1, false},
        {1, 0, last, false},
        {1, 1, 0, false},
        {last, 1, last, false},
        {2, INT_MAX, INT_MAX, false},
        {last, 0, INT_MAX, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run::UpgradeRun::packRequired(c.N, c.c, c.vbb), c.required)
            << "pack " << c.N << " at " << c.c << "." << c.vbb;
    }
}

// A pack weighs the steps of its table (each pack's own test holds its total) and the nine slots of
// its journal walk; the gauge's scale adds 3 for the sibling executables.
TEST(UpgradeRunRules, TheStandardPacksCarryTheirWeightsInOrder) {
    const auto packs = run::standardPacks();
    const auto& tables = packs::allPacks();
    // Asserted first because the loop below indexes both lists with the same n.
    ASSERT_EQ(packs.size(), tables.size());
    EXPECT_EQ(packs.back().number, packs::lastPack());
    int total = 0;
    for (size_t n = 0; n < packs.size(); ++n) {
        EXPECT_EQ(packs[n].number, static_cast<int>(n));
        // The weight is the table's step count KolvoSP plus the nine journal slots.
        EXPECT_EQ(packs[n].weight, tables[n].KolvoSP + 9) << "pack " << n;
        EXPECT_TRUE(packs[n].wrapper) << "pack " << n;
        total += packs[n].weight;
    }
    // The scale is the sum of all pack weights plus 3.
    EXPECT_EQ(run::gaugeScale(packs), total + 3);
    // twoDigits pads with a leading zero to two characters.
    EXPECT_EQ(run::twoDigits(0), "00");
    EXPECT_EQ(run::twoDigits(7), "07");
}

TEST(UpgradeRunRules, ARunNeedsEveryPack) {
    auto packs = run::standardPacks();
    // Dropping the last pack makes the list incomplete, and the UpgradeRun constructor must reject
    // it with std::invalid_argument.
    packs.pop_back();
    engine::Session session;
    EXPECT_THROW(run::UpgradeRun(session, packs, {}), std::invalid_argument);
}

TEST(Minima, TheLowestStampIsThatOfOneDatabase) {
    struct Case {
        std::vector<std::array<int, 3>> stamps;
        std::array<int, 3> lowest;
    };
    // Versions 712 and 800 count as 7 and 8, so the first row yields 7.12.4 and 800.0.2 yields
    // 8.0.2. The lowest stamp is one database's whole stamp: {8,0,5} and {8,1,3} give 8.0.5, never
    // a mixed 8.0.3.
    const Case cases[] = {
        // A conversion stopped half-way: the 7.12 stamp of the unconverted files, offered again.
        {{{8, 0, 0}, {712, 12, 4}, {8, 0, 0}, {7, 12, 4}}, {7, 12, 4}},
        {{{8, 1, 0}, {8, 0, 3}}, {8, 0, 3}},
        {{{8, 0, 5}, {8, 1, 3}}, {8, 0, 5}},
        {{{800, 0, 2}, {8, 0, 7}}, {8, 0, 2}},
    };
    for (const auto& c : cases) {
        run::Minima minima;
        for (const auto& [v, s, b] : c.stamps) {
            minima.add(v, s, b);
        }
        // Wrapping the three fields in std::array compares them all in one assertion.
        EXPECT_EQ((std::array{minima.MinVersion, minima.MinServicePack, minima.MinBuild}), c.lowest);
    }
}

} // namespace
