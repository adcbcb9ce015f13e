/*
 * Tests that pack 7 installs over the databases the PackTest<6> fixture prepares. They check its
 * 31 steps, the limit pairs ValueMin/ValueMax and S6/S7, and a second run over databases already
 * stamped 8.0.7. They also check that a database found at build 5 is left alone.
 */
#include "PackTestSupport.h"

#include "packs/PackList.h"
#include "packs/Pack_8_00_07.h"

namespace {

using pack_testing::hasColumn;
using pack_testing::hasTable;
using pack_testing::rows;
using pack_testing::stampOf;
using pack_testing::value;

using Rows = std::vector<std::string>;

class Pack_8_00_07Test : public pack_testing::PackTest<6> {};

TEST_F(Pack_8_00_07Test, ReachesItsStepTotalAndAddsItsColumns) {
    EXPECT_EQ(packs::allPacks().at(7).KolvoSP, 31);

    ASSERT_TRUE(installed(packs::installPack(session, 7))) << ::testing::PrintToString(ui.messages);

    for (const char* name : {"Base", "Config", "Orders", "OrdersServer", "Price", "Pellix", "Grelto", "System"}) {
        EXPECT_EQ(stampOf(db(name)), std::make_tuple(8, 0, 7)) << name;
    }
    // Pairs the pack makes are filled with 0 and 999999999 on every row.
    EXPECT_EQ(rows(db("Base"), "SELECT DISTINCT ValueMin, ValueMax FROM W_OPERATION"), Rows{"0|999999999"});
    EXPECT_EQ(rows(db("Config"), "SELECT DISTINCT S6, S7 FROM FUR_STRUCTURE"), Rows{"0|999999999"});
    EXPECT_TRUE(hasTable(db("Base"), "set_Const"));
    EXPECT_FALSE(hasColumn(db("Price"), "Price", "MinPriceSale"));
    EXPECT_FALSE(hasColumn(db("Base"), "STOCK", "MinPriceSale"));
}

// On 8.0.7 the pack runs again; the pairs keep the values they were given, and
// a pair whose first column exists is left as it is.
TEST_F(Pack_8_00_07Test, RunsAgainAndKeepsThePairsValues) {
    ASSERT_TRUE(installed(packs::installPack(session, 7))) << ::testing::PrintToString(ui.messages);
    // Values given after the first run must survive the second run.
    sql("Base", "UPDATE W_OPERATION SET ValueMin = 5, ValueMax = 50;");
    // Config's pair is cut to its first column alone; because ValueMin exists, the pack leaves the
    // pair as it is and adds no ValueMax.
    sql("Config", "ALTER TABLE W_OPERATION DROP ValueMax;");

    ASSERT_TRUE(installed(packs::installPack(session, 7))) << ::testing::PrintToString(ui.messages);

    // Like the second run of pack 5, which counts 27 + 9, the rerun counts 9 steps over the pack's
    // KolvoSP.
    EXPECT_EQ(last.KolvoStep, 31 + 9);
    EXPECT_EQ(rows(db("Base"), "SELECT DISTINCT ValueMin, ValueMax FROM W_OPERATION"), Rows{"5|50"});
    EXPECT_FALSE(hasColumn(db("Config"), "W_OPERATION", "ValueMax"));
    EXPECT_EQ(stampOf(db("Base")), std::make_tuple(8, 0, 7));
}

TEST_F(Pack_8_00_07Test, ADatabaseAt805IsSkippedWithItsWeight) {
    // At build 5, Config is skipped: it gets no set_Const and keeps its 8.0.5 stamp, and the run
    // still counts as installed.
    sql("Config", "UPDATE kv_Setting SET Build = 5;");

    ASSERT_TRUE(installed(packs::installPack(session, 7))) << ::testing::PrintToString(ui.messages);

    EXPECT_FALSE(hasTable(db("Config"), "set_Const"));
    EXPECT_EQ(stampOf(db("Config")), std::make_tuple(8, 0, 5));
}

} // namespace
