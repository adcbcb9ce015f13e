#include "EngineFixture.h"

#include "platform/WriteFault.h"

class CatalogueProbesTest : public EngineTest {
protected:
    // Grelto holds no application tables, so the fixture's own tables go there.
    void SetUp() override {
        sql("Grelto", "CREATE TABLE Stock (KodStock INTEGER, KodGroup INTEGER, NameStock VARCHAR(40));\n"
                      "INSERT INTO Stock VALUES (1, 0, 'a');\nINSERT INTO Stock VALUES (2, 0, 'b');\n"
                      "INSERT INTO Stock VALUES (3, 5, 'c');\n"
                      "CREATE VIEW Stock_View AS SELECT KodStock FROM Stock;\n"
                      "CREATE GENERATOR GEN_STOCK;\nSET GENERATOR GEN_STOCK TO 41;");
        ASSERT_TRUE(open("Grelto"));
    }
};

TEST_F(CatalogueProbesTest, NamesAreFoundInAnyCaseAndWithATrailingBlank) {
    for (const char* name : {"kv_setting", "KV_SETTING", "kv_Setting", "kv_Setting ", "Stock_View"}) {
        EXPECT_TRUE(module->control_Tablel(name)) << '"' << name << '"';
    }
    EXPECT_FALSE(module->control_Tablel("kv_Settings"));
    for (const char* column : {"servicepack", "SERVICEPACK", "ServicePack "}) {
        EXPECT_TRUE(module->control_Column("KV_SETTING", column)) << '"' << column << '"';
    }
    EXPECT_FALSE(module->control_Column("kv_Setting", "Revision"));
    EXPECT_FALSE(module->control_Column("NoSuchTable", "Build"));
    EXPECT_EQ(context->KolvoStep(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

// The Part's questions answer "absent"; the probes before a change say they cannot tell.
TEST_F(CatalogueProbesTest, ProbesOnAClosedConnectionAnswerAbsentOrCannotTell) {
    module->CloseDataBase();
    EXPECT_FALSE(module->control_Tablel("kv_Setting"));
    EXPECT_FALSE(module->control_Column("kv_Setting", "Build"));
    EXPECT_EQ(module->tablePresent("kv_Setting"), std::nullopt);
    EXPECT_EQ(module->columnPresent("kv_Setting", "Build"), std::nullopt);
    EXPECT_EQ(module->ft_TableAdd("T", "A INT", "", 0), 0);
    EXPECT_EQ(module->fc_ColumnDelete("kv_Setting", "Build"), 0);
}

TEST_F(CatalogueProbesTest, RecordCountTakesABareConditionAndCountsAStep) {
    recordStatements();
    EXPECT_EQ(module->ft_TableReadRecordCount("Stock", ""), 3);
    EXPECT_EQ(module->ft_TableReadRecordCount("Stock", "KodGroup = 0"), 2);
    EXPECT_EQ(sent.back(), "SELECT COUNT (*)\nFROM Stock\nWHERE KodGroup = 0");
    // No count, and so no step, when the table cannot be read.
    EXPECT_EQ(module->ft_TableReadRecordCount("NoSuchTable", ""), std::nullopt);
}

TEST_F(CatalogueProbesTest, GeneratorValueIsReadWithoutMovingIt) {
    EXPECT_EQ(module->ft_TableReadValueGenerator("stock"), 41);
    EXPECT_EQ(module->ft_TableReadValueGenerator("Stock"), 41);
    // A table without its generator reads as -1 and counts no step.
    EXPECT_EQ(module->ft_TableReadValueGenerator("kv_Setting"), std::nullopt);
}

TEST_F(CatalogueProbesTest, RowDeletionTakesAWholeClauseAndCountsAlsoWhatFirebirdRefuses) {
    EXPECT_EQ(module->ft_TableRowNULL("Stock", "WHERE KodGroup = 0"), 1);
    EXPECT_EQ(module->ft_TableReadRecordCount("Stock", ""), 1);
    EXPECT_EQ(module->ft_TableRowNULL("NoSuchTable", ""), 1);
    EXPECT_EQ(module->ft_TableRowNULL("Stock", "WHERE NoSuchColumn = 1"), 1);
    EXPECT_EQ(module->ft_TableRowNULL("Stock", ""), 1);
    EXPECT_EQ(module->ft_TableReadRecordCount("Stock", ""), 0);
    EXPECT_TRUE(ui.messages.empty());
}

// A full disk is no refusal of the statement: the rows stay, nothing is counted, and the pack
// fails, so that a run after it deletes them.
TEST_F(CatalogueProbesTest, ARowDeletionThatFailsForAPassingCauseCountsNothing) {
    platform::failWriteAt(1);
    EXPECT_EQ(module->ft_TableRowNULL("Stock", ""), 0);
    platform::failWriteAt(0);
    EXPECT_EQ(module->ft_TableReadRecordCount("Stock", ""), 3);
}
