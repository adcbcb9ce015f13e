/*
 * Checks what installing pack 1 does to an installation taken through pack 0. Each test may first
 * change one database with a script, then calls packs::installPack(session, 1) and reads the
 * databases back through the pack_testing helpers. installed() keeps the whole PackResult in
 * `last`, so the step count can be checked after the call. The failure tests build a fresh
 * ChainInstallation for each case and read their results from it. Some hook
 * engine::fb::setStatementTrace to make chosen statements throw, and clear the hook right after
 * the run. Rows are compared as sorted "a|b" strings, so the order in which a table returns them
 * does not matter.
 */
#include "PackTestSupport.h"

#include "engine/firebird/Statement.h"
#include "packs/PackList.h"
#include "packs/Pack_8_00_01.h"

#include <regex>
#include <stdexcept>

namespace {

using pack_testing::contentsOf;
using pack_testing::hasColumn;
using pack_testing::hasTable;
using pack_testing::rows;
using pack_testing::sorted;
using pack_testing::stampOf;
using pack_testing::value;

using Rows = std::vector<std::string>;

// STARTING WITH matches both the success row and an error row such as "Base 8.0.1 - Error
// 8.0.1.143.100", so a count of "1" after a clean run means exactly one journal row and no error
// row.
const std::string kJournalled = "SELECT COUNT(*) FROM log_Upgrade WHERE uVersion STARTING WITH 'Base 8.0.1'";

// Mirrors PackTest<0> and adds present(), which lists only the version-8 databases whose files
// exist in this fixture's chain, so a test that deletes a database file does not try to read it.
class Pack_8_00_01Test : public ::testing::Test {
protected:
    std::string db(const std::string& name) const { return chain.database(name); }
    // Puts a database of the fixture's chain into the state a test needs before the pack runs.
    void sql(const std::string& name, const std::string& script) { tools::runScript(db(name), 12, script); }
    std::vector<std::string> present() const { return pack_testing::presentDatabases(chain.installation()); }

    bool installed(engine::PackResult result) {
        last = std::move(result);
        return last.installed;
    }

    testing_support::ScriptedUserInterface ui;
    // Pack 0 is the state pack 1 starts from.
    testing_support::ChainInstallation chain{0};
    engine::Session session;
    engine::PackResult last;
};

TEST_F(Pack_8_00_01Test, ReachesItsStepTotalAndStampsAndJournalsEveryDatabase) {
    // The pack declares 143 steps. Every successful run here reports 143 + 9 = 152. That holds
    // even when a database file is missing or a second run skips every database.
    EXPECT_EQ(packs::allPacks().at(1).KolvoSP, 143);

    // An assertion, because the rest of the test reads what a finished pack left. The messages are
    // printed when the pack fails.
    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(last.KolvoStep, 143 + 9);
    EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
    EXPECT_FALSE(ui.innerVisible);
    // Each existing database must carry the stamp 8.0.1 and one journal row. No index whose name
    // starts with TMP_ may remain.
    for (const auto& name : present()) {
        EXPECT_EQ(stampOf(db(name)), std::make_tuple(8, 0, 1)) << name;
        EXPECT_EQ(value(db(name), kJournalled), "1") << name;
        EXPECT_EQ(value(db(name), "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'TMP_'"), "0")
            << name << ": the fills leave no index of their own behind";
    }
}

// Groups are coded by their position among the Sorvin database's rows
// ("Профиль 60" is there at 1 and 6), attributes by theirs in the Base
// database ("Новый" at 1 and 5); the database compares the names, so another
// case or NULL matches nothing and a trailing blank does not count.
TEST_F(Pack_8_00_01Test, NamesBecomeThePositionsOfTheirLastEntry) {
    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    // Besides the coding in the comment above, Base's "Отлив" has no match among Sorvin's names
    // and stays NULL. The generators end at the highest position handed out: 8 groups in Sorvin, 5
    // attributes in Base. o_Attribute codes both its start and end attribute, e.g. "1|5|2".
    const struct {
        const char* database;
        const char* select;
        Rows expected;
    } cases[] = {
        {"Sorvin",
         "SELECT GroupMain, KodGroup FROM stock_Group",
         {"Армирование|3", "Подоконник|7", "Профиль 60|6", "Профиль 60|6", "Профиль 70|2", "Стекло|5", "Уплотнитель|8",
          "Фурнитура|4"}},
        {"Sorvin", "SELECT GEN_ID(GEN_STOCK_GROUP, 0) FROM RDB$DATABASE", {"8"}},
        {"Base",
         "SELECT GroupMain, KodGroup FROM stock_Group",
         {"Армирование|3", "Отлив|<null>", "Подоконник|7", "Профиль 60|6", "Профиль 70|2", "Стекло|5", "Уплотнитель|8",
          "Фурнитура|4"}},
        {"Base", "SELECT NumberAcc, KodGroup FROM acc", {"1|6", "2|2", "3|<null>", "4|7", "5|<null>", "6|<null>"}},
        {"Base", "SELECT NumberKomplect, KodGroup FROM FURNITURA", {"1|4", "2|<null>", "3|<null>"}},
        {"Base", "SELECT NumberMain, KodGroup, SubParameter FROM set_SubParameter", {"1|6|A", "2|2|B"}},
        {"Base", "SELECT NumberMain, KodGroup FROM COL_PROFIL", {"1|6", "2|2", "3|<null>"}},
        {"Base", "SELECT NumberTemplate, KodGroup FROM Template", {"1|6", "2|2", "3|<null>"}},
        {"Base", "SELECT NumberOperation, KodGroup FROM stanok_Operation", {"1|4", "2|5"}},
        {"Base",
         "SELECT NumberMaterial, KodGroup FROM fur_Material",
         {"1|4", "2|4", "3|<null>", "4|<null>", "5|4", "6|4"}},
        {"Base",
         "SELECT NumberMaterial, NumberKomplect FROM fur_MaterialKomplect",
         {"1|12", "1|12", "2|5", "2|6", "3|7", "3|7", "3|8", "6|9"}},
        {"Base",
         "SELECT Attribute, KodAttribute FROM set_Config",
         {"В работе|2", "Готов|3", "Новый|5", "Новый|5", "Отгружен|4"}},
        {"Base", "SELECT GEN_ID(GEN_SET_CONFIG, 0) FROM RDB$DATABASE", {"5"}},
        {"Config", "SELECT NumberAcc, KodGroup FROM acc", {"1|6", "2|2", "3|<null>", "4|7", "5|<null>", "6|<null>"}},
        {"Config",
         "SELECT Attribute, KodAttribute FROM set_Config",
         {"В работе|2", "Готов|3", "Новый|5", "Новый|5", "Отгружен|4"}},
        {"Config",
         "SELECT NumberMaterial, NumberKomplect FROM fur_MaterialKomplect",
         {"1|12", "1|12", "2|5", "2|6", "3|7", "3|7", "3|8", "6|9"}},
        {"Orders", "SELECT NOM, KodAttribute FROM Orders", {"1|5", "2|3", "3|<null>", "4|<null>", "5|<null>"}},
        {"Orders",
         "SELECT KodOAttribute, KodAttribute, KodAttributeEnd FROM o_Attribute",
         {"1|5|2", "2|2|3", "3|<null>|<null>"}},
        {"Orders",
         "SELECT NOM, NumberProduct, KodGroup FROM Product",
         {"1|1|6", "1|2|2", "2|1|<null>", "3|1|<null>", "4|1|7", "5|1|<null>"}},
        {"OrdersServer", "SELECT NOM, KodAttribute FROM Orders", {"1|5", "2|3", "3|<null>", "4|<null>", "5|<null>"}},
    };
    // sorted() is applied to the actual rows and the expected lists are written sorted, so no
    // select needs ORDER BY. Duplicates such as two "Профиль 60|6" rows still count.
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(rows(db(c.database), c.select)), c.expected) << c.database << ": " << c.select;
    }
}

TEST_F(Pack_8_00_01Test, ReplacedColumnsTablesAndProceduresAreGone) {
    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    // kept = true means the column must still exist after the pack; every other listed column must
    // be gone. hasColumn upper-cases both names, so mixed case such as "Price" matches the
    // catalogue.
    const struct {
        const char* database;
        const char* table;
        const char* column;
        bool kept;
    } columns[] = {
        {"Price", "PRICE", "NDS", false},
        {"Price", "PRICEHISTORY", "COSTBASENDS", false},
        {"Price", "Price", "MinPriceSale", true},
        {"Base", "acc", "Structure", false},
        {"Base", "FURNITURA", "FURNITURA", false},
        {"Base", "set_SubParameter", "PROFIL", false},
        {"Base", "set_SubParameter", "S1", false},
        {"Base", "fur_Material", "Structure", false},
        {"Base", "fur_Material", "Komplect", false},
        {"Base", "stanok_mission", "name_Stanok", true},
        {"Config", "Template", "Structure", false},
        {"Config", "fur_Material", "Komplect", false},
        {"Orders", "Orders", "Attribute", false},
        {"Orders", "o_Attribute", "AttributeTransit", false},
        {"OrdersServer", "Product", "Attribute", false},
    };
    for (const auto& c : columns) {
        EXPECT_EQ(hasColumn(db(c.database), c.table, c.column), c.kept)
            << c.database << " " << c.table << "." << c.column;
    }
    // name_Stanok itself stays, but no row may keep a value in it.
    EXPECT_EQ(value(db("Base"), "SELECT COUNT(*) FROM stanok_mission WHERE name_Stanok IS NOT NULL"), "0");
    for (const char* table : {"SET_WWW", "stock_SizeFilling", "SET_LOGISTIC_TRANSPORT", "SET_FURNITURAPAZ"}) {
        EXPECT_FALSE(hasTable(db("Base"), table)) << table;
    }
    for (const char* table :
         {"O_MESSAGEREAD", "SET_ARCHIVE", "SET_DOPUSKMANAGER", "SET_CEH", "SET_CALENDAR_CEH", "LIST_CEH"}) {
        EXPECT_FALSE(hasTable(db("System"), table)) << table;
    }
    // Both procedures must be dropped from System along with the tables above.
    EXPECT_EQ(value(db("System"), "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                                  "('CALENDAR_CEH', 'PROC_ZEH_1')"),
              "0");
    // RDB$UNIQUE_FLAG of "1" means the pack leaves STOCKMAIN_KODMATERIAL as a unique index.
    EXPECT_EQ(value(db("Sorvin"), "SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                  "'STOCKMAIN_KODMATERIAL'"),
              "1");
}

TEST_F(Pack_8_00_01Test, WithoutTheSorvinDatabaseNoRowGetsAGroupAndEverySubParameterGoes) {
    // Without Sorvin there is no list of group names to take positions from. The pack must still
    // succeed with its full step count. Every KodGroup stays NULL, set_SubParameter is emptied,
    // and acc.Structure is dropped anyway.
    ASSERT_TRUE(platform::removeFileClearingAttributes(db("Sorvin")));

    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(last.KolvoStep, 143 + 9);
    for (const char* name : {"Base", "Config"}) {
        EXPECT_EQ(value(db(name), "SELECT COUNT(*) FROM acc WHERE KodGroup IS NOT NULL"), "0") << name;
        EXPECT_EQ(value(db(name), "SELECT COUNT(*) FROM set_SubParameter"), "0") << name;
        EXPECT_EQ(value(db(name), "SELECT COUNT(*) FROM stock_Group WHERE KodGroup IS NOT NULL"), "0") << name;
        EXPECT_FALSE(hasColumn(db(name), "acc", "Structure")) << name;
    }
    EXPECT_EQ(value(db("Orders"), "SELECT COUNT(*) FROM Product WHERE KodGroup IS NOT NULL"), "0");
    EXPECT_EQ(stampOf(db("Base")), std::make_tuple(8, 0, 1));
}

TEST_F(Pack_8_00_01Test, ConfigIsProcessedWithAnEmptyAttributeListWhenBaseIsSkipped) {
    // Build 5 stamps Base as 8.0.5, past what pack 1 brings, so the pack leaves Base alone. Config
    // then gets KodAttribute with no attribute names to code from, so every value is NULL and
    // GEN_SET_CONFIG stays 0. Group codes still come from Sorvin: acc row 1 gets 6. The Orders get
    // no attribute codes either.
    sql("Base", "UPDATE kv_Setting SET Build = 5;");

    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    EXPECT_FALSE(hasColumn(db("Base"), "set_Config", "KodAttribute"));
    EXPECT_TRUE(hasColumn(db("Config"), "set_Config", "KodAttribute"));
    EXPECT_EQ(value(db("Config"), "SELECT COUNT(*) FROM set_Config WHERE KodAttribute IS NOT NULL"), "0");
    EXPECT_EQ(value(db("Config"), "SELECT GEN_ID(GEN_SET_CONFIG, 0) FROM RDB$DATABASE"), "0");
    EXPECT_EQ(value(db("Config"), "SELECT NumberAcc, KodGroup FROM acc WHERE NumberAcc = 1"), "1|6");
    EXPECT_EQ(value(db("Orders"), "SELECT COUNT(*) FROM Orders WHERE KodAttribute IS NOT NULL"), "0");
    // The skipped database keeps its stamp and gets no journal row.
    EXPECT_EQ(stampOf(db("Base")), std::make_tuple(8, 0, 5));
}

// Three reads the pack cannot do without: when one fails the pack ends at
// once, the databases before keep what they got, and nothing is stamped,
// journalled or shown.
// A group name longer than a name column of another table equals none of its
// values; it takes its position like any other and codes nothing there. One
// that fits after its trailing blanks is still compared.
TEST_F(Pack_8_00_01Test, AGroupNameLongerThanANameColumnCodesNothingThere) {
    // Widens GroupMain to 200 and appends two groups: a long name at position 9, and "Профиль 70"
    // padded with 150 blanks at position 10. The padded one still equals "Профиль 70" elsewhere
    // once its trailing blanks are ignored, so it becomes that name's last entry.
    sql("Sorvin", "ALTER TABLE stock_Group ALTER GroupMain TYPE VARCHAR(200);\n"
                  "INSERT INTO stock_Group (GroupMain) VALUES ('Профильные системы шириной 70 мм');\n"
                  "INSERT INTO stock_Group (GroupMain) VALUES ('Профиль 70' || LPAD('', 150));");

    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    EXPECT_EQ(last.KolvoStep, 143 + 9);
    // Worked example: the long name takes position 9 in Sorvin and the generator ends at 10. acc
    // row 2 and Orders product 1/2, which were coded 2 for "Профиль 70", now get 10.
    EXPECT_EQ(value(db("Sorvin"), "SELECT KodGroup FROM stock_Group WHERE GroupMain STARTING WITH 'Профильные'"), "9");
    EXPECT_EQ(value(db("Sorvin"), "SELECT GEN_ID(GEN_STOCK_GROUP, 0) FROM RDB$DATABASE"), "10");
    for (const char* database : {"Base", "Config"}) {
        EXPECT_EQ(sorted(rows(db(database), "SELECT NumberAcc, KodGroup FROM acc")),
                  (Rows{"1|6", "2|10", "3|<null>", "4|7", "5|<null>", "6|<null>"}))
            << database;
    }
    EXPECT_EQ(value(db("Orders"), "SELECT KodGroup FROM Product WHERE NOM = 1 AND NumberProduct = 2"), "10");
}

TEST_F(Pack_8_00_01Test, AFailedGroupAttributeOrProcedureReadEndsThePackAtOnce) {
    // Per case: which read fails, and a script on `database` that breaks it, or a statement text
    // made to throw. `counted` is the KolvoStep reported. One column must already exist because
    // its database part was committed before the failure. Another column's presence shows whether
    // a later database was touched.
    const struct {
        const char* read;
        const char* database;
        const char* script;
        const char* failingStatement;
        int counted;
        const char* committedDatabase;
        const char* committedTable;
        const char* committedColumn;
        const char* untouchedDatabase;
        const char* untouchedTable;
        const char* untouchedColumn;
    } cases[] = {
        // The group list is read before the Sorvin database's part changes anything.
        {"group read", "Sorvin", "ALTER TABLE stock_Group ALTER COLUMN GroupMain TO GroupName;", "", 0, "", "", "",
         "Price", "Price", "MinPriceSale"},
        {"attribute read", "Base", "ALTER TABLE set_Config ALTER COLUMN Attribute TO AttributeName;", "", 11, "Price",
         "Price", "MinPriceSale", "Base", "acc", "KodGroup"},
        {"procedure check", "", "", "RDB$PROCEDURES", 140, "Orders", "Orders", "KodAttribute", "System", "SET_CEH",
         "KodCeh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        testing_support::ChainInstallation fresh(0);
        const auto at = [&](const std::string& name) { return fresh.database(name); };
        // An empty database name marks the case that breaks nothing by script and relies on the
        // statement trace instead.
        if (*c.database) {
            tools::runScript(at(c.database), 12, c.script);
        }
        const std::string failing = c.failingStatement;
        // The hook sees each statement's text before it is sent. Throwing for a text containing
        // RDB$PROCEDURES makes the procedure check fail. An empty `failing` never throws. The
        // string is captured by value so the hook owns its copy.
        engine::fb::setStatementTrace([failing](const std::string& text) {
            if (!failing.empty() && text.find(failing) != std::string::npos) {
                throw std::runtime_error("the read is refused");
            }
        });
        // Cleared per case, so each case's checks see only what its own run reported.
        ui.messages.clear();
        ui.runLog.clear();

        const bool wasInstalled = installed(packs::installPack(session, 1));
        // Cleared before the checks, because their catalogue reads go through the same statement
        // layer and must not be refused.
        engine::fb::setStatementTrace(nullptr);

        EXPECT_FALSE(wasInstalled);
        EXPECT_EQ(last.KolvoStep, c.counted);
        EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
        EXPECT_TRUE(ui.runLog.empty()) << ::testing::PrintToString(ui.runLog);
        if (*c.committedDatabase) {
            EXPECT_TRUE(hasColumn(at(c.committedDatabase), c.committedTable, c.committedColumn));
        }
        // True is expected only for SET_CEH.KodCeh, which must survive because System is never
        // reached. The other untouched columns are ones the pack would add, so they must be
        // absent. In the "group read" case Price, and in the "attribute read" case Base's acc,
        // show no change.
        EXPECT_EQ(hasColumn(at(c.untouchedDatabase), c.untouchedTable, c.untouchedColumn),
                  std::string(c.untouchedColumn) == "KodCeh");
        // Every database keeps 8.0.0 and gets no journal row, including those whose part was
        // committed.
        for (const auto& name : pack_testing::presentDatabases(fresh.installation())) {
            EXPECT_EQ(stampOf(at(name)), std::make_tuple(8, 0, 0)) << name;
            EXPECT_EQ(value(at(name), kJournalled), "0") << name;
        }
    }
}

TEST_F(Pack_8_00_01Test, AProcedureThatCannotBeDroppedEndsThePackWithTheServersReasonInTheRunLog) {
    // A view that reads PROC_ZEH_1 depends on it, so the server refuses to drop the procedure.
    sql("System", "CREATE VIEW CEH_CAPACITY (Capacity) AS SELECT Capacity FROM PROC_ZEH_1(1);");

    EXPECT_FALSE(installed(packs::installPack(session, 1)));

    // Exactly one run-log line, carrying the server's "cannot delete" text with no leading
    // "hh:mm:ss: " time, and no message box.
    ASSERT_EQ(ui.runLog.size(), 1u) << ::testing::PrintToString(ui.runLog);
    EXPECT_NE(ui.runLog[0].find("cannot delete"), std::string::npos) << ui.runLog[0];
    EXPECT_FALSE(std::regex_search(ui.runLog[0], std::regex("^\\d\\d:\\d\\d:\\d\\d: "))) << ui.runLog[0];
    EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
    // Both drops are undone together, and the tables the procedures read stay.
    EXPECT_EQ(value(db("System"), "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                                  "('CALENDAR_CEH', 'PROC_ZEH_1')"),
              "2");
    // SET_CEH, which the procedures read, must survive the refused drop.
    EXPECT_TRUE(hasTable(db("System"), "SET_CEH"));
    for (const auto& name : present()) {
        EXPECT_EQ(stampOf(db(name)), std::make_tuple(8, 0, 0)) << name;
    }
}

TEST_F(Pack_8_00_01Test, WithoutTheProceduresOnlyTheTablesAreDropped) {
    // With both procedures gone beforehand, the procedure check finds nothing to drop and the pack
    // still completes and drops the tables.
    sql("System", "DROP PROCEDURE CALENDAR_CEH;\nDROP PROCEDURE PROC_ZEH_1;");

    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    EXPECT_FALSE(hasTable(db("System"), "LIST_CEH"));
}

// A fill or the kit-list move that fails leaves the rest of its database's part
// undone, so the names and lists it could not move are not dropped; the pack
// then reports the steps it missed.
TEST_F(Pack_8_00_01Test, AFailedFillOrKitMoveKeepsWhatItCouldNotMove) {
    // The trigger raises an exception on any UPDATE of acc, so the group-code fill fails. The
    // pre-made fur_MaterialKomplect accepts only negative NumberKomplect values, while the kit
    // lists moved there are positive, so the move fails. The counts follow the failed fill's
    // position: 143 - 43 = 100 for the fill, 143 - 3 = 140 for the move.
    const struct {
        const char* what;
        const char* script;
        const char* keptTable;
        const char* keptColumn;
        int counted;
    } cases[] = {
        {"group-code fill",
         "CREATE EXCEPTION NO_CODES 'no codes';\nSET TERM ^ ;\nCREATE TRIGGER ACC_FROZEN FOR acc "
         "BEFORE UPDATE AS BEGIN EXCEPTION NO_CODES; END^\nSET TERM ; ^",
         "acc", "Structure", 143 - 43},
        {"kit-list move",
         "CREATE TABLE fur_MaterialKomplect (NumberMaterial INT, NumberKomplect INT CHECK (NumberKomplect < 0));",
         "fur_Material", "Komplect", 143 - 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ChainInstallation fresh(0);
        const auto at = [&](const std::string& name) { return fresh.database(name); };
        tools::runScript(at("Base"), 12, c.script);
        ui.messages.clear();

        EXPECT_FALSE(installed(packs::installPack(session, 1)));

        EXPECT_FALSE(ui.innerVisible);
        EXPECT_TRUE(hasColumn(at("Base"), c.keptTable, c.keptColumn));
        EXPECT_TRUE(hasTable(at("Base"), "SET_WWW")) << "the rest of the Base part is not run";
        EXPECT_FALSE(hasColumn(at("Config"), c.keptTable, c.keptColumn)) << "the Config database is done as usual";
        // Worked example: the fill case expects the code "8.0.1.143.100" both in the message and
        // in Base's error journal row.
        const std::string code = "8.0.1.143." + std::to_string(c.counted);
        ASSERT_EQ(ui.messages.size(), 1u);
        // The code must be followed directly by "\r", so "8.0.1.143.100" cannot match inside a
        // longer code.
        EXPECT_NE(ui.messages[0].find("Сообщите код: " + code + "\r"), std::string::npos) << ui.messages[0];
        EXPECT_EQ(
            value(at("Base"), "SELECT COUNT(*) FROM log_Upgrade WHERE uVersion = :p0", {"Base 8.0.1 - Error " + code}),
            "1");
        // The failed database is journalled as failed but not stamped.
        EXPECT_EQ(stampOf(at("Base")), std::make_tuple(8, 0, 0));
    }
}

TEST_F(Pack_8_00_01Test, ASecondRunSkipsEveryDatabaseAndChangesNothing) {
    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);
    std::map<std::string, std::vector<std::string>> before;
    for (const auto& name : present()) {
        // UTIME and KODLOG are written only as null or set, so journal times and keys that differ
        // between runs do not make the contents differ.
        before[name] = contentsOf(db(name), {"UTIME", "KODLOG"});
    }

    ASSERT_TRUE(installed(packs::installPack(session, 1))) << ::testing::PrintToString(ui.messages);

    // The skipped run still reports the full 152 steps.
    EXPECT_EQ(last.KolvoStep, 143 + 9);
    // Not even a journal row: the journal stamps only what the pack processed.
    for (const auto& name : present()) {
        EXPECT_EQ(contentsOf(db(name), {"UTIME", "KODLOG"}), before[name]) << name;
    }
}

} // namespace
