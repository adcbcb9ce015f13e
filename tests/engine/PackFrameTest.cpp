/*
 * Tests the frame a service pack runs in. runPackWrapper gives a pack its own context and writes
 * opening and closing events. runPack walks a PackTable of slots and their parts, skipping
 * databases at another stamp and failing on a bad table or a database that will not open. runRows
 * runs one part's rows, guided by their goals and groups. Helpers read the event log, read a build
 * without the module, build rows that record their running, and run a part on Base in a fresh
 * context. The step counter and both gauges are checked last.
 */
#include "EngineFixture.h"

#include "engine/PackFrame.h"
#include "environment/KvSetting.h"
#include "platform/FileSystem.h"

using environment::kvSetting;

class PackFrameTest : public EngineTest {
protected:
    std::string eventLog() {
        std::string text;
        platform::readWholeFile(kvSetting.KVFile.FileRegister, text);
        return text;
    }
    int buildOf(const std::string& name) {
        int v = 0, sp = 0, bb = -9;
        // The build is read through the session, so no database has to be open in the module; bb
        // starts at -9 so that a failed read shows.
        engine::dm_read_VersionServicePackBuild(session, installation.database(name), v, sp, bb);
        return bb;
    }
    // A row that notes its running and counts its weight.
    engine::Operation noting(std::vector<std::string>& ran, const std::string& name, int steps = 1) {
        return {.steps = steps,
                .run =
                    [&ran, name, steps](engine::TDM1&) {
                        ran.push_back(name);
                        // A row reporting its full weight counts as having succeeded; a lower
                        // count ends the part, as the group test shows.
                        return engine::Done{steps};
                    },
                .goal = engine::Goal::runsAgain("a test row")};
    }
    // Runs one part on the open Base database in a context of its own; the steps it counted.
    int runOnBase(const engine::Part& part, engine::Flow expected = engine::Flow::Next) {
        freshContext();
        EXPECT_TRUE(open("Base"));
        EXPECT_EQ(engine::runRows(*module, part), expected);
        // The result is the KolvoStep of the fresh context, so it counts only this part's steps.
        return context->KolvoStep();
    }
};

TEST_F(PackFrameTest, TheWrapperWritesBothEventsAroundASuccessfulPackInAContextOfItsOwn) {
    int seen = -1;
    const engine::PackResult result = engine::runPackWrapper(session, 3, [&](engine::TDM1& dm) {
        // The pack starts in a new context with KolvoStep at 0, separate from the fixture's
        // context.
        seen = dm.context().KolvoStep();
        EXPECT_NE(&dm.context(), context.get());
        return true;
    });
    EXPECT_TRUE(result.installed);
    EXPECT_EQ(seen, 0);
    const std::string log = eventLog();
    // Pack number 3 shows in the opening event as 80003.
    EXPECT_NE(log.find(": *402 Установка обновления 80003\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": *403 Обновление установлено\r\n"), std::string::npos) << log;
}

TEST_F(PackFrameTest, AFailedPackHasNoClosingEventAndNamesItsFirstFailure) {
    const engine::PackResult result = engine::runPackWrapper(session, 5, [](engine::TDM1& dm) {
        dm.OpenDataBase(kvSetting.KVFile.FileBase);
        // Both table creations fail; firstFailure must name the first, in upper case.
        dm.ft_TableAdd("Bad", "A NOSUCHTYPE", "", 0);
        dm.ft_TableAdd("Worse", "B NOSUCHTYPE", "", 0);
        return false;
    });
    EXPECT_FALSE(result.installed);
    EXPECT_NE(result.firstFailure.find("CREATE TABLE BAD"), std::string::npos) << result.firstFailure;
    const std::string log = eventLog();
    EXPECT_NE(log.find("*402 Установка обновления 80005"), std::string::npos);
    // A failed pack gets an opening event but no closing *403.
    EXPECT_EQ(log.find("*403"), std::string::npos);
}

TEST_F(PackFrameTest, AnErrorFromThePackFreesTheModuleAndTravelsOn) {
    // The exception goes through runPackWrapper unchanged, and no closing event is written.
    EXPECT_THROW(engine::runPackWrapper(session, 6,
                                        [](engine::TDM1& dm) -> bool {
                                            dm.OpenDataBase(kvSetting.KVFile.FileBase);
                                            throw std::invalid_argument("empty type");
                                        }),
                 std::invalid_argument);
    EXPECT_EQ(eventLog().find("*403"), std::string::npos);
}

TEST_F(PackFrameTest, DatabasesAtAnotherStampCountTheirWeightAndKeepTheirStamps) {
    // Base is set to the required 8.0.4 and Config to 6, which does not match.
    sql("Base", "UPDATE kv_Setting SET Build = 4;");
    sql("Config", "UPDATE kv_Setting SET Build = 6;");
    std::vector<std::string> visited;
    const engine::PackTable pack = packOf(5, engine::RequiredStamp{8, 0, 4, -1},
                                          {
                                              {engine::Slot::Base, {noting(visited, "Base", 3)}},
                                              {engine::Slot::Config, {noting(visited, "Config", 3)}},
                                              {engine::Slot::OrdersServer, {noting(visited, "Server", 3)}},
                                          });
    // OrdersServer's path points to a file that does not exist.
    kvSetting.KVFile.FileOrdersServer = installation.layout().kalver800 + "Gone.fdb";
    freshContext();
    EXPECT_TRUE(engine::runPack(*module, pack));
    // Only Base's row ran; Config's row did not run because of its stamp, and OrdersServer's did
    // not run because its file is missing.
    EXPECT_EQ(visited, std::vector<std::string>{"Base"});
    EXPECT_EQ(context->KolvoStep(), 18);
    EXPECT_EQ(buildOf("Base"), 5);
    // Config keeps its 6 and Orders its 0, while Base is stamped with build 5.
    EXPECT_EQ(buildOf("Config"), 6);
    EXPECT_EQ(buildOf("Orders"), 0);
}

// A database that is there but does not open (held, damaged) ends the pack at once: the parts after
// it may need what it was to give them (a list read from it), and would run without.
TEST_F(PackFrameTest, ADatabaseThatIsThereButDoesNotOpenFailsThePackAtOnce) {
    for (const char* name : {"Base", "Config", "Orders"}) {
        sql(name, "UPDATE kv_Setting SET Build = 4;");
    }
    // Config still exists but no longer holds a database.
    platform::replaceFileContents(installation.database("Config"), "not a database");
    std::vector<std::string> ran;
    const engine::PackTable pack = packOf(5, engine::RequiredStamp{8, 0, 4, -1},
                                          {{engine::Slot::Base, {noting(ran, "Base")}},
                                           {engine::Slot::Config, {noting(ran, "Config")}},
                                           {engine::Slot::Orders, {noting(ran, "Orders")}}});
    EXPECT_FALSE(engine::runPack(*module, pack));
    EXPECT_EQ(ran, std::vector<std::string>{"Base"});
    // Orders, after Config in the table, was never reached and keeps build 4; Base's row ran, yet
    // the failed pack does not stamp it.
    EXPECT_EQ(buildOf("Orders"), 4);
    EXPECT_EQ(buildOf("Base"), 4);
    EXPECT_NE(eventLog().find(installation.database("Config")), std::string::npos);
    ASSERT_FALSE(ui.runLog.empty());
    EXPECT_NE(ui.runLog[0].find("Не удалось открыть базу данных " + installation.database("Config")),
              std::string::npos);
}

// A table says of every database of the set whether the pack visits it: the journal would count one
// left out and never stamp it. A table that leaves one out, or names one twice, fails the pack with
// what is wrong before anything of it runs.
TEST_F(PackFrameTest, ATableThatLeavesADatabaseOutOrNamesOneTwiceFailsThePackBeforeAnythingRuns) {
    sql("Base", "UPDATE kv_Setting SET Build = 4;");
    std::vector<std::string> ran;
    const engine::PackTable complete =
        packOf(5, engine::RequiredStamp{8, 0, 4, -1}, {{engine::Slot::Base, {noting(ran, "Base")}}});
    engine::PackTable leftOut = complete;
    // Sorvin is removed from the slots the pack passes over, so the table has no row for it.
    std::erase(leftOut.passedOver, engine::Slot::Sorvin);
    engine::PackTable twice = complete;
    // Base is now both a row of the table and in the passed-over list.
    twice.passedOver.push_back(engine::Slot::Base);
    const struct {
        engine::PackTable pack;
        std::string failure;
    } cases[] = {
        {leftOut, "service pack 8.00.05: its table has no row for the Sorvin database"},
        {twice, "service pack 8.00.05: its table names the Base database twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        freshContext();
        EXPECT_EQ(engine::tableFault(c.pack), c.failure);
        EXPECT_FALSE(engine::runPack(*module, c.pack));
        EXPECT_EQ(context->firstFailure(), c.failure);
        // Nothing is counted and no row runs when the table itself is faulty.
        EXPECT_EQ(context->KolvoStep(), 0);
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(buildOf("Base"), 4);
    }

    freshContext();
    // A table that covers every database once has no fault, shown as an empty string.
    EXPECT_EQ(engine::tableFault(complete), "");
    EXPECT_TRUE(engine::runPack(*module, complete));
    EXPECT_EQ(ran, std::vector<std::string>{"Base"});
    EXPECT_EQ(buildOf("Base"), 5);
}

// A row whose goal the database shows reached counts its weight without running; one that is
// not reached runs; a goal that the database cannot tell ends the part, so that nothing after it
// acts on what an earlier run may or may not have done.
TEST_F(PackFrameTest, ARowWhoseGoalIsReachedCountsWithoutRunning) {
    sql("Base", "CREATE TABLE Done_Here (A INTEGER);");
    std::vector<std::string> ran;
    const auto goalOf = [&](engine::Goal goal, const std::string& name) {
        return engine::withGoal(std::move(goal), noting(ran, name, 2));
    };
    // Five rows of weight 2 count 10. The table exists, so its presence is reached whatever the
    // case of its name. Column A is there and column B is not, so both column goals are reached.
    EXPECT_EQ(runOnBase({goalOf(engine::Goal::tablePresent("done_here"), "table there"),
                         goalOf(engine::Goal::tableGone("done_here"), "table gone"),
                         goalOf(engine::Goal::columnPresent("Done_Here", "A"), "column there"),
                         goalOf(engine::Goal::columnGone("Done_Here", "B"), "column gone"),
                         goalOf(engine::Goal::runsAgain("always"), "always")}),
              10);
    EXPECT_EQ(ran, (std::vector<std::string>{"table gone", "always"}));

    ran.clear();
    // A goal that answers std::nullopt cannot be told, so the part ends with nothing counted and
    // no row after it runs.
    const engine::Goal cannotTell("a question that fails", [](engine::TDM1&) { return std::nullopt; });
    EXPECT_EQ(runOnBase({goalOf(cannotTell, "asked"), noting(ran, "after")}, engine::Flow::EndPart), 0);
    EXPECT_TRUE(ran.empty());
}

// A group runs its rows under one goal; a row that ends the part ends it from inside a group too,
// and so does a row that counts fewer steps than it weighs: a run after it goes on from there.
TEST_F(PackFrameTest, AGroupCountsWholeWhenItsGoalIsReachedAndThePartStopsAtItsFirstFailure) {
    sql("Base", "CREATE TABLE Done_Here (A INTEGER);");
    std::vector<std::string> ran;
    const engine::Part rows = {noting(ran, "first"), noting(ran, "second", 2)};
    const engine::Operation reached = engine::group(engine::Goal::tablePresent("Done_Here"), rows);
    // A group weighs the sum of its rows: 1 + 2 = 3.
    EXPECT_EQ(reached.steps, 3);
    EXPECT_EQ(runOnBase({reached}), 3);
    EXPECT_TRUE(ran.empty());
    // When the goal is not reached, both rows run and together count 3.
    EXPECT_EQ(runOnBase({engine::group(engine::Goal::tableGone("Done_Here"), rows)}), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    ran.clear();
    // This row counts its 1 and asks for EndPart, so the rest of its group and the row after the
    // group are skipped.
    const engine::Operation ending = {.steps = 1,
                                      .run =
                                          [](engine::TDM1&) {
                                              return engine::Done{1, engine::Flow::EndPart};
                                          },
                                      .goal = engine::Goal::runsAgain("a test row")};
    EXPECT_EQ(runOnBase({engine::group(engine::Goal::tableGone("Done_Here"), {ending, noting(ran, "in the group")}),
                         noting(ran, "after the group")},
                        engine::Flow::EndPart),
              1);
    EXPECT_TRUE(ran.empty());

    // This row weighs 2 but counts 1, and the shortfall ends the part from inside a group or
    // outside one.
    const engine::Operation shortOne = {.steps = 2,
                                        .run = [](engine::TDM1&) { return engine::Done{1}; },
                                        .goal = engine::Goal::runsAgain("a test row")};
    EXPECT_EQ(runOnBase({engine::group(engine::Goal::tableGone("Done_Here"), {shortOne, noting(ran, "in the group")}),
                         noting(ran, "after the group")},
                        engine::Flow::EndPart),
              1);
    EXPECT_EQ(runOnBase({shortOne, noting(ran, "after a row that failed")}, engine::Flow::EndPart), 1);
    EXPECT_TRUE(ran.empty());
}

TEST_F(PackFrameTest, TheContextCountsStepsAndMovesTheOverallGaugeByAsMany) {
    context->inc_KolvoStep(3);
    // A count of 0 changes neither KolvoStep nor the overall gauge.
    context->inc_KolvoStep(0);
    context->inc_KolvoStep(2);
    EXPECT_EQ(context->KolvoStep(), 5);
    EXPECT_EQ(ui.overallGauge, 5);
}

TEST_F(PackFrameTest, TheInnerGaugeShowsOnlyLongSteps) {
    // A step of 9 leaves the inner gauge hidden, and gauge2_Next does not move it. A step of 10
    // shows it.
    engine::gauge2_Show(9);
    EXPECT_FALSE(ui.innerVisible);
    engine::gauge2_Next();
    EXPECT_EQ(ui.innerPosition, 0);
    engine::gauge2_Show(10);
    EXPECT_TRUE(ui.innerVisible);
    EXPECT_EQ(ui.innerMaximum, 10);
    engine::gauge2_Next();
    EXPECT_EQ(ui.innerPosition, 1);
    engine::gauge2_Hide();
    EXPECT_FALSE(ui.innerVisible);
    // The inner gauge never adds to KolvoStep.
    EXPECT_EQ(context->KolvoStep(), 0);
}
