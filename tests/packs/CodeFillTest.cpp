// A code fill gives the same rows with the speed-ups (its temporary index) as with the statements
// as written.
#include "engine/EngineFixture.h"

#include "packs/CodeFill.h"

#include <cstdlib>

namespace {

class CodeFillTest : public EngineTest {
protected:
    // The same rows in two tables, one for each way of filling.
    void SetUp() override {
        const std::vector<std::string> names = {"Рама",   "Рама ",   "рама",     "Створка", "Импост",
                                                "Импост", "Нет его", "Имя 3",    "Имя 449", "Имя 201",
                                                "Имя 1",  "Имя 200", "Имя 450 ", "Без кода"};
        for (const char* table : {"Filled", "Literal"}) {
            std::string script =
                "CREATE TABLE " + std::string(table) + " (Id INTEGER, Name VARCHAR(20), Code INTEGER);\n";
            int id = 0;
            for (const auto& name : names) {
                for (int copy = 0; copy < 3; ++copy) {
                    script += "INSERT INTO " + std::string(table) + " VALUES (" + std::to_string(++id) + ", '" + name +
                              "', 99);\n";
                }
            }
            script += "INSERT INTO " + std::string(table) + " VALUES (" + std::to_string(++id) + ", NULL, 99);\n";
            sql("Orders", script);
        }
        ASSERT_TRUE(open("Orders"));
    }
    bool fill(const std::string& table, const std::vector<packs::CodeEntry>& list) {
        const engine::Operation operation = packs::codeFill(table, "Code", "Name", [list] { return list; });
        const engine::Done done = operation.run(*module);
        return done.steps == 1;
    }
};

// A name twice (also once with blanks at its end, which the database does not count) takes the
// later code, however far apart the two stand in the list; an entry without a name, or with one too
// long for the column, codes nothing; a row whose name no entry has keeps its code.
TEST_F(CodeFillTest, TheSpeedUpsGiveTheRowsOfTheStatementsAsWritten) {
    std::vector<packs::CodeEntry> list = {{1, "Рама"}, {2, "Створка"}, {3, std::nullopt}, {4, "Рама  "}};
    for (int i = 1; i <= 450; ++i) {
        list.push_back({1000 + i, "Имя " + std::to_string(i)});
    }
    list.push_back({7, "Створка"});
    list.push_back({8, std::string(30, 'x')});
    list.push_back({9, "Импост" + std::string(25, ' ')});
    list.push_back({5, "Имя 3"});

    ASSERT_TRUE(fill("Filled", list));
    ::setenv("ZURUZOD_LITERAL_STATEMENTS", "1", 1);
    const bool literal = fill("Literal", list);
    ::unsetenv("ZURUZOD_LITERAL_STATEMENTS");
    ASSERT_TRUE(literal);

    EXPECT_EQ(read("SELECT LIST(Id || ':' || COALESCE(Code, 0), ' ') FROM (SELECT Id, Code FROM Filled ORDER BY Id)"),
              read("SELECT LIST(Id || ':' || COALESCE(Code, 0), ' ') FROM (SELECT Id, Code FROM Literal ORDER BY Id)"));
    const struct {
        const char* name;
        const char* code;
    } cases[] = {{"Рама", "4"},     {"рама", "99"},      {"Створка", "7"},    {"Импост", "9"},
                 {"Нет его", "99"}, {"Имя 3", "5"},      {"Имя 449", "1449"}, {"Имя 201", "1201"},
                 {"Имя 1", "1001"}, {"Имя 200", "1200"}, {"Имя 450", "1450"}, {"Без кода", "99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(read(std::string("SELECT LIST(DISTINCT Code) FROM Filled WHERE Name = '") + c.name + "'"), c.code)
            << c.name;
    }
    EXPECT_EQ(read("SELECT Code FROM Filled WHERE Name IS NULL"), "99");
    EXPECT_EQ(read("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'TMP_'"), "0");
}

// A fill that fails half-way leaves the table as it was and counts nothing.
TEST_F(CodeFillTest, AFailedFillLeavesEveryRowAsItWas) {
    std::vector<packs::CodeEntry> list = {{1, "Рама"}, {2, "Створка"}, {std::int64_t{1} << 40, "Импост"}};
    EXPECT_FALSE(fill("Filled", list));
    EXPECT_EQ(read("SELECT LIST(DISTINCT Code) FROM Filled"), "99");
}

} // namespace
