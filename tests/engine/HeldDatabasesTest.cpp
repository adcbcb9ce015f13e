// The run's idle attachments keep the set open to the run alone until they are let go.
#include "EngineFixture.h"

#include "engine/HeldDatabases.h"
#include "platform/ChildProcess.h"

#include <chrono>

namespace {

class HeldDatabasesTest : public EngineTest {};

// isql of the Firebird utilities attaches embedded, as the suite's own programs do, and fails
// while another process has the file open.
bool anotherProgramOpens(const std::string& path) {
    const platform::ChildEnding ending =
        platform::runChild("isql-fb", {"-q", path}, "SELECT 1 FROM RDB$DATABASE;\n", std::chrono::seconds(60));
    return ending.kind == platform::ChildEnding::Kind::Exited && ending.code == 0;
}

TEST_F(HeldDatabasesTest, TheDatabasesStayOpenToThisProcessAloneUntilLetGo) {
    module->CloseDataBase();
    const std::string base = installation.database("Base");
    const std::string orders = installation.database("Orders");
    const std::string missing = installation.layout().kalver800 + "Nowhere.fdb";
    ASSERT_TRUE(anotherProgramOpens(base));
    {
        engine::HeldDatabases held({base, missing, orders});
        EXPECT_EQ(held.paths(), (std::vector<std::string>{base, orders})) << "one that does not open is passed over";
        EXPECT_FALSE(anotherProgramOpens(base));
        EXPECT_FALSE(anotherProgramOpens(orders));
        EXPECT_TRUE(open("Base")) << "the run's own attachments still come in";
        module->CloseDataBase();

        held.release(base);
        EXPECT_EQ(held.paths(), std::vector<std::string>{orders});
        EXPECT_TRUE(anotherProgramOpens(base));
        EXPECT_FALSE(anotherProgramOpens(orders));
    }
    EXPECT_TRUE(anotherProgramOpens(orders));
}

} // namespace
