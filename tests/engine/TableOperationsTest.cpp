/*
 * Checks the table operations against the Grelto database, which the fixture fills with a
 * three-row Stock table. Table create, key generator add, table drop and index add each return
 * what the caller adds to KolvoStep. They return 1 when the wanted state holds afterwards, whether
 * made now or already there, and 0 when Firebird refuses, with any half-made table taken back.
 * recordStatements() starts collecting what is sent into `sent`, so a test can prove that a call
 * only looked at the catalogue. Names are upper-cased before use, so calls match in any case.
 */
#include "EngineFixture.h"

#include "engine/firebird/FbStatus.h"

#include <algorithm>

namespace {

// Probes may ask the catalogue; anything else would be a change.
bool onlyCatalogueReads(const std::vector<std::string>& sent) {
    // This also holds for an empty list, so a call that sends nothing at all passes.
    return std::all_of(sent.begin(), sent.end(), [](const std::string& text) {
        return text.rfind("SELECT", 0) == 0 && text.find("RDB$") != std::string::npos;
    });
}

} // namespace

class TableOperationsTest : public EngineTest {
protected:
    // Grelto holds no application tables, so the fixture's own tables go there.
    void SetUp() override {
        // KodGroup holds 0 twice, which the unique index test relies on.
        sql("Grelto", "CREATE TABLE Stock (KodMaterial INTEGER, KodGroup INTEGER, NameStock VARCHAR(40));\n"
                      "INSERT INTO Stock VALUES (1, 0, 'a');\nINSERT INTO Stock VALUES (2, 0, 'b');\n"
                      "INSERT INTO Stock VALUES (3, 5, 'c');");
        ASSERT_TRUE(open("Grelto"));
    }
    std::string generatorValue(const std::string& generator) {
        // GEN_ID with step 0 reads the current value without moving it.
        return read("SELECT GEN_ID(" + generator + ", 0) FROM RDB$DATABASE");
    }
    bool triggerExists(const std::string& trigger) {
        // The catalogue stores names upper-cased, so callers pass them that way.
        return read("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '" + trigger + "'") == "1";
    }
    bool generatorExists(const std::string& generator) {
        return read("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '" + generator + "'") == "1";
    }
};

TEST_F(TableOperationsTest, ANewTableGetsItsKeyGeneratorAtTheGivenStart) {
    recordStatements();
    // The arguments are the table, its column list, the key column and the generator start.
    KolvoStep +=
        module->ft_TableAdd("stock_Group", "kodGroup INT, nameGroup VARCHAR(255), NoteP VARCHAR(1)", "kodGroup", 100);
    EXPECT_EQ(KolvoStep, 1);
    ASSERT_GE(sent.size(), 4u);
    // The last four statements are the table, its generator, the start value, and a trigger that
    // fills the key only when it is NULL.
    EXPECT_EQ(sent[sent.size() - 4],
              "CREATE TABLE STOCK_GROUP (KODGROUP INT, NAMEGROUP VARCHAR(255), NOTEP VARCHAR(1))");
    EXPECT_EQ(sent[sent.size() - 3], "CREATE GENERATOR GEN_STOCK_GROUP");
    EXPECT_EQ(sent[sent.size() - 2], "SET GENERATOR GEN_STOCK_GROUP TO 100");
    EXPECT_EQ(sent.back(), "CREATE TRIGGER BI_STOCK_GROUP FOR STOCK_GROUP\nACTIVE BEFORE INSERT POSITION 0\nAS\n"
                           "BEGIN\nIF (NEW.KODGROUP IS NULL) THEN NEW.KODGROUP = GEN_ID(GEN_STOCK_GROUP,1);\nEND");
    write("INSERT INTO stock_Group (nameGroup) VALUES ('a')");
    // The first insert takes the start 100 plus one, so 101.
    EXPECT_EQ(read("SELECT kodGroup FROM stock_Group"), "101");
}

TEST_F(TableOperationsTest, AnExistingTableIsLeftAsItIsAndCounted) {
    recordStatements();
    // "stock" finds STOCK. The table is counted but gets no generator, and its rows stay.
    KolvoStep += module->ft_TableAdd("stock", "Other INT", "KodMaterial", 0);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_TRUE(onlyCatalogueReads(sent));
    EXPECT_FALSE(generatorExists("GEN_STOCK"));
    EXPECT_EQ(read("SELECT COUNT(*) FROM Stock"), "3");
}

TEST_F(TableOperationsTest, WithoutAKeyColumnOnlyTheTableIsMade) {
    // An empty key column means no generator and no trigger.
    KolvoStep += module->ft_TableAdd("fur_GroupStructure", "KodGroupF INT, KodGroupS INT", "", 0);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_TRUE(module->control_Tablel("FUR_GROUPSTRUCTURE"));
    EXPECT_FALSE(generatorExists("GEN_FUR_GROUPSTRUCTURE"));
    EXPECT_FALSE(triggerExists("BI_FUR_GROUPSTRUCTURE"));
}

TEST_F(TableOperationsTest, TheWholeColumnListIsUpperCasedLiteralsIncluded) {
    // The default literal is upper-cased along with the rest, so 'abc' is stored as ABC.
    KolvoStep += module->ft_TableAdd("Note", "KodNote INT, Txt VARCHAR(10) DEFAULT 'abc'", "", 0);
    write("INSERT INTO Note (KodNote) VALUES (1)");
    EXPECT_EQ(read("SELECT Txt FROM Note"), "ABC");
}

TEST_F(TableOperationsTest, AColumnListFirebirdRefusesCountsNothing) {
    // Firebird refuses the unknown type; nothing is counted and nothing is left behind.
    KolvoStep += module->ft_TableAdd("Broken", "KodBroken NOSUCHTYPE", "KodBroken", 0);
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_FALSE(module->control_Tablel("Broken"));
    EXPECT_FALSE(generatorExists("GEN_BROKEN"));
}

// A table left without its key generator would count as made at the next run, which would
// never give it one: the table goes back with its template.
TEST_F(TableOperationsTest, AFailedKeyTemplateTakesTheTableBackAndCountsNothing) {
    // An existing GEN_FUR_GROUP makes the template fail, so the table is dropped again and the
    // generator keeps its value 0.
    write("CREATE GENERATOR GEN_FUR_GROUP");
    KolvoStep += module->ft_TableAdd("fur_Group", "KodGroupF INT, nameGroupF VARCHAR(255)", "KodGroupF", 1);
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_FALSE(module->control_Tablel("fur_Group"));
    EXPECT_FALSE(triggerExists("BI_FUR_GROUP"));
    EXPECT_EQ(generatorValue("GEN_FUR_GROUP"), "0");

    write("DROP GENERATOR GEN_FUR_GROUP");
    // Once the generator is gone, the same call succeeds and sets the start 1.
    KolvoStep += module->ft_TableAdd("fur_Group", "KodGroupF INT, nameGroupF VARCHAR(255)", "KodGroupF", 1);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_TRUE(triggerExists("BI_FUR_GROUP"));
    EXPECT_EQ(generatorValue("GEN_FUR_GROUP"), "1");
}

TEST_F(TableOperationsTest, AnExistingTableGetsAKeyGenerator) {
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "KodMaterial", 3);
    EXPECT_EQ(KolvoStep, 1);
    write("INSERT INTO Stock (KodGroup, NameStock) VALUES (7, 'd')");
    // The generator starts at 3, so the first insert gets 4.
    EXPECT_EQ(read("SELECT KodMaterial FROM Stock WHERE KodGroup = 7"), "4");
}

TEST_F(TableOperationsTest, AKeyGeneratorAlreadyServingTheColumnIsCountedWithoutAStatement) {
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "KodMaterial", 3);
    recordStatements();
    // Another case and another start are still counted, with only catalogue reads, and the value
    // stays 3.
    KolvoStep += module->ft_TableGeneratorAdd("STOCK", "kodmaterial", 50);
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_TRUE(onlyCatalogueReads(sent));
    EXPECT_EQ(generatorValue("GEN_STOCK"), "3");
}

TEST_F(TableOperationsTest, AGeneratorWhoseTriggerFillsAnotherColumnIsNeverReplaced) {
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "KodGroup", 3);
    // GEN_STOCK already serves KodGroup, so this call counts 0 and the total stays 1.
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "KodMaterial", 10);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(generatorValue("GEN_STOCK"), "3");
    write("INSERT INTO Stock (KodMaterial, NameStock) VALUES (9, 'e')");
    // The first trigger still fills KodGroup.
    EXPECT_EQ(read("SELECT KodGroup FROM Stock WHERE KodMaterial = 9"), "4");
}

TEST_F(TableOperationsTest, NoTableOrNoKeyColumnIsCountedWithoutAStatement) {
    recordStatements();
    // A missing table, a blank key and an empty key are each counted as 1, giving 3, with nothing
    // changed.
    KolvoStep += module->ft_TableGeneratorAdd("NoSuchTable", "Kod", 0);
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "  ", 0);
    KolvoStep += module->ft_TableGeneratorAdd("Stock", "", 0);
    EXPECT_EQ(KolvoStep, 3);
    EXPECT_TRUE(onlyCatalogueReads(sent));
    EXPECT_FALSE(generatorExists("GEN_STOCK"));
}

TEST_F(TableOperationsTest, ATableGoesWithItsGeneratorAndTrigger) {
    KolvoStep += module->ft_TableAdd("fur_Group", "KodGroupF INT, nameGroupF VARCHAR(255)", "KodGroupF", 1);
    ASSERT_TRUE(generatorExists("GEN_FUR_GROUP"));
    // The name in another case still finds the table, and its generator and trigger go with it.
    KolvoStep += module->ft_TableDelete("fur_group");
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_FALSE(module->control_Tablel("fur_Group"));
    EXPECT_FALSE(generatorExists("GEN_FUR_GROUP"));
    EXPECT_FALSE(triggerExists("BI_FUR_GROUP"));
}

TEST_F(TableOperationsTest, ATableWithoutGeneratorIsDroppedAlone) {
    // GEN_STOCKS is not STOCK's generator name, so it stays and exactly one DROP is sent.
    write("CREATE GENERATOR GEN_STOCKS");
    recordStatements();
    KolvoStep += module->ft_TableDelete("Stock");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(sent.back(), "DROP TABLE STOCK");
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s.rfind("DROP", 0) == 0; }), 1);
    EXPECT_FALSE(module->control_Tablel("Stock"));
    EXPECT_TRUE(generatorExists("GEN_STOCKS"));
}

TEST_F(TableOperationsTest, AGeneratorWithoutTriggerStillGoesWithItsTable) {
    // A generator with no trigger is dropped along with its table.
    write("CREATE GENERATOR GEN_STOCK");
    KolvoStep += module->ft_TableDelete("Stock");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_FALSE(module->control_Tablel("Stock"));
    EXPECT_FALSE(generatorExists("GEN_STOCK"));
}

TEST_F(TableOperationsTest, AMissingTableIsCountedWithoutAStatement) {
    recordStatements();
    KolvoStep += module->ft_TableDelete("NoSuchTable");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_TRUE(onlyCatalogueReads(sent));
}

TEST_F(TableOperationsTest, ATableOthersDependOnStaysAndCountsNothing) {
    // The view depends on Stock, so the drop fails and counts 0.
    write("CREATE VIEW Stock_View AS SELECT KodMaterial FROM Stock");
    KolvoStep += module->ft_TableDelete("Stock");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_TRUE(module->control_Tablel("Stock"));
}

TEST_F(TableOperationsTest, AnIndexIsMadeOnceAndThenOnlyCounted) {
    recordStatements();
    KolvoStep += module->ft_TableIndexAdd("Stock", "KodMaterial", "UNIQUE");
    EXPECT_EQ(KolvoStep, 1);
    // The index is named table_column, upper-cased, and the kind argument goes into the statement
    // as given.
    EXPECT_EQ(sent.back(), "CREATE UNIQUE INDEX STOCK_KODMATERIAL\nON STOCK\n(KODMATERIAL)");
    EXPECT_EQ(read("SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'STOCK_KODMATERIAL'"), "1");

    recordStatements();
    // A second call in another case finds the index and is only counted.
    KolvoStep += module->ft_TableIndexAdd("stock", "kodmaterial", "");
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_TRUE(onlyCatalogueReads(sent));
}

TEST_F(TableOperationsTest, AnIndexWithoutUniqueIsAnOrdinaryOne) {
    recordStatements();
    KolvoStep += module->ft_TableIndexAdd("Stock", "KodGroup", "");
    EXPECT_EQ(KolvoStep, 1);
    // An empty kind leaves the double blank and gives an ordinary index.
    EXPECT_EQ(sent.back(), "CREATE  INDEX STOCK_KODGROUP\nON STOCK\n(KODGROUP)");
    EXPECT_EQ(read("SELECT COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'STOCK_KODGROUP'"),
              "0");
}

TEST_F(TableOperationsTest, AnIndexNameOverTheLimitCountsNothing) {
    write("CREATE TABLE fur_MaterialKindOpenLinks (NumberMaterialKindOpen INT)");
    // The index name would be 48 characters; the server refuses it, so nothing is counted and no
    // index appears.
    KolvoStep += module->ft_TableIndexAdd("fur_MaterialKindOpenLinks", "NumberMaterialKindOpen", "");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_EQ(read("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'FUR_MATERIALKINDOPENLINKS'"), "0");
}

TEST_F(TableOperationsTest, AUniqueIndexOverDuplicatesCountsNothing) {
    // The repeated 0s in KodGroup make the unique index fail, with 0 counted and no message shown.
    KolvoStep += module->ft_TableIndexAdd("Stock", "KodGroup", "UNIQUE");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_EQ(read("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'STOCK_KODGROUP'"), "0");
    EXPECT_TRUE(ui.messages.empty());
}
