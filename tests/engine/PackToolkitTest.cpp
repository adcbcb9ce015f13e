/*
 * Checks the pack toolkit piece by piece. First the pure helpers: the first-code lookup, line
 * splitting, whole-number parsing, identifier checks and temporary index names. Then, against a
 * real "Orders" database, it checks row reads and writes under a failure rule, packs whose steps
 * end a part or the whole pack, step weights, part timings on stderr, name-filtered fills with a
 * temporary index, and text blobs read as VARCHARs. Each fixture's SetUp runs its SQL script
 * before open(), so the module connects to tables that are already filled. ZURUZOD_PART_TIMES and
 * ZURUZOD_LITERAL_STATEMENTS switch behaviour through the environment and are unset right after
 * the call they govern.
 */
#include "EngineFixture.h"

#include "engine/Operations.h"
#include "engine/PackFrame.h"
#include "engine/PackToolkit.h"
#include "engine/firebird/SqlText.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace {

using engine::OnFailure;
using engine::Row;

// A lookup made once for a list: a name keeps the code of its first entry, whatever comes later,
// and a name that no entry has (another case counts as another name) is 0.
TEST(FirstCodesTest, ANameKeepsTheCodeOfItsFirstEntry) {
    struct Entry {
        std::string name;
        std::int64_t code = 0;
    };
    // "Рама" appears with 4 and later with 9, and must give 4. "рама" in lower case is a separate
    // name and gives its own 2.
    const std::vector<Entry> list = {{"Рама", 4}, {"Створка", 7}, {"Рама", 9}, {"рама", 2}};
    // Member pointers tell FirstCodes which field is the name and which the code, so any entry
    // type with such fields can be used.
    const engine::FirstCodes codes(list, &Entry::name, &Entry::code);
    const struct {
        const char* name;
        std::int64_t code;
    } cases[] = {{"Рама", 4}, {"рама", 2}, {"Створка", 7}, {"Импост", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Streaming the name labels which case failed.
        EXPECT_EQ(codes.of(c.name), c.code) << c.name;
    }
}

TEST(LineListTest, LinesBreakAtEveryKindOfLineEnd) {
    // "\r\n" is one line end, while a lone "\r" or "\n" each end a line. So "a\n\r\nb" has an
    // empty line between a and b. A final line end adds no empty line, yet "\n" alone still gives
    // one empty line. Blanks at either end of a line are kept.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"12", {"12"}},
        {"12\r\nabc\r0\n12", {"12", "abc", "0", "12"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"\n", {""}},
        {" a \r\n b ", {" a ", " b "}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::splitLines(c.text), c.lines) << c.text;
    }
}

TEST(LineListTest, OnlyWholeNumbersAreNumbers) {
    EXPECT_EQ(engine::lineAsInteger("12", 0), 12);
    EXPECT_EQ(engine::lineAsInteger("-5", 0), -5);
    // Leading or trailing blanks, fractions, trailing letters, the empty line and the eleven-digit
    // value all fall back to the given default.
    for (const char* line : {"abc", "", " 12", "12 ", "1.5", "12abc", "99999999999"}) {
        EXPECT_EQ(engine::lineAsInteger(line, -1), -1) << line;
    }
}

TEST(PlainIdentifierTest, NamesCarryNoSql) {
    // A trailing blank and a dollar sign are accepted.
    for (const char* name : {"stock_Group", "KODCAPITAL ", "RDB$RELATIONS", "T1"}) {
        EXPECT_NO_THROW(engine::fb::plainIdentifier(name)) << name;
    }
    // Refused: empty or blank names, a leading digit, separators, quotes, comment dashes, Cyrillic
    // letters, and this name of 32 characters.
    for (const char* name : {"", " ", "1T", "T; DROP TABLE X", "a b", "\"Quoted\"", "Таблица", "T--",
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}) {
        EXPECT_THROW(engine::fb::plainIdentifier(name), std::invalid_argument) << name;
    }
}

class PackToolkitTest : public EngineTest {
protected:
    void SetUp() override {
        // Row 3 has a NULL Name, which the read test expects to come back as empty text.
        sql("Orders", "CREATE TABLE Item (Id INTEGER, Name VARCHAR(20));\n"
                      "INSERT INTO Item VALUES (1, 'один');\nINSERT INTO Item VALUES (2, 'два');\n"
                      "INSERT INTO Item VALUES (3, NULL);");
        ASSERT_TRUE(open("Orders"));
    }
    std::string eventLog() {
        // The register file named in the settings is where the write test looks for the failure
        // entry.
        std::string text;
        platform::readWholeFile(environment::kvSetting.KVFile.FileRegister, text);
        return text;
    }
};

TEST_F(PackToolkitTest, AReadWalksEveryRowInTheOrderTheyArrive) {
    std::vector<std::pair<std::int64_t, std::string>> items;
    // The SQL is passed as a list of lines, and :p0 is bound from the trailing list, so p0 = 2
    // leaves rows 2 and 3 in id order.
    EXPECT_TRUE(engine::readRows(
        *module, module->IBTrRead, {"SELECT Id, Name", "FROM Item", "WHERE Id >= :p0", "ORDER BY 1"},
        [&](const Row& row) { items.emplace_back(engine::integerField(row, 0), engine::textField(row, 1)); },
        OnFailure::RollBack, {std::int64_t{2}}));
    EXPECT_EQ(items, (std::vector<std::pair<std::int64_t, std::string>>{{2, "два"}, {3, ""}}));
    // The read transaction is ended once the walk finishes.
    EXPECT_FALSE(module->IBTrRead.active());
}

TEST_F(PackToolkitTest, AFailingWriteKeepsOrDropsWhatItDidAsItsRuleSays) {
    for (const OnFailure rule : {OnFailure::RollBack, OnFailure::Commit}) {
        // The gauge is shown first so that the test can see writeRows hide it on failure.
        ui.innerVisible = true;
        const bool written = engine::writeRows(
            *module, {"UPDATE Item", "SET Name = :p0", "WHERE Id = :p1"},
            [](engine::fb::Statement& update) {
                update.execute({std::string("first"), std::int64_t{1}});
                // This text is 27 characters, longer than VARCHAR(20), so the second execute fails
                // after the first has already changed row 1.
                update.execute({std::string("far too long for the column"), std::int64_t{2}});
            },
            rule);
        EXPECT_FALSE(written);
        EXPECT_FALSE(ui.innerVisible) << "the inner gauge is hidden after a failure";
        EXPECT_FALSE(module->IBTrWrite.active());
        // Under Commit the change made before the failure stays; under RollBack row 1 keeps
        // "один". Row 2 is unchanged either way.
        EXPECT_EQ(read("SELECT Name FROM Item WHERE Id = 1"), rule == OnFailure::Commit ? "first" : "один");
        EXPECT_EQ(read("SELECT Name FROM Item WHERE Id = 2"), "два");
    }
    // The expected entry carries the database path and the statement lines joined by " | ".
    EXPECT_NE(eventLog().find("*493 zuruzod 8e: " + installation.database("Orders") +
                              ": UPDATE Item | SET Name = :p0 | WHERE Id = :p1: "),
              std::string::npos)
        << eventLog();
}

TEST_F(PackToolkitTest, AFailingReadEndsItsTransactionAsItsRuleSays) {
    for (const OnFailure rule : {OnFailure::RollBack, OnFailure::Commit}) {
        int rows = 0;
        // Reads in the write transaction, as some packs do; the second row fails to convert.
        write("UPDATE Item SET Name = 'x' WHERE Id = 3");
        module->IBTrWrite.start();
        module->IBQueryWrite.SQL = {"UPDATE Item SET Name = 'pending' WHERE Id = 3"};
        module->IBQueryWrite.execute();
        EXPECT_FALSE(engine::readRows(
            *module, module->IBTrWrite, {"SELECT Id, Name FROM Item ORDER BY 1"},
            [&](const Row& row) {
                ++rows;
                // Column 1 is Name, and converting its text to an integer throws inside the
                // callback.
                engine::integerField(row, 1);
            },
            rule));
        // The callback counted one row before the failure ended the read.
        EXPECT_EQ(rows, 1);
        EXPECT_FALSE(module->IBTrWrite.active());
        // Commit keeps the pending update made before the read; RollBack returns row 3 to the
        // committed 'x'.
        EXPECT_EQ(read("SELECT Name FROM Item WHERE Id = 3"), rule == OnFailure::Commit ? "pending" : "x");
    }
}

TEST_F(PackToolkitTest, APartCanEndItselfOrTheWholePack) {
    std::vector<std::string> ran;
    // Each step is a one-step Operation that records its name and reports the given flow, so `ran`
    // shows which steps actually ran.
    auto step = [&](const std::string& name, engine::Flow flow) {
        return engine::Operation{.steps = 1,
                                 .run =
                                     [&ran, name, flow](engine::TDM1&) {
                                         ran.push_back(name);
                                         return engine::Done{1, flow};
                                     },
                                 .goal = engine::Goal::runsAgain("a test row")};
    };
    const engine::PackTable endsPart =
        packOf(7, engine::RequiredStamp{8, 0, 0, -1},
               {
                   {engine::Slot::Base, {step("Base 1", engine::Flow::EndPart), step("Base 2", engine::Flow::Next)}},
                   {engine::Slot::Config, {step("Config 1", engine::Flow::Next)}},
               });
    // EndPart stops only the Base part, yet the run as a whole still reports failure.
    EXPECT_FALSE(engine::runPack(*module, endsPart));
    // "Base 2" is skipped while the Config part still runs.
    EXPECT_EQ(ran, (std::vector<std::string>{"Base 1", "Config 1"}));
    // The failure rows of the journal count no steps.
    EXPECT_EQ(context->KolvoStep(), 2);
    ASSERT_TRUE(open("Base"));
    // The failure is recorded once in the Base database's log_Upgrade, and the one user message
    // carries the same code.
    EXPECT_EQ(read("SELECT COUNT(*) FROM log_Upgrade WHERE uVersion = 'Base 8.0.7 - Error 8.0.7.3.2'"), "1");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Что-то пошло не так\r01\rОбратитесь к разработчику\r\rСообщите код: 8.0.7.3.2\r");

    ran.clear();
    ui.messages.clear();
    // freshContext resets the step count so the second pack is counted from zero.
    freshContext();
    const engine::PackTable endsPack = packOf(7, engine::RequiredStamp{8, 0, 0, -1},
                                              {
                                                  {engine::Slot::Base, {step("Base 1", engine::Flow::EndPack)}},
                                                  {engine::Slot::Config, {step("Config 1", engine::Flow::Next)}},
                                              });
    EXPECT_FALSE(engine::runPack(*module, endsPack));
    EXPECT_EQ(ran, std::vector<std::string>{"Base 1"});
    // EndPack stops everything: Config never runs, no journal rows are written, no message is
    // shown, and the database connection is closed.
    EXPECT_EQ(context->KolvoStep(), 1) << "no journal walk";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(module->IBDatabase1.connected());
}

TEST_F(PackToolkitTest, APartWeighsTheStepsOfItsRows) {
    namespace op = engine::op;
    const engine::Part part = {
        op::fc_ColumnAdd("Item", "Kod", "i", 1), op::fc_ColumnPereNumber("Item", "Kod", 2), op::ft_TableDelete("Gone"),
        engine::group(engine::Goal::runsAgain("a test group"),
                      {engine::Operation{.steps = 5, .run = nullptr, .goal = engine::Goal::runsAgain("a row")}})};
    // The weight is the steps of the rows, with the group counted through the rows inside it; here
    // that comes to 7.
    EXPECT_EQ(engine::weightOf(part), 7);
    engine::PackTable pack;
    pack.databases = {{engine::Slot::Base, part}, {engine::Slot::Price, {}}};
    // The empty Price part adds nothing, so the pack total equals the Base part's weight.
    EXPECT_EQ(engine::KolvoSP(pack), 7);
}

TEST_F(PackToolkitTest, AnOperationOnANameThatIsNoNameFailsBeforeAnythingRuns) {
    // From here every statement sent is kept in `sent`, so an empty list proves that nothing
    // reached the database.
    recordStatements();
    EXPECT_THROW(module->fc_ColumnAdd("Item; DROP TABLE Item", "Kod", "i", 0), std::invalid_argument);
    // The column argument tries to slip in an extra SET assignment and is refused like a bad table
    // name.
    EXPECT_THROW(module->ft_TableWriteColumnValue("Item", "Name = 'x', Id", "1", ""), std::invalid_argument);
    EXPECT_THROW(module->ft_TableDelete("Item--"), std::invalid_argument);
    EXPECT_TRUE(sent.empty());
    // A refused name adds no step.
    EXPECT_EQ(KolvoStep, 0);
}

TEST_F(PackToolkitTest, OnRequestTheFrameTellsHowLongEachPartTook) {
    const engine::PackTable pack =
        packOf(7, engine::RequiredStamp{8, 0, 0, -1}, {{engine::Slot::Base, {}}, {engine::Slot::Price, {}}});
    ASSERT_EQ(setenv("ZURUZOD_PART_TIMES", "1", 1), 0);
    ::testing::internal::CaptureStderr();
    engine::runPack(*module, pack);
    const std::string told = ::testing::internal::GetCapturedStderr();
    unsetenv("ZURUZOD_PART_TIMES");

    // With the variable set, each part, then the journal, then the total gets one line in seconds
    // with three decimals, with the pack labelled 8.00.07.
    EXPECT_TRUE(std::regex_search(told, std::regex("^pack 8\\.00\\.07 Base: \\d+\\.\\d{3} s\n"
                                                   "pack 8\\.00\\.07 Price: \\d+\\.\\d{3} s\n"
                                                   "pack 8\\.00\\.07 journal: \\d+\\.\\d{3} s\n"
                                                   "pack 8\\.00\\.07 total: \\d+\\.\\d{3} s\n$")))
        << told;

    ::testing::internal::CaptureStderr();
    engine::runPack(*module, pack);
    // With the variable unset, the same pack prints nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A name fill over names that match in every way the database knows: the same
// name twice in the list, another case, a trailing blank, NULL, a name nobody has.
class FilteredWriteTest : public PackToolkitTest {
protected:
    void SetUp() override {
        // Rows cover the matching cases: 1 exact, 2 another case, 3 a trailing blank, 4 NULL, 5
        // and 6 other names already at 9, and 7 empty.
        sql("Orders", "CREATE TABLE Named (Id INTEGER, Name VARCHAR(20), Code INTEGER);\n"
                      "INSERT INTO Named VALUES (1, 'Рама', NULL);\nINSERT INTO Named VALUES (2, 'рама', NULL);\n"
                      "INSERT INTO Named VALUES (3, 'Рама ', NULL);\nINSERT INTO Named VALUES (4, NULL, 9);\n"
                      "INSERT INTO Named VALUES (5, 'Створка', 9);\nINSERT INTO Named VALUES (6, 'Импост', 9);\n"
                      "INSERT INTO Named VALUES (7, '', NULL);");
        ASSERT_TRUE(open("Orders"));
    }
    bool fill(const std::string& table) {
        // Updates run in order: Рама→1, Створка→2, Рама→3 again, ''→4, and a name no row has →5.
        return engine::writeRowsFilteredBy(*module, table, "Name",
                                           {"UPDATE " + table, "SET", "Code = :p0", "WHERE Name = :p1"},
                                           [](engine::fb::Statement& update) {
                                               update.execute({std::int64_t{1}, std::string("Рама")});
                                               update.execute({std::int64_t{2}, std::string("Створка")});
                                               update.execute({std::int64_t{3}, std::string("Рама")});
                                               update.execute({std::int64_t{4}, std::string("")});
                                               update.execute({std::int64_t{5}, std::string("Нет такого")});
                                           });
    }
    std::vector<std::string> codes(const std::string& table) {
        std::vector<std::string> result;
        for (int id = 1; id <= 7; ++id) {
            result.push_back(read("SELECT COALESCE(Code, -1) FROM " + table + " WHERE Id = " + std::to_string(id)));
        }
        return result;
    }
    std::string temporaryIndexes() {
        return read("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'TMP_'");
    }
    bool sentText(const std::string& text) { return std::find(sent.begin(), sent.end(), text) != sent.end(); }
};

TEST_F(FilteredWriteTest, TheTemporaryIndexChangesNoResult) {
    // Traced: row 1 ends at 3 (set to 1, then 3); row 2 is untouched because case differs (-1);
    // row 3 is also 3, since trailing blanks are ignored in the comparison; row 4's NULL never
    // equals anything (9); row 5 gets 2; row 6 stays 9; row 7 matches '' and gets 4.
    const std::vector<std::string> expected = {"3", "-1", "3", "9", "2", "9", "4"};

    recordStatements();
    ASSERT_TRUE(fill("Named"));
    // The temporary index name is upper-cased and the index is dropped after the fill.
    EXPECT_TRUE(sentText("CREATE INDEX TMP_NAMED_NAME ON NAMED (NAME)"));
    EXPECT_TRUE(sentText("DROP INDEX TMP_NAMED_NAME"));
    EXPECT_EQ(codes("Named"), expected);

    // Codes are reset to the starting values so that the literal run has to produce the same list.
    sql("Orders", "UPDATE Named SET Code = NULL WHERE Id IN (1, 2, 3, 7);\nUPDATE Named SET Code = 9 WHERE Id = 5;");
    ASSERT_TRUE(open("Orders"));
    ASSERT_EQ(setenv("ZURUZOD_LITERAL_STATEMENTS", "1", 1), 0);
    // The literal variable turns the speed-ups off, so no index may be created in this run.
    EXPECT_FALSE(engine::speedUps());
    recordStatements();
    const bool literal = fill("Named");
    unsetenv("ZURUZOD_LITERAL_STATEMENTS");
    ASSERT_TRUE(literal);
    for (const auto& text : sent) {
        EXPECT_EQ(text.find("CREATE INDEX"), std::string::npos) << text;
    }
    EXPECT_EQ(codes("Named"), expected);
    EXPECT_EQ(temporaryIndexes(), "0");
}

TEST_F(FilteredWriteTest, AnIndexLeftByAnInterruptedRunIsReusedOrDroppedButNeverKept) {
    for (const bool literal : {false, true}) {
        // An index under the temporary name is left in place, as an interrupted run would leave
        // it.
        sql("Orders", "CREATE INDEX TMP_NAMED_NAME ON Named (Name);");
        ASSERT_TRUE(open("Orders"));
        if (literal) {
            ASSERT_EQ(setenv("ZURUZOD_LITERAL_STATEMENTS", "1", 1), 0);
        }
        recordStatements();
        const bool filled = fill("Named");
        unsetenv("ZURUZOD_LITERAL_STATEMENTS");
        EXPECT_TRUE(filled) << literal;
        // The existing index is reused rather than created again.
        EXPECT_FALSE(sentText("CREATE INDEX TMP_NAMED_NAME ON NAMED (NAME)")) << literal;
        // It is dropped in both passes, even in literal mode, which creates none of its own.
        EXPECT_TRUE(sentText("DROP INDEX TMP_NAMED_NAME")) << literal;
        EXPECT_EQ(temporaryIndexes(), "0") << literal;
        // The column can go now.
        KolvoStep += module->fc_ColumnDelete("Named", "Name");
        EXPECT_EQ(KolvoStep, 1) << literal;
        // The column and the count are restored for the next pass.
        sql("Orders", "ALTER TABLE Named ADD Name VARCHAR(20);");
        KolvoStep = 0;
    }
}

TEST_F(FilteredWriteTest, AColumnThatLeadsAnIndexAlreadyGetsNoOtherIndex) {
    // Name leads this index, so the fill needs no temporary one and no statement names a TMP_
    // index.
    sql("Orders", "CREATE INDEX NAMED_BY_NAME ON Named (Name, Id);");
    ASSERT_TRUE(open("Orders"));
    recordStatements();

    ASSERT_TRUE(fill("Named"));

    for (const auto& text : sent) {
        EXPECT_EQ(text.find("TMP_"), std::string::npos) << text;
    }
}

TEST_F(FilteredWriteTest, AFailedFillStillDropsItsIndex) {
    ui.innerVisible = true;
    const bool filled = engine::writeRowsFilteredBy(
        *module, "Named", "Name", {"UPDATE Named", "SET", "Name = :p0", "WHERE Name = :p1"},
        [](engine::fb::Statement& update) {
            // The 27-character value overflows the column, so the first execute fails.
            update.execute({std::string("far too long for the column"), std::string("Рама")});
        });

    EXPECT_FALSE(filled);
    EXPECT_FALSE(ui.innerVisible);
    EXPECT_EQ(temporaryIndexes(), "0");
    // Row 1 keeps its name, the gauge is hidden, and the temporary index is gone despite the
    // failure.
    EXPECT_EQ(read("SELECT Name FROM Named WHERE Id = 1"), "Рама");
}

// Text blobs in the database's own character set are read as VARCHARs when
// their longest value fits one; the texts read are the same either way.
class TextReadingTest : public PackToolkitTest {
protected:
    void SetUp() override {
        // Body is a text blob in the default character set, Utf a UTF8 blob, Bin a binary blob and
        // Name a plain VARCHAR. LongTexts holds one value of 8192 letters.
        sql("Orders", "CREATE TABLE Texts (Id INTEGER, Body BLOB SUB_TYPE 1, Utf BLOB SUB_TYPE 1 CHARACTER SET UTF8, "
                      "Bin BLOB SUB_TYPE 0, Name VARCHAR(10));\n"
                      "INSERT INTO Texts VALUES (1, 'Левая сторона' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Верх ' "
                      "|| ASCII_CHAR(13), 'ä', NULL, 'Имя');\n"
                      "INSERT INTO Texts VALUES (2, '', NULL, NULL, NULL);\n"
                      "INSERT INTO Texts VALUES (3, NULL, NULL, NULL, NULL);\n"
                      "CREATE TABLE LongTexts (Body BLOB SUB_TYPE 1);\n"
                      "INSERT INTO LongTexts VALUES (LPAD('', 8192, 'ж'));");
        ASSERT_TRUE(open("Orders"));
    }
    std::vector<std::string> texts(const std::string& column) {
        std::vector<std::string> result;
        EXPECT_TRUE(engine::readRows(
            *module, module->IBTrRead, {"SELECT " + column + " FROM Texts ORDER BY Id"},
            [&](const Row& row) {
                // NULL is shown as "<null>" so that it is not confused with the empty text of row
                // 2.
                result.push_back(engine::fb::isNull(row[0]) ? "<null>" : engine::textField(row, 0));
            },
            OnFailure::RollBack));
        return result;
    }
};

TEST_F(TextReadingTest, ATextBlobThatFitsIsReadAsAVarcharWithTheSameTexts) {
    const std::string body = engine::textColumnForReading(*module, "Texts", "Body");
    // The VARCHAR length is the column's longest value in bytes, read from the database itself, so
    // no value can be cut.
    EXPECT_EQ(body,
              "CAST(BODY AS VARCHAR(" + read("SELECT MAX(OCTET_LENGTH(Body)) FROM Texts") + ") CHARACTER SET WIN1251)");
    EXPECT_EQ(texts(body), texts("Body"));
    // Row 1 keeps its CR LF, the blank and the final CR through the cast.
    EXPECT_EQ(texts(body)[0], "Левая сторона\r\nВерх \r");
}

TEST_F(TextReadingTest, EverythingElseIsReadAsItIs) {
    for (const char* column : {"Utf", "Bin", "Name", "Missing"}) {
        // Another character set, a binary blob, a non-blob column and a missing column all come
        // back unchanged.
        EXPECT_EQ(engine::textColumnForReading(*module, "Texts", column), column);
    }
    // The blob whose value is 8192 letters also comes back as it is.
    EXPECT_EQ(engine::textColumnForReading(*module, "LongTexts", "Body"), "Body");
    ASSERT_EQ(setenv("ZURUZOD_LITERAL_STATEMENTS", "1", 1), 0);
    const std::string literal = engine::textColumnForReading(*module, "Texts", "Body");
    unsetenv("ZURUZOD_LITERAL_STATEMENTS");
    // With literal statements on, even the blob that fits is read uncast.
    EXPECT_EQ(literal, "Body");
}

TEST(TemporaryIndexNameTest, NamesFitTheCatalogueAndStayTheSame) {
    // When it fits, the name is TMP_, the table and the column, upper-cased: 27 characters here.
    EXPECT_EQ(engine::temporaryIndexName("set_SubParameter", "PROFIL"), "TMP_SET_SUBPARAMETER_PROFIL");
    const std::string longer = engine::temporaryIndexName("stanok_Operation", "FURNITURA_NAME");
    // Spelled out, this name would be 35 characters, so a 12-character name starting with TMP_ is
    // used instead.
    EXPECT_EQ(longer.size(), 12u);
    EXPECT_EQ(longer.rfind("TMP_", 0), 0u);
    // The name depends on the letters, not their case, while another column gives another name.
    EXPECT_EQ(engine::temporaryIndexName("STANOK_OPERATION", "furnitura_name"), longer);
    EXPECT_NE(engine::temporaryIndexName("stanok_Operation", "FURNITURA_NAMES"), longer);
    // The table name is checked like any identifier.
    EXPECT_THROW(engine::temporaryIndexName("Named; DROP TABLE Named", "Name"), std::invalid_argument);
}

} // namespace
