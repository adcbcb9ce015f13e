/*
 * Tests for installing pack 3 on a chain installation built by PackTest<2>: each test calls
 * packs::installPack(session, 3), then reads the databases through db(), rows(), value() and the
 * schema helpers. They cover the step total, stamps and journal, and the stock catalogue copied
 * from the Sorvin database into the Base and Config databases, including how flags, ratios and
 * NULL texts convert. They also cover the schema changes, a missing Sorvin database, failing reads
 * and copies, rows already held, a rerun after a later failure, and a second run. Tests that need
 * their own installation build ChainInstallation objects next to the fixture's session, ui and
 * last state.
 */
#include "PackTestSupport.h"

#include "packs/PackList.h"
#include "packs/Pack_8_00_03.h"

namespace {

using pack_testing::contentsOf;
using pack_testing::hasColumn;
using pack_testing::hasTable;
using pack_testing::rows;
using pack_testing::sorted;
using pack_testing::stampOf;
using pack_testing::value;

using Rows = std::vector<std::string>;

// The three target tables of the catalogue; tests loop over them to count rows in the Base and
// Config databases.
const char* const kCatalogueTables[] = {"StockMain_Group", "StockMain", "StockMain_Unit"};

// Adds two read helpers to PackTest<2>, whose session, ui, last, db and sql members the tests use
// directly.
class Pack_8_00_03Test : public pack_testing::PackTest<2> {
protected:
    // Names of the databases present in the fixture's installation, so checks can run over every
    // one of them.
    std::vector<std::string> present() const { return pack_testing::presentDatabases(chain.installation()); }
    std::string generator(const std::string& name, const std::string& table) {
        // Reads a generator without moving it: GEN_ID with an increment of 0. The name is built as
        // GEN_ plus the table, so "STOCKMAIN" reads GEN_STOCKMAIN.
        return value(db(name), "SELECT GEN_ID(GEN_" + table + ", 0) FROM RDB$DATABASE");
    }
};

TEST_F(Pack_8_00_03Test, ReachesItsStepTotalAndStampsAndJournalsEveryDatabase) {
    // The pack at index 3 declares 71 steps; after a run the counted total is expected to be those
    // 71 plus 9, the same total the Sorvin-less run and the second run check.
    EXPECT_EQ(packs::allPacks().at(3).KolvoSP, 71);

    // On failure the UI messages are printed, so the cause of a failed install shows in the test
    // output.
    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(last.KolvoStep, 71 + 9);
    EXPECT_FALSE(ui.innerVisible);
    for (const auto& name : present()) {
        EXPECT_EQ(stampOf(db(name)), std::make_tuple(8, 0, 3)) << name;
        // Exactly one journal row per database, found by the uVersion prefix.
        EXPECT_EQ(value(db(name), "SELECT COUNT(*) FROM log_Upgrade WHERE uVersion STARTING WITH 'Base 8.0.3'"), "1")
            << name;
    }
}

// The Base database receives the Sorvin database's catalogue row for row, its
// generators continuing from the Sorvin values; the Config database the same
// tables empty with the same generator values.
TEST_F(Pack_8_00_03Test, TheStockCatalogueMovesIntoTheBaseDatabase) {
    // Snapshots the Sorvin catalogue before the install; each row is a '|'-joined string, sorted
    // so that row order does not matter.
    const auto groups = sorted(rows(db("Sorvin"), "SELECT KodGroup, GroupMain, SubGroup, Vid, Group_Note FROM "
                                                  "stock_Group"));
    const auto materials = sorted(rows(db("Sorvin"), "SELECT KodMaterial, MGUID, KodBuch, Material, Artikul, UnitMat, "
                                                     "Package, MinQuantity, Norm FROM StockMain"));
    const auto units = sorted(rows(db("Sorvin"), "SELECT KodMaterial, Unit2, K1, Znak1 FROM Stock_Unit"));
    const std::string groupGenerator = generator("Sorvin", "STOCK_GROUP");
    const std::string materialGenerator = generator("Sorvin", "STOCKMAIN");
    // Guards against a vacuous comparison: with no materials or a zero generator, the equality
    // checks below would pass trivially.
    ASSERT_FALSE(materials.empty());
    ASSERT_NE(materialGenerator, "0");

    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(sorted(rows(db("Base"), "SELECT KodGroup, GroupMain, SubGroup, Vid, Group_Note FROM StockMain_Group")),
              [&] {
                  Rows expected;
                  for (auto line : groups) {
                      // A NULL note is read as a text: it arrives empty.
                      if (line.size() >= 7 && line.compare(line.size() - 7, 7, "|<null>") == 0) {
                          line.replace(line.size() - 6, 6, "");
                      }
                      expected.push_back(line);
                  }
                  return sorted(expected);
              }());
    EXPECT_EQ(sorted(rows(db("Base"), "SELECT KodMaterial, MGUID, KodBuch, Material, Artikul, UnitMat, Package, "
                                      "MinQuantity, Norm FROM StockMain")),
              materials);
    EXPECT_EQ(sorted(rows(db("Base"), "SELECT KodMaterial, Unit2, K1, Znak1 FROM StockMain_Unit")), units);
    // The generators are renamed with their tables, GEN_STOCK_GROUP becoming GEN_STOCKMAIN_GROUP,
    // but keep the Sorvin values.
    EXPECT_EQ(generator("Base", "STOCKMAIN_GROUP"), groupGenerator);
    EXPECT_EQ(generator("Base", "STOCKMAIN"), materialGenerator);

    for (const char* table : kCatalogueTables) {
        // Config receives the tables with no rows, yet its generators still match the Sorvin
        // values checked just below.
        EXPECT_EQ(value(db("Config"), std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
    }
    EXPECT_EQ(generator("Config", "STOCKMAIN_GROUP"), groupGenerator);
    EXPECT_EQ(generator("Config", "STOCKMAIN"), materialGenerator);
}

// Flags are true only as exactly "T"; a ratio goes to the nearest integer, a
// half to the even one; a NULL text arrives empty.
TEST_F(Pack_8_00_03Test, FlagsAndRatiosAreCarriedAsTheirValues) {
    // Replaces the Sorvin groups and materials with edge cases: lowercase, empty, NULL and other
    // letters for the flags, and halves, a near-half, a negative half and NULL for the ratio.
    sql("Sorvin", "DELETE FROM stock_Group;\nDELETE FROM StockMain;\n"
                  "INSERT INTO stock_Group (KodGroup, GroupMain, NoteP, NoteF) VALUES (1, 'a', 'T', 'F');\n"
                  "INSERT INTO stock_Group (KodGroup, GroupMain, NoteP, NoteF) VALUES (2, 'b', '', NULL);\n"
                  "INSERT INTO stock_Group (KodGroup, GroupMain, NoteP, NoteF) VALUES (3, 'c', 't', 'X');\n"
                  "INSERT INTO stock_Group (KodGroup, GroupMain, NoteP, NoteF) VALUES (4, 'd', NULL, 'T');\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (1, 2.5, NULL);\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (2, 3.5, '');\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (3, 1.25, 'x');\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (4, 2.501, 'y');\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (5, -0.5, 'z');\n"
                  "INSERT INTO StockMain (KodMaterial, Ration, Info) VALUES (6, NULL, NULL);\n");

    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    // For NoteP, 'T' gives T, while '', 't' and NULL give F. For NoteF, 'F', NULL and 'X' give F
    // and 'T' gives T.
    EXPECT_EQ(rows(db("Base"), "SELECT KodGroup, NoteP, NoteF FROM StockMain_Group ORDER BY KodGroup"),
              (Rows{"1|T|F", "2|F|F", "3|F|F", "4|F|T"}));
    // Ration 2.5 gives 2 and 3.5 gives 4 (halves go to the even integer), 1.25 gives 1, 2.501
    // gives 3, -0.5 gives 0 and NULL gives 0. A NULL Info arrives as an empty text.
    EXPECT_EQ(rows(db("Base"), "SELECT KodMaterial, Ration, Info FROM StockMain ORDER BY KodMaterial"),
              (Rows{"1|2|", "2|4|", "3|1|x", "4|3|y", "5|0|z", "6|0|"}));
}

TEST_F(Pack_8_00_03Test, TheNewColumnsAndTablesAreThereAndTheOldOnesGone) {
    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    // Base and Config must both receive the same schema changes; SCOPED_TRACE names the database
    // in any failure.
    for (const char* name : {"Base", "Config"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hasColumn(db(name), "FUR_MATERIAL", "Stvorka"));
        EXPECT_TRUE(hasColumn(db(name), "FUR_MATERIAL2", "Stvorka"));
        EXPECT_FALSE(hasTable(db(name), "FUR_GEOMETRY"));
        EXPECT_FALSE(hasColumn(db(name), "FURNITURA", "kodLimit"));
        EXPECT_FALSE(hasColumn(db(name), "de", "kodLimit"));
        EXPECT_TRUE(hasTable(db(name), "fur_KomplectKit"));
        EXPECT_TRUE(hasTable(db(name), "fur_MaterialKit"));
        // INTEGER is field type 8.
        EXPECT_EQ(value(db(name), "SELECT LIST(DISTINCT f.RDB$FIELD_TYPE) FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS "
                                  "f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE WHERE (r.RDB$RELATION_NAME = "
                                  "'FUR_MATERIAL' AND r.RDB$FIELD_NAME IN ('MASSMIN', 'MASSMAX', 'PAZ', 'QUANTITY')) "
                                  "OR (r.RDB$RELATION_NAME = 'ACC_MATERIAL' AND r.RDB$FIELD_NAME IN ('UGOL1', "
                                  "'UGOL2', 'ACONNECT', 'AROUND')) OR (r.RDB$RELATION_NAME = 'DE' AND "
                                  "r.RDB$FIELD_NAME IN ('CONNECTW', 'CONNECTH', 'CAPITAL'))"),
                  "8");
    }
    // The Orders and OrdersServer databases each gain two o_Service and two P_OPERATION columns.
    for (const char* name : {"Orders", "OrdersServer"}) {
        SCOPED_TRACE(name);
        for (const auto& [table, column] :
             {std::pair{"o_Service", "pWidth"}, std::pair{"o_Service", "pHeight"}, std::pair{"P_OPERATION", "KolvoMin"},
              std::pair{"P_OPERATION", "KExecutor"}}) {
            EXPECT_TRUE(hasColumn(db(name), table, column)) << table << "." << column;
        }
    }
}

// Without the Sorvin database the tables come empty with their generators at 0,
// and the pack still succeeds.
TEST_F(Pack_8_00_03Test, WithoutTheSorvinDatabaseTheTablesComeEmpty) {
    // Deletes the Sorvin file; the step total checked below is unchanged by its absence.
    ASSERT_TRUE(platform::removeFileClearingAttributes(db("Sorvin")));

    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(last.KolvoStep, 71 + 9);
    for (const char* name : {"Base", "Config"}) {
        for (const char* table : kCatalogueTables) {
            EXPECT_EQ(value(db(name), std::string("SELECT COUNT(*) FROM ") + table), "0") << name << " " << table;
        }
        EXPECT_EQ(generator(name, "STOCKMAIN"), "0") << name;
        EXPECT_EQ(generator(name, "STOCKMAIN_GROUP"), "0") << name;
    }
}

// The Sorvin database is read before anything is written: a failing read, count
// or generator ends the pack with every database as it was.
TEST_F(Pack_8_00_03Test, AFailingSorvinReadEndsThePackBeforeAnyChange) {
    // Each script breaks the Sorvin database in a different way the pack reads: a dropped column
    // in each table, a dropped trigger and generator, or a dropped table.
    const char* const scripts[] = {
        "ALTER TABLE StockMain DROP Ration;",
        "ALTER TABLE Stock_Unit DROP Znak1;",
        "ALTER TABLE stock_Group DROP Group_Note;",
        "DROP TRIGGER BI_STOCKMAIN;\nDROP GENERATOR GEN_STOCKMAIN;",
        "DROP TABLE Stock_Unit;",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        // A fresh installation per script, so the damage from one script does not carry into the
        // next.
        testing_support::ChainInstallation fresh(2);
        tools::runScript(fresh.database("Sorvin"), 12, script);
        // Snapshots every present database, so the failed install can be shown to change none of
        // them.
        std::map<std::string, std::vector<std::string>> before;
        for (const auto& name : pack_testing::presentDatabases(fresh.installation())) {
            before[name] = contentsOf(fresh.database(name));
        }

        EXPECT_FALSE(installed(packs::installPack(session, 3)));

        for (const auto& [name, contents] : before) {
            EXPECT_EQ(contentsOf(fresh.database(name)), contents) << name;
        }
    }
}

// A failing copy ends the Base database's part: the schema changes after it do
// not run, and the pack reports the steps it is short of.
TEST_F(Pack_8_00_03Test, AFailingCopyEndsTheBaseDatabasesPartAndThePack) {
    // Two Sorvin unit rows share KodMaterial 1 and Unit2 'x'. The pre-made Base table has UNIQUE
    // (KodMaterial, Unit2) and already holds (1, 'x'), so the copy must violate the constraint.
    sql("Sorvin", "INSERT INTO Stock_Unit (KodUnit, KodMaterial, Unit2, K1, Znak1) VALUES (99, 1, 'x', 1, 1);\n"
                  "INSERT INTO Stock_Unit (KodUnit, KodMaterial, Unit2, K1, Znak1) VALUES (100, 1, 'x', 2, 1);");
    sql("Base", "CREATE TABLE StockMain_Unit (KodMaterial INT NOT NULL, Unit2 VARCHAR(12), K1 INT, Znak1 INT, "
                "CONSTRAINT UNIT_KEY UNIQUE (KodMaterial, Unit2));\n"
                "INSERT INTO StockMain_Unit VALUES (1, 'x', 1, 1);");

    EXPECT_FALSE(installed(packs::installPack(session, 3)));

    EXPECT_FALSE(ui.innerVisible);
    // The Base stamp stays at 8.0.2, its one original unit row is all that remains, and
    // FUR_GEOMETRY still exists, so the later steps did not run.
    EXPECT_EQ(stampOf(db("Base")), std::make_tuple(8, 0, 2));
    EXPECT_EQ(value(db("Base"), "SELECT COUNT(*) FROM StockMain_Unit"), "1") << "the failed copy is rolled back";
    EXPECT_TRUE(hasTable(db("Base"), "FUR_GEOMETRY"));
    EXPECT_TRUE(hasTable(db("Config"), "fur_MaterialKit")) << "the pack goes on with the next database";
}

// Rows a Base database's table held before the pack stay there: the copy is
// added to them, as on the first run, whatever a later run replaces.
TEST_F(Pack_8_00_03Test, RowsTheBaseDatabaseHeldBeforeStayBesideTheCopy) {
    // Creates the target table ahead of the pack with an own row, KodGroup -7, which must survive
    // beside the copied groups.
    sql("Base", "CREATE TABLE StockMain_Group (KodGroup INT, GroupMain VARCHAR(24), SubGroup VARCHAR(1), "
                "Vid VARCHAR(2), NoteP VARCHAR(1), NoteF VARCHAR(1), Group_Note VARCHAR(255));\n"
                "INSERT INTO StockMain_Group (KodGroup, GroupMain) VALUES (-7, 'own group');");
    const std::string sorvinGroups = value(db("Sorvin"), "SELECT COUNT(*) FROM stock_Group");

    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(value(db("Base"), "SELECT COUNT(*) FROM StockMain_Group WHERE KodGroup <> -7"), sorvinGroups);
    EXPECT_EQ(value(db("Base"), "SELECT GroupMain FROM StockMain_Group WHERE KodGroup = -7"), "own group");
}

// A run that failed after the Base database's part leaves the catalogue copied
// but no stamp written; the next run copies it again in place of the first
// copy, or keeps that copy when the Sorvin database is gone by then.
TEST_F(Pack_8_00_03Test, ARunAfterAFailureLaterInThePackHoldsTheCatalogueOnce) {
    // Ordered selects, so comparisons between runs are positional.
    const std::string catalogue[] = {
        "SELECT KodGroup, GroupMain FROM StockMain_Group ORDER BY 1",
        "SELECT KodMaterial, Material, Ration FROM StockMain ORDER BY 1",
        "SELECT KodMaterial, Unit2, K1 FROM StockMain_Unit ORDER BY 1, 2",
    };
    // Run once with the Sorvin database left in place and once with it removed before the rerun.
    for (const bool sorvinGone : {false, true}) {
        SCOPED_TRACE(sorvinGone ? "the Sorvin database gone" : "the Sorvin database there");
        // A clean install gives the catalogue the rerun must match.
        testing_support::ChainInstallation clean(2);
        ASSERT_TRUE(installed(packs::installPack(session, 3)));
        std::vector<Rows> expected;
        for (const auto& select : catalogue) {
            expected.push_back(rows(clean.database("Base"), select));
        }

        testing_support::ChainInstallation failing(2);
        // A view on FURNITURA.kodLimit in Config blocks the drop of that column, so the pack fails
        // after the Base database's part, leaving Base unstamped at 8.0.2.
        tools::runScript(failing.database("Config"), 12, "CREATE VIEW HOLDS_LIMIT AS SELECT kodLimit FROM FURNITURA;");
        EXPECT_FALSE(installed(packs::installPack(session, 3)));
        EXPECT_EQ(stampOf(failing.database("Base")), std::make_tuple(8, 0, 2));
        tools::runScript(failing.database("Config"), 12, "DROP VIEW HOLDS_LIMIT;");
        if (sorvinGone) {
            ASSERT_TRUE(platform::removeFileClearingAttributes(failing.database("Sorvin")));
        }
        ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

        // After the rerun, the Base catalogue equals the clean one, so the earlier copy is neither
        // duplicated nor lost.
        for (size_t i = 0; i < std::size(catalogue); ++i) {
            EXPECT_EQ(rows(failing.database("Base"), catalogue[i]), expected[i]) << catalogue[i];
        }
    }
}

TEST_F(Pack_8_00_03Test, ASecondRunSkipsEveryDatabaseAndChangesNothing) {
    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);
    std::map<std::string, std::vector<std::string>> before;
    for (const auto& name : present()) {
        // The UTIME and KODLOG columns are left out of the snapshot, so the comparison ignores
        // them.
        before[name] = contentsOf(db(name), {"UTIME", "KODLOG"});
    }

    ASSERT_TRUE(installed(packs::installPack(session, 3))) << ::testing::PrintToString(ui.messages);

    // A second run still counts the full 71 plus 9 steps, although every database is skipped.
    EXPECT_EQ(last.KolvoStep, 71 + 9);
    for (const auto& name : present()) {
        EXPECT_EQ(contentsOf(db(name), {"UTIME", "KODLOG"}), before[name]) << name;
    }
}

} // namespace
