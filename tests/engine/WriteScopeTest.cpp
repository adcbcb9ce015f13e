// A write through its scope: nothing of a write that did not finish is left in the long-lived
// write transaction for the next write to commit, and a failure names the statement that met it.
#include "EngineFixture.h"

#include "engine/WriteScope.h"
#include "engine/firebird/Statement.h"

#include <stdexcept>

namespace {

using engine::OnFailure;
using engine::WriteScope;
using engine::fb::Statement;

class WriteScopeTest : public EngineTest {
protected:
    // Each test starts with table Item holding the row (1, 'один') in Orders, and the module
    // connected to that database.
    void SetUp() override {
        sql("Orders", "CREATE TABLE Item (Id INTEGER, Name VARCHAR(20));\nINSERT INTO Item VALUES (1, 'один');");
        ASSERT_TRUE(open("Orders"));
    }
};

TEST_F(WriteScopeTest, AWriteLeftUnfinishedEndsByItsRuleAndNotWithTheNextWrite) {
    const struct {
        OnFailure rule;
        const char* nameAfter;
    } cases[] = {{OnFailure::RollBack, "один"}, {OnFailure::Commit, "half"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameAfter);
        // The name is reset each round, so both cases start from the same row.
        write("UPDATE Item SET Name = 'один' WHERE Id = 1");
        try {
            WriteScope scope(*module, module->IBTrWrite, c.rule);
            Statement(module->IBTrWrite, {"UPDATE Item SET Name = 'half' WHERE Id = 1"}).execute();
            // The exception leaves the scope mid-work. The scope's destructor must then end the
            // write transaction by its rule, and the catch checks that the transaction is no
            // longer active.
            throw std::runtime_error("the work stops before it finishes");
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(module->IBTrWrite.active());
        }
        // This write commits. If the scope had left its update pending, this commit would carry
        // it, so the name read next shows only the effect of the rule.
        write("INSERT INTO Item VALUES (2, 'next')");
        EXPECT_EQ(read("SELECT Name FROM Item WHERE Id = 1"), c.nameAfter);
        write("DELETE FROM Item WHERE Id = 2");
    }
}

TEST_F(WriteScopeTest, AFailureIsRecordedWithTheStatementUnderWay) {
    const struct {
        const char* sent;
        const char* recorded;
    } cases[] = {{nullptr, ": SET TRANSACTION: "}, {"INSERT INTO Item VALUES (3, 'x')", ": INSERT INTO Item"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        // freshContext clears the first failure recorded by the previous case, so the module is
        // opened again on the new context.
        freshContext();
        ASSERT_TRUE(open("Orders"));
        WriteScope scope(*module, module->IBTrWrite);
        if (c.sent) {
            scope.sending(c.sent);
            Statement(module->IBTrWrite, {c.sent}).execute();
        }
        // failed ends the transaction and records the failure. The count of 0 for Id 3 afterwards
        // shows that the insert was not kept.
        scope.failed(std::runtime_error("made to fail"));
        EXPECT_FALSE(module->IBTrWrite.active());
        EXPECT_NE(context->firstFailure().find(c.recorded), std::string::npos) << context->firstFailure();
        EXPECT_EQ(read("SELECT COUNT(*) FROM Item WHERE Id = 3"), "0");
    }
}

} // namespace
