// The copy of a table's rows that a pack keeps while it rewrites them: a failed write is recorded with
// the statement that failed, so that the run log's cause names what went wrong.
#include "packs/KeptRows.h"
#include "engine/DataModule.h"
#include "engine/RunContext.h"
#include "platform/WriteFault.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FailedWriteCase {
    const char* name;
    // The copy is there already, as a run cut short before it finished left it.
    bool copyThere;
    // Which statement the write fault hits, counting from 1.
    long failing;
    const char* named;
    const char* notNamed;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptRowsFailure : public ::testing::TestWithParam<FailedWriteCase> {
protected:
    ~KeptRowsFailure() override { platform::failWriteAt(0); }

    void sql(const std::string& script) { tools::runScript(installation.database("Base"), 12, script); }

    testing_support::ScriptedUserInterface ui;
    testing_support::TestInstallation installation;
    engine::Session session;
};

TEST_P(KeptRowsFailure, NamesTheStatementThatFailed) {
    const FailedWriteCase& c = GetParam();
    sql("CREATE TABLE Kept_Source (A INTEGER, B INTEGER);\n"
        "INSERT INTO Kept_Source (A, B) VALUES (1, 2);\n");
    if (c.copyThere) {
        sql("CREATE TABLE Kept_Copy (A INTEGER, B INTEGER);\n");
    }
    engine::RunContext context(session);
    engine::TDM1 module(context);
    ASSERT_TRUE(module.OpenDataBase(installation.database("Base")));

    platform::failWriteAt(c.failing);
    EXPECT_FALSE(packs::keepRows(module, "Kept_Source", "KEPT_COPY", "A, B", "A INTEGER, B INTEGER"));
    platform::failWriteAt(0);

    const std::string failure = context.firstFailure();
    EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    EXPECT_EQ(failure.find(c.notNamed), std::string::npos) << failure;
}

INSTANTIATE_TEST_SUITE_P(
    Writes, KeptRowsFailure,
    ::testing::Values(FailedWriteCase{"RefillDelete", true, 1, "DELETE FROM KEPT_COPY", "INSERT INTO"},
                      FailedWriteCase{"RefillInsert", true, 2,
                                      "INSERT INTO KEPT_COPY (A, B)\nSELECT A, B FROM Kept_Source", "DELETE FROM"},
                      FailedWriteCase{"Create", false, 1, "CREATE TABLE KEPT_COPY", "INSERT INTO"}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& param) { return std::string(param.param.name); });

} // namespace
