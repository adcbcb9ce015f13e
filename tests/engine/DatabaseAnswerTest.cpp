// Whether each database answers an attachment, tried in one validator for the whole list.
#include "EngineFixture.h"

#include "engine/DatabaseValidation.h"
#include "run/RunSupport.h"

#include <chrono>
#include <cstdlib>

namespace {

using engine::Answer;

class DatabaseAnswerTest : public EngineTest {
protected:
    DatabaseAnswerTest() {
        module->CloseDataBase();
        ::setenv("ZURUZOD_ANSWER_SECONDS", "2", 1);
    }
    ~DatabaseAnswerTest() override { ::unsetenv("ZURUZOD_ANSWER_SECONDS"); }
};

struct AnswerCase {
    const char* what;
    std::vector<std::string> names;  // "Nowhere" names a file that is not there
    std::vector<std::string> silent; // whose first pointer page is overwritten
    std::vector<Answer> expected;
};

// A silent database ends the validator that waits on it; the ones after it are still tried, and
// one that is not there answers (Firebird refuses it at once).
TEST_F(DatabaseAnswerTest, EachDatabaseGetsItsOwnAnswerWhereverTheSilentOnesStand) {
    const std::vector<AnswerCase> cases = {
        {"all answer", {"Base", "Orders", "Nowhere"}, {}, {Answer::Answers, Answer::Answers, Answer::Answers}},
        {"one in the middle",
         {"Base", "Pellix", "Orders"},
         {"Pellix"},
         {Answer::Answers, Answer::Silent, Answer::Answers}},
        {"the first and the last",
         {"Pellix", "Base", "Grelto"},
         {"Pellix", "Grelto"},
         {Answer::Silent, Answer::Answers, Answer::Silent}},
        {"two in a row",
         {"Pellix", "Grelto", "Orders"},
         {"Pellix", "Grelto"},
         {Answer::Silent, Answer::Silent, Answer::Answers}},
    };
    std::vector<std::string> damaged;
    for (const auto& answerCase : cases) {
        SCOPED_TRACE(answerCase.what);
        for (const auto& name : answerCase.silent) {
            if (std::find(damaged.begin(), damaged.end(), name) == damaged.end()) {
                run_testing::overwriteFirstPageOfType(installation.database(name), run_testing::kPointerPage, 24, 200);
                damaged.push_back(name);
            }
        }
        std::vector<std::string> paths;
        for (const auto& name : answerCase.names) {
            paths.push_back(name == "Nowhere" ? installation.layout().kalver800 + "Nowhere.fdb"
                                              : installation.database(name));
        }
        EXPECT_EQ(engine::databasesAnswer(paths), answerCase.expected);
    }
}

TEST_F(DatabaseAnswerTest, AnEmptyListAsksNothing) {
    EXPECT_TRUE(engine::databasesAnswer({}).empty());
}

// A try given up (a window closed meanwhile) leaves every database it did not get to unknown.
TEST_F(DatabaseAnswerTest, ATryGivenUpLeavesTheRestUnknown) {
    const std::string pellix = installation.database("Pellix");
    run_testing::overwriteFirstPageOfType(pellix, run_testing::kPointerPage, 24, 200);
    ::setenv("ZURUZOD_ANSWER_SECONDS", "60", 1);
    // Long enough for Base to answer on a busy machine, well short of Pellix's limit.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto answers =
        engine::databasesAnswer({installation.database("Base"), pellix, installation.database("Orders")},
                                [giveUpAt] { return std::chrono::steady_clock::now() > giveUpAt; });
    EXPECT_EQ(answers, (std::vector<Answer>{Answer::Answers, Answer::Unknown, Answer::Unknown}));
}

} // namespace
