/*
 * Tests that pack 6 installs over the databases the PackTest<5> fixture prepares. They check its
 * step total and stamps, the turning of the text codes in fur_Material.Element into numbers in
 * nElement, and the copying of the Orders parameters and colours into _Old_712 tables. They also
 * check how a failed run is finished by the next one. Each failure is forced by a trigger that
 * refuses one row's update or by a view that keeps a column from being dropped, and the test then
 * removes it and runs the pack again.
 */
#include "PackTestSupport.h"

#include "packs/PackList.h"
#include "packs/Pack_8_00_06.h"

namespace {

using pack_testing::hasColumn;
using pack_testing::hasTable;
using pack_testing::rows;
using pack_testing::stampOf;
using pack_testing::value;

using Rows = std::vector<std::string>;

class Pack_8_00_06Test : public pack_testing::PackTest<5> {};

TEST_F(Pack_8_00_06Test, ReachesItsStepTotalAndStampsEveryDatabaseItVisits) {
    // allPacks() is indexed by pack number here, so at(6) is this pack's entry, and its KolvoSP
    // must be 58.
    EXPECT_EQ(packs::allPacks().at(6).KolvoSP, 58);

    ASSERT_TRUE(installed(packs::installPack(session, 6))) << ::testing::PrintToString(ui.messages);

    for (const char* name : {"Base", "Config", "Orders", "OrdersServer", "Price", "Pellix", "Grelto", "System"}) {
        EXPECT_EQ(stampOf(db(name)), std::make_tuple(8, 0, 6)) << name;
    }
}

// r, s and rs become 1, 2 and 3; anything else, NULL included, 0.
TEST_F(Pack_8_00_06Test, CatalogueCodesAndSettingsAreCarriedOver) {
    // One row for each case of the mapping: 'r', 's' and 'rs' for rows 1 to 3, an empty text for
    // 4, NULL for 5, and upper-case 'R' for the rest, so 4|0, 5|0 and 6|0 below cover empty, NULL
    // and a case mismatch.
    sql("Base", "UPDATE fur_Material SET Element = CASE NumberMaterial WHEN 1 THEN 'r' WHEN 2 THEN 's' WHEN 3 THEN "
                "'rs' WHEN 4 THEN '' WHEN 5 THEN NULL ELSE 'R' END;");
    // Read before the run, because the pack is expected to copy this value into numberBase7.
    const std::string numberBase = value(db("Base"), "SELECT numberBase FROM kv_Setting");

    ASSERT_TRUE(installed(packs::installPack(session, 6))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(rows(db("Base"), "SELECT NumberMaterial, nElement FROM fur_Material ORDER BY 1"),
              (Rows{"1|1", "2|2", "3|3", "4|0", "5|0", "6|0"}));
    EXPECT_EQ(rows(db("Base"), "SELECT NumberMain, nElement FROM fur_Material2 ORDER BY 1"),
              (Rows{"1|1", "2|2", "3|3", "4|0", "5|0"}));
    EXPECT_FALSE(hasColumn(db("Base"), "fur_Material", "Element"));
    EXPECT_EQ(value(db("Base"), "SELECT numberBase7 FROM kv_Setting"), numberBase);
    // Every set_Manager row is expected to share this single tBegin value.
    EXPECT_EQ(value(db("Config"), "SELECT DISTINCT tBegin FROM set_Manager"), "30.12.1899");
    EXPECT_TRUE(hasTable(db("Config"), "Change_ProfilAccess"));
}

TEST_F(Pack_8_00_06Test, OrdersKeepTheirOldParametersAndColoursInArchiveTables) {
    // Captured before the run so that each archive table can be compared row for row with what its
    // dropped column held.
    const auto parameters = rows(db("Orders"), "SELECT NOM, NumberProduct, p_Parameter FROM Product ORDER BY 1, 2");
    const auto colours =
        rows(db("Orders"), "SELECT NOM, NumberProduct, NumberElement, FColor FROM k_Furnitura ORDER BY 1, 2, 3");

    ASSERT_TRUE(installed(packs::installPack(session, 6))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(rows(db("Orders"), "SELECT NOM, NumberProduct, p_Parameter FROM p_Parameter_Old_712 ORDER BY 1, 2"),
              parameters);
    EXPECT_EQ(rows(db("Orders"),
                   "SELECT NOM, NumberProduct, NumberElement, FColor FROM k_Furnitura_Old_712 ORDER BY 1, 2, 3"),
              colours);
    EXPECT_FALSE(hasColumn(db("Orders"), "Product", "p_Parameter"));
    EXPECT_FALSE(hasColumn(db("Orders"), "k_Furnitura", "FColor"));
    // The old columns are gone, yet the p_Parameter and k_Parameter tables must exist.
    EXPECT_TRUE(hasTable(db("Orders"), "p_Parameter"));
    EXPECT_TRUE(hasTable(db("Orders"), "k_Parameter"));
}

// A write of the codes that the database refuses for one row leaves its table the text codes, and
// the part stops there; the next run, with the write allowed again, codes every row.
TEST_F(Pack_8_00_06Test, ATextCodeIsDroppedOnlyOnceEveryRowHasItsNumber) {
    // The trigger raises ROW_HELD whenever row 3 is updated, so the write of the codes fails on
    // that row alone.
    sql("Base", "UPDATE fur_Material SET Element = CASE NumberMaterial WHEN 1 THEN 'r' WHEN 2 THEN 's' WHEN 3 THEN "
                "'rs' ELSE NULL END;\n"
                "CREATE EXCEPTION ROW_HELD 'held';\n"
                "SET TERM ^ ;\n"
                "CREATE TRIGGER FUR_MATERIAL_HELD FOR fur_Material BEFORE UPDATE AS BEGIN\n"
                "  IF (NEW.NumberMaterial = 3) THEN EXCEPTION ROW_HELD;\n"
                "END^\n"
                "SET TERM ; ^");

    EXPECT_FALSE(installed(packs::installPack(session, 6)));
    // Both tables keep Element, fur_Material2 included, because a text column is dropped only
    // after every row has its number.
    EXPECT_TRUE(hasColumn(db("Base"), "fur_Material", "Element"));
    EXPECT_TRUE(hasColumn(db("Base"), "fur_Material2", "Element"));

    sql("Base", "DROP TRIGGER FUR_MATERIAL_HELD;");
    // With the trigger gone, the rerun codes row 3 as well and ends with the rows of an
    // uninterrupted run.
    ASSERT_TRUE(installed(packs::installPack(session, 6))) << ::testing::PrintToString(ui.messages);
    EXPECT_EQ(rows(db("Base"), "SELECT NumberMaterial, nElement FROM fur_Material ORDER BY 1"),
              (Rows{"1|1", "2|2", "3|3", "4|0", "5|0", "6|0"}));
    EXPECT_FALSE(hasColumn(db("Base"), "fur_Material", "Element"));
}

// A run after a failure later in the part archives the rows once, not twice,
// and one that finds a column archived (or coded) and dropped already goes on.
TEST_F(Pack_8_00_06Test, ARunAfterAFailureArchivesEveryRowOnce) {
    // Counted before the run: after the failed run and the finished one, the archive must hold
    // exactly this many rows, one per product and none twice.
    const std::string products = value(db("Orders"), "SELECT COUNT(*) FROM Product");
    // The view keeps k_Furnitura.FColor from being dropped: the part ends short.
    sql("Orders", "CREATE VIEW HOLDS_COLOUR AS SELECT FColor FROM k_Furnitura;");
    EXPECT_FALSE(installed(packs::installPack(session, 6)));
    EXPECT_TRUE(hasColumn(db("Orders"), "k_Furnitura", "FColor"));

    sql("Orders", "DROP VIEW HOLDS_COLOUR;");
    // runLog is printed on failure here, not messages.
    ASSERT_TRUE(installed(packs::installPack(session, 6))) << ::testing::PrintToString(ui.runLog);
    // After both runs, the rows with NumberMain 3 hold a single nElement value, 3.
    EXPECT_EQ(rows(db("Base"), "SELECT DISTINCT nElement FROM fur_Material2 WHERE NumberMain = 3"), Rows{"3"});

    EXPECT_EQ(value(db("Orders"), "SELECT COUNT(*) FROM p_Parameter_Old_712"), products);
    // The Orders database, which was resumed, must hold as many archived colour rows as
    // OrdersServer, so it wrote no row twice.
    EXPECT_EQ(value(db("Orders"), "SELECT COUNT(*) FROM k_Furnitura_Old_712"),
              value(db("OrdersServer"), "SELECT COUNT(*) FROM k_Furnitura_Old_712"));
}

} // namespace
