/*
 * Tests the data module's column operations on a table DE built in Grelto, and the expansion of
 * short type codes by engine::fc_ColumnType. Each test adds what an operation returns to
 * KolvoStep, as a pack's frame adds steps. An operation counts one step when it makes its change,
 * or when it finds the change already made or the column gone. It counts nothing when Firebird
 * refuses the statement or a write fails. recordStatements must be called before the operations
 * whose texts a test checks; changes() and onlyCatalogueReads() then tell the statements that
 * altered something from the catalogue reads.
 */
#include "EngineFixture.h"

#include "engine/ColumnType.h"
#include "engine/firebird/FbStatus.h"
#include "platform/WriteFault.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Probes may ask the catalogue; anything else would be a change.
bool onlyCatalogueReads(const std::vector<std::string>& sent) {
    // all_of is true on an empty list, so this proves that no change was sent, not that any probe
    // ran.
    return std::all_of(sent.begin(), sent.end(), [](const std::string& text) {
        return text.rfind("SELECT", 0) == 0 && text.find("RDB$") != std::string::npos;
    });
}

// Keeps every statement that does not start with SELECT, in the order sent, so tests can compare
// the exact ALTER and UPDATE texts, line breaks included.
std::vector<std::string> changes(const std::vector<std::string>& sent) {
    std::vector<std::string> result;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(result),
                 [](const std::string& text) { return text.rfind("SELECT", 0) != 0; });
    return result;
}

// fc_ColumnType rewrites the text it is given, so the copy taken by value is returned after the
// call.
std::string expanded(std::string code) {
    engine::fc_ColumnType(code);
    return code;
}

} // namespace

// A lower-case code letter, with the digit or length after it, gives a Firebird type; a full type
// name passes through unchanged. The test fixes each expected result, including "m23" giving
// NUMERIC(12,2) and "int" giving INTEGER.
TEST(ColumnTypeTest, CodesExpandAndFullTypesPassThrough) {
    const std::pair<const char*, const char*> cases[] = {
        {"b1", "BLOB SUB_TYPE 1"},
        {"d", "DATE"},
        {"e", "TIME"},
        {"f", "FLOAT"},
        {"g", "BIGINT"},
        {"i", "INTEGER"},
        {"m2", "NUMERIC(12,2)"},
        {"n3", "NUMERIC(8,3)"},
        {"p", "TIMESTAMP"},
        {"s", "SMALLINT"},
        {"t1", "VARCHAR(1)"},
        {"t32", "VARCHAR(32)"},
        {"t255", "VARCHAR(255)"},
        {"z4", "NUMERIC(18,4)"},
        {"INTEGER", "INTEGER"},
        {"m23", "NUMERIC(12,2)"},
        {"int", "INTEGER"},
        // A code letter in lower case wins over a full type.
        {"double precision", "DATE"},
    };
    for (const auto& [code, type] : cases) {
        EXPECT_EQ(expanded(code), type) << code;
    }
}

// Codes that need a following character throw std::invalid_argument when it is missing, and so
// does the empty text.
TEST(ColumnTypeTest, AnEmptyTextOrACodeWithoutItsCharacterIsRefused) {
    for (const char* code : {"", "m", "b", "n", "z", "t"}) {
        EXPECT_THROW(expanded(code), std::invalid_argument) << '"' << code << '"';
    }
}

class ColumnOperationsTest : public EngineTest {
protected:
    // Grelto holds no application tables, so the fixture's own tables go there.
    void SetUp() override {
        // DE starts with ten columns, at catalogue positions 0 to 9. Only NOM, NameDE and A are
        // filled in its three rows, so every other column starts NULL.
        sql("Grelto",
            "CREATE TABLE DE (NOM INTEGER, NumberProduct INTEGER, NumberElement INTEGER, Structure VARCHAR(40), "
            "NameDE VARCHAR(40), A INTEGER, B INTEGER, dDate DATE, tTime TIME, pStamp TIMESTAMP);\n"
            "INSERT INTO DE (NOM, NameDE, A) VALUES (1, 'a', 10);\n"
            "INSERT INTO DE (NOM, NameDE, A) VALUES (2, 'b', 20);\n"
            "INSERT INTO DE (NOM, NameDE, A) VALUES (3, 'c', 30);");
        // sql() closes the module's database before the script runs, so each test must open it
        // again.
        ASSERT_TRUE(open("Grelto"));
    }
    // RDB$FIELD_POSITION counts from zero. Callers pass names in upper case because the catalogue
    // stores unquoted names that way.
    std::string position(const std::string& table, const std::string& column) {
        return read("SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + table +
                    "' AND RDB$FIELD_NAME = '" + column + "'");
    }
    // Reads as "type/length/subtype". In these tests, 8/4/0 is INTEGER, 37/n/0 is VARCHAR(n) and
    // 261/8/1 is BLOB SUB_TYPE 1.
    std::string fieldType(const std::string& table, const std::string& column) {
        return read("SELECT F.RDB$FIELD_TYPE || '/' || F.RDB$FIELD_LENGTH || '/' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) "
                    "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                    "WHERE R.RDB$RELATION_NAME = '" +
                    table + "' AND R.RDB$FIELD_NAME = '" + column + "'");
    }
    // A table T whose key KodT comes from GEN_T through BI_T.
    void keyedTable(int generatorValue) {
        // The highest key is 40, and GEN_T is set apart from the rows. Tests can therefore tell a
        // kept generator value from one rebuilt from the keys.
        write("CREATE TABLE T (KodT INTEGER, NameT VARCHAR(20))");
        write("INSERT INTO T VALUES (12, 'x')");
        write("INSERT INTO T VALUES (40, 'y')");
        write("CREATE GENERATOR GEN_T");
        write("SET GENERATOR GEN_T TO " + std::to_string(generatorValue));
        write("CREATE TRIGGER BI_T FOR T ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
              "IF (NEW.KodT IS NULL) THEN NEW.KodT = GEN_ID(GEN_T, 1); END");
    }
};

TEST_F(ColumnOperationsTest, AnAddedColumnIsMovedToItsPosition) {
    recordStatements();
    // Position 5 in the ALTER statement counts from one; it reads back as 4 because the catalogue
    // counts from zero.
    KolvoStep += module->fc_ColumnAdd("DE", "KodDE", "i", 5);
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(changes(sent), (std::vector<std::string>{"ALTER TABLE DE\nADD KodDE INTEGER",
                                                       "ALTER TABLE DE\nALTER COLUMN KodDE\nPOSITION 5"}));
    EXPECT_EQ(position("DE", "KODDE"), "4");

    recordStatements();
    // The same column in another case and with another type is found as already there. It counts a
    // step, sends no change and keeps its INTEGER type.
    KolvoStep += module->fc_ColumnAdd("de", "koddE", "t255", 2);
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_TRUE(onlyCatalogueReads(sent));
    EXPECT_EQ(fieldType("DE", "KODDE"), "8/4/0");
}

TEST_F(ColumnOperationsTest, PositionZeroLeavesTheColumnAtTheEnd) {
    recordStatements();
    // Position 0 and position -1 both leave out the ALTER POSITION statement, and a full type name
    // is used as written.
    KolvoStep += module->fc_ColumnAdd("DE", "Memo", "b1", 0);
    KolvoStep += module->fc_ColumnAdd("DE", "Code", "t255", -1);
    KolvoStep += module->fc_ColumnAdd("DE", "Kind", "INTEGER", 0);
    EXPECT_EQ(KolvoStep, 3);
    EXPECT_EQ(changes(sent),
              (std::vector<std::string>{"ALTER TABLE DE\nADD Memo BLOB SUB_TYPE 1",
                                        "ALTER TABLE DE\nADD Code VARCHAR(255)", "ALTER TABLE DE\nADD Kind INTEGER"}));
    // The three new columns follow the ten original ones, at positions 10, 11 and 12.
    EXPECT_EQ(position("DE", "MEMO"), "10");
    EXPECT_EQ(position("DE", "CODE"), "11");
    EXPECT_EQ(position("DE", "KIND"), "12");
    EXPECT_EQ(fieldType("DE", "MEMO"), "261/8/1");
    EXPECT_EQ(fieldType("DE", "CODE"), "37/255/0");
    EXPECT_EQ(fieldType("DE", "KIND"), "8/4/0");
}

TEST_F(ColumnOperationsTest, AColumnThatCannotBeAddedCountsNothing) {
    recordStatements();
    // A missing table still gets its ALTER sent; Firebird refuses it, so nothing is counted.
    KolvoStep += module->fc_ColumnAdd("NoSuchTable", "KodDE", "i", 5);
    // An incomplete code and an empty type send no statement and count nothing. fc_ColumnPereType,
    // by contrast, lets the exception reach its caller.
    KolvoStep += module->fc_ColumnAdd("DE", "Price", "m", 0);
    KolvoStep += module->fc_ColumnAdd("DE", "Price", "", 0);
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_EQ(changes(sent), std::vector<std::string>{"ALTER TABLE NoSuchTable\nADD KodDE INTEGER"});
    EXPECT_FALSE(module->control_Column("DE", "Price"));
}

// A column left at the end by a move that failed would count as added, and no later run would
// look at its place again: the column and its place go together, or neither does.
TEST_F(ColumnOperationsTest, AMoveThatFailsTakesTheAddedColumnBackAndARunAfterItDoesBoth) {
    // The second write, the move after the ADD, fails. Calling failWriteAt with 0 turns the fault
    // off before the retry.
    platform::failWriteAt(2);
    KolvoStep += module->fc_ColumnAdd("DE", "Extra", "i", 2);
    platform::failWriteAt(0);
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_FALSE(module->control_Column("DE", "Extra"));

    KolvoStep += module->fc_ColumnAdd("DE", "Extra", "i", 2);
    EXPECT_EQ(KolvoStep, 1);
    // Position 2 in the statement is place 1 in the catalogue.
    EXPECT_EQ(position("DE", "EXTRA"), "1");
}

// Firebird puts a column asked for past the last place at the end, refusing nothing.
TEST_F(ColumnOperationsTest, APositionPastTheEndPutsTheColumnLast) {
    recordStatements();
    // The position is sent as asked, without being clamped to the number of columns.
    KolvoStep += module->fc_ColumnAdd("DE", "Extra", "i", 99);
    EXPECT_EQ(changes(sent).back(), "ALTER TABLE DE\nALTER COLUMN Extra\nPOSITION 99");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(position("DE", "EXTRA"), "10");
}

TEST_F(ColumnOperationsTest, AColumnIsDroppedOrFoundGone) {
    KolvoStep += module->fc_ColumnDelete("DE", "Structure");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_FALSE(module->control_Column("DE", "Structure"));

    recordStatements();
    // A column already gone and a table that does not exist both count as done, from catalogue
    // reads alone.
    KolvoStep += module->fc_ColumnDelete("DE", "Structure");
    KolvoStep += module->fc_ColumnDelete("NoSuchTable", "Structure");
    EXPECT_EQ(KolvoStep, 3);
    EXPECT_TRUE(onlyCatalogueReads(sent));
}

TEST_F(ColumnOperationsTest, AColumnAViewNeedsStaysAndCountsNothing) {
    // Firebird refuses to drop a column that a view uses, so the drop fails.
    write("CREATE VIEW DE_View AS SELECT NameDE FROM DE");
    KolvoStep += module->fc_ColumnDelete("DE", "NameDE");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_TRUE(module->control_Column("DE", "NameDE"));
}

TEST_F(ColumnOperationsTest, ATypeIsChangedOrTheMissingColumnCounted) {
    recordStatements();
    KolvoStep += module->fc_ColumnPereType("DE", "Structure", "t255");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(changes(sent), std::vector<std::string>{"ALTER TABLE DE\nALTER COLUMN Structure TYPE VARCHAR(255)"});
    EXPECT_EQ(fieldType("DE", "STRUCTURE"), "37/255/0");

    recordStatements();
    // A missing column counts as done, and no ALTER is sent.
    KolvoStep += module->fc_ColumnPereType("DE", "KindOpen", "i");
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_TRUE(onlyCatalogueReads(sent));
}

TEST_F(ColumnOperationsTest, ARefusedTypeChangeCountsNothing) {
    // Firebird refuses to shrink VARCHAR(40) to VARCHAR(10), so the type stays 37/40/0.
    KolvoStep += module->fc_ColumnPereType("DE", "NameDE", "t10");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_EQ(fieldType("DE", "NAMEDE"), "37/40/0");
}

TEST_F(ColumnOperationsTest, AnEmptyTypeReachesTheCaller) {
    // For an existing column the empty type is expanded, and its exception is not caught.
    EXPECT_THROW(module->fc_ColumnPereType("DE", "NameDE", ""), std::invalid_argument);
    EXPECT_EQ(KolvoStep, 0);
    // For a missing column the type is never looked at.
    KolvoStep += module->fc_ColumnPereType("DE", "KindOpen", "");
    EXPECT_EQ(KolvoStep, 1);
}

TEST_F(ColumnOperationsTest, MovingAColumnNeverCounts) {
    // The result of fc_ColumnPereNumber is never added to KolvoStep. Asking for position 1 leaves
    // the column at catalogue place 0.
    module->fc_ColumnPereNumber("DE", "NameDE", 1);
    EXPECT_EQ(position("DE", "NAMEDE"), "0");
    recordStatements();
    module->fc_ColumnPereNumber("DE", "KindOpen", 1);
    EXPECT_TRUE(onlyCatalogueReads(sent));
    // With a negative position, the column's place still reads 0 afterwards.
    module->fc_ColumnPereNumber("DE", "NameDE", -3);
    EXPECT_EQ(position("DE", "NAMEDE"), "0");
    EXPECT_EQ(KolvoStep, 0);
}

TEST_F(ColumnOperationsTest, RenamingTheKeyColumnKeepsItsSequence) {
    // GEN_T at 57 is above the highest key, 40. After the rename, the generator keeps 57, and the
    // trigger still fills the renamed key, so the next insert takes 58.
    keyedTable(57);
    KolvoStep += module->fc_ColumnPereName("T", "KodT", "KodNew");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_FALSE(module->control_Column("T", "KodT"));
    EXPECT_TRUE(module->control_Column("T", "KodNew"));
    EXPECT_EQ(read("SELECT GEN_ID(GEN_T, 0) FROM RDB$DATABASE"), "57");
    write("INSERT INTO T (NameT) VALUES ('z')");
    EXPECT_EQ(read("SELECT KodNew FROM T WHERE NameT = 'z'"), "58");
    // A rename that succeeds shows the user no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ColumnOperationsTest, RenamingAnotherColumnLeavesTheKeyAlone) {
    keyedTable(57);
    // The trigger's source is read before and after the rename, to prove that renaming a column
    // other than the key leaves the trigger alone.
    const std::string source = read("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BI_T'");
    recordStatements();
    KolvoStep += module->fc_ColumnPereName("T", "NameT", "Title");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(changes(sent), std::vector<std::string>{"ALTER TABLE T\nALTER COLUMN NameT TO Title"});
    EXPECT_TRUE(module->control_Column("T", "Title"));
    EXPECT_EQ(read("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BI_T'"), source);
    EXPECT_EQ(read("SELECT GEN_ID(GEN_T, 0) FROM RDB$DATABASE"), "57");
}

TEST_F(ColumnOperationsTest, RenamingAMissingColumnIsCountedWithoutAStatement) {
    recordStatements();
    // A missing source column counts as renamed, from catalogue reads alone.
    KolvoStep += module->fc_ColumnPereName("DE", "NumberHandle", "NumberHandleIn");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_TRUE(onlyCatalogueReads(sent));
}

TEST_F(ColumnOperationsTest, ARenameOntoAnExistingNameCountsNothing) {
    // Firebird refuses a name that another column of DE already has, so nothing changes.
    KolvoStep += module->fc_ColumnPereName("DE", "NameDE", "Structure");
    EXPECT_EQ(KolvoStep, 0);
    EXPECT_TRUE(module->control_Column("DE", "NameDE"));
}

TEST_F(ColumnOperationsTest, AnUnreadableGeneratorGoesOnFromTheHighestKey) {
    keyedTable(5);
    const std::string readValue = "SELECT GEN_ID (GEN_T, 0) FROM RDB$DATABASE";
    // The trace hook sees each statement text, and throwing FbError from it makes only this exact
    // read fail. The text, including its space before the parenthesis, must match what the module
    // sends.
    engine::fb::setStatementTrace([&](const std::string& text) {
        if (text == readValue) {
            throw engine::fb::FbError("no permission for USAGE access to GENERATOR GEN_T");
        }
    });
    KolvoStep += module->fc_ColumnPereName("T", "KodT", "KodNew");
    // Removed before the assertions, so that the fixture's own reads are not traced.
    engine::fb::setStatementTrace(nullptr);
    EXPECT_EQ(KolvoStep, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The one message is the database path, two carriage returns, and the statement that failed.
    EXPECT_EQ(ui.messages[0], installation.database("Grelto") + "\r\r" + readValue);
    // With the generator unreadable, it is set to the highest key, 40, so the next insert takes
    // 41.
    EXPECT_EQ(read("SELECT GEN_ID(GEN_T, 0) FROM RDB$DATABASE"), "40");
    write("INSERT INTO T (NameT) VALUES ('z')");
    EXPECT_EQ(read("SELECT KodNew FROM T WHERE NameT = 'z'"), "41");
}

TEST_F(ColumnOperationsTest, AnUnreadableGeneratorOfAnEmptyTableStartsAtZero) {
    keyedTable(5);
    write("DELETE FROM T");
    engine::fb::setStatementTrace([](const std::string& text) {
        if (text.rfind("SELECT GEN_ID", 0) == 0) {
            throw engine::fb::FbError("unreadable");
        }
    });
    KolvoStep += module->fc_ColumnPereName("T", "KodT", "KodNew");
    engine::fb::setStatementTrace(nullptr);
    EXPECT_EQ(KolvoStep, 1);
    // With no rows there is no highest key, so the generator starts at 0.
    EXPECT_EQ(read("SELECT GEN_ID(GEN_T, 0) FROM RDB$DATABASE"), "0");
}

TEST_F(ColumnOperationsTest, AValueIsWrittenToEveryRowOrToTheFilteredOnes) {
    recordStatements();
    KolvoStep += module->ft_TableWriteColumnValue("DE", "B", "1", "");
    EXPECT_EQ(KolvoStep, 1);
    // The value is sent as parameter :p0 rather than in the text. An empty condition adds no WHERE
    // clause.
    EXPECT_EQ(changes(sent), std::vector<std::string>{"UPDATE DE\nSET B = :p0"});
    EXPECT_EQ(read("SELECT COUNT(*) FROM DE WHERE B = 1"), "3");
    // The condition is passed as a whole clause, WHERE included. A text column stores "-1" as
    // text.
    KolvoStep += module->ft_TableWriteColumnValue("DE", "NameDE", "-1", "WHERE NOM = 2");
    EXPECT_EQ(KolvoStep, 2);
    EXPECT_EQ(read("SELECT NameDE FROM DE WHERE NOM = 2"), "-1");
    EXPECT_EQ(read("SELECT NameDE FROM DE WHERE NOM = 3"), "c");
}

TEST_F(ColumnOperationsTest, DateColumnsTakeDayNumbersAndDates) {
    // Day numbers count from 30.12.1899, so 0 gives that date and -1 gives the day before it. For
    // 45366.5, day 45366 is 15.03.2024 and the .5 gives noon.
    KolvoStep += module->ft_TableWriteColumnValue("DE", "dDate", "0", "");
    EXPECT_EQ(read("SELECT dDate FROM DE WHERE NOM = 1"), "30.12.1899");
    KolvoStep += module->ft_TableWriteColumnValue("DE", "dDate", "-1", "WHERE NOM = 2");
    EXPECT_EQ(read("SELECT dDate FROM DE WHERE NOM = 2"), "29.12.1899");
    KolvoStep += module->ft_TableWriteColumnValue("de", "ddate", "15.03.2024", "WHERE NOM = 3");
    EXPECT_EQ(read("SELECT dDate FROM DE WHERE NOM = 3"), "15.03.2024");
    KolvoStep += module->ft_TableWriteColumnValue("DE", "pStamp", "45366.5", "");
    EXPECT_EQ(read("SELECT CAST(pStamp AS VARCHAR(30)) FROM DE WHERE NOM = 1"), "2024-03-15 12:00:00.0000");
    KolvoStep += module->ft_TableWriteColumnValue("DE", "tTime", "0", "");
    EXPECT_EQ(read("SELECT CAST(tTime AS VARCHAR(20)) FROM DE WHERE NOM = 1"), "00:00:00.0000");
    EXPECT_EQ(KolvoStep, 5);
}

// Texts other than day numbers are Firebird's to convert, as it converts any text to a date.
TEST_F(ColumnOperationsTest, DateTextsGoToFirebirdsOwnConversion) {
    const struct {
        const char* column;
        const char* value;
        const char* stored;
    } cases[] = {
        {"dDate", "2024-01-15", "15.01.2024"},
        {"dDate", "15.01.2024", "15.01.2024"},
        {"pStamp", "15.01.2024 10:30", "15.01.2024 10:30:00"},
        {"pStamp", "2024-01-15 23:59:58", "15.01.2024 23:59:58"},
        {"tTime", "10:30", "10:30:00"},
    };
    for (const auto& c : cases) {
        // Reset on each pass, so each case must count exactly one step on its own.
        KolvoStep = 0;
        KolvoStep += module->ft_TableWriteColumnValue("DE", c.column, c.value, "WHERE NOM = 1");
        EXPECT_EQ(KolvoStep, 1) << c.value;
        EXPECT_EQ(read(std::string("SELECT ") + c.column + " FROM DE WHERE NOM = 1"), c.stored) << c.value;
    }
    KolvoStep = 0;
    // TODAY is passed through as text and left to Firebird, which stores the current date.
    KolvoStep += module->ft_TableWriteColumnValue("DE", "dDate", "TODAY", "WHERE NOM = 2");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(read("SELECT COUNT(*) FROM DE WHERE NOM = 2 AND dDate = CURRENT_DATE"), "1");
}

TEST_F(ColumnOperationsTest, AValueThatFitsNoDateCountsNothing) {
    // An impossible date, an exponent, day numbers out of range and the empty text all count
    // nothing, and leave every row's date NULL.
    for (const char* value : {"abc", "", "31.02.2024", "1e3", "99999999", "-9999999"}) {
        KolvoStep += module->ft_TableWriteColumnValue("DE", "dDate", value, "");
        EXPECT_EQ(KolvoStep, 0) << value;
    }
    EXPECT_EQ(read("SELECT COUNT(*) FROM DE WHERE dDate IS NOT NULL"), "0");
}

TEST_F(ColumnOperationsTest, AWriteFirebirdRefusesCountsNothing) {
    // Text written into an integer column, a missing column and a missing table are each refused
    // by Firebird.
    KolvoStep += module->ft_TableWriteColumnValue("DE", "B", "abc", "");
    KolvoStep += module->ft_TableWriteColumnValue("DE", "NoSuchColumn", "1", "");
    KolvoStep += module->ft_TableWriteColumnValue("NoSuchTable", "B", "1", "");
    EXPECT_EQ(KolvoStep, 0);
}

TEST_F(ColumnOperationsTest, AColumnIsCopiedIntoAnother) {
    recordStatements();
    // The copy is a plain UPDATE that sets the target column from the source column, and it sends
    // no parameter.
    KolvoStep += module->ft_TableReWriteColumn("DE", "A", "B", "");
    EXPECT_EQ(KolvoStep, 1);
    EXPECT_EQ(changes(sent), std::vector<std::string>{"UPDATE DE\nSET B = A"});
    EXPECT_EQ(read("SELECT COUNT(*) FROM DE WHERE B = A"), "3");

    write("UPDATE DE SET A = A + 1");
    // Only NOM 1 takes A's new value, 11. NOM 2 keeps 20 from the first copy, before A was raised.
    KolvoStep += module->ft_TableReWriteColumn("DE", "A", "B", "WHERE NOM = 1");
    EXPECT_EQ(read("SELECT B FROM DE WHERE NOM = 1"), "11");
    EXPECT_EQ(read("SELECT B FROM DE WHERE NOM = 2"), "20");

    // A missing source column is refused, so the total stays at 2.
    KolvoStep += module->ft_TableReWriteColumn("DE", "NoSuchColumn", "B", "");
    EXPECT_EQ(KolvoStep, 2);
}
