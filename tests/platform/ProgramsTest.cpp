/*
 * Exercises testing_support::runProgram and testing_support::StartedProgram. runProgram runs a
 * program to completion and returns status, standard output and standard error separately.
 * StartedProgram runs one in the background, with options for variables, an output file, fed
 * standard input and a stop left pending. Scripts run through sh -c, so the script itself reports
 * what it received. ProgramResult.status is an exit code: 127 for a program that could not start,
 * -1 for one ended by a signal. waitFor instead returns a raw wait status, decoded with WIFEXITED
 * and WEXITSTATUS.
 */
#include "support/Programs.h"
#include "support/TestInstallation.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

// The tests' programs get their arguments, variables and input as they are, with nothing a shell
// would read into them, and give back their two outputs apart.
TEST(TestPrograms, ARunKeepsTheArgumentsVariablesAndBothOutputsApart) {
    // Holds quotes, $HOME, backticks and *, so any re-parsing by a shell of an argument or
    // variable would change the text and fail the comparison.
    const std::string awkward = "it's \"Данные\" $HOME `x` *";
    // Under sh -c the word after the script becomes $0 and awkward becomes $1. The script prints
    // $1 and $WORD, copies its input, writes "said" to standard error and exits with 3.
    const testing_support::ProgramResult result = testing_support::runProgram(
        "sh", {"-c", "printf '%s|%s|' \"$1\" \"$WORD\"; cat; echo said >&2; exit 3", "sh", awkward},
        {{"WORD", awkward}}, "the input");

    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.out, awkward + "|" + awkward + "|the input");
    EXPECT_EQ(result.err, "said\n");
}

TEST(TestPrograms, AMissingProgramAndAKilledOneAreToldApart) {
    const testing_support::ProgramResult missing = testing_support::runProgram("/nonexistent/program", {});
    EXPECT_EQ(missing.status, 127) << missing.err;

    // The shell kills itself with SIGKILL, so there is no exit code. A status of -1 plus an err
    // text containing "ended by" is how a signal death is told from an exit.
    const testing_support::ProgramResult killed = testing_support::runProgram("sh", {"-c", "kill -KILL $$"});
    EXPECT_EQ(killed.status, -1);
    EXPECT_NE(killed.err.find("ended by"), std::string::npos) << killed.err;
}

TEST(TestPrograms, AStartedProgramIsFedAndCanStartWithAStopWaiting) {
    const testing_support::TempDir folder;
    const std::string output = folder.path() + "output";
    // Expected output is "fed\nit's\n", so both the cat output and the echo to standard error must
    // land in the one outputFile.
    testing_support::StartedProgram cat("sh", {"-c", "cat; echo \"$WORD\" >&2"},
                                        {.variables = {{"WORD", "it's"}}, .outputFile = output, .fedInput = true});
    ASSERT_TRUE(cat.started());
    EXPECT_TRUE(cat.feed("fed\n"));
    // Closing the input lets cat see end of file. Without it the script never reaches its echo and
    // never ends.
    cat.endInput();
    const std::optional<int> ended = cat.waitFor(std::chrono::minutes(1));
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << *ended;
    std::string said;
    ASSERT_TRUE(platform::readWholeFile(output, said));
    EXPECT_EQ(said, "fed\nit's\n");

    // The stop waits, blocked, in the program itself from its first instruction.
    const std::string stopOutput = folder.path() + "stop";
    // exec replaces sh with grep, so /proc/self/status describes grep itself, with the signal
    // masks it had from its first instruction.
    testing_support::StartedProgram stopped("sh", {"-c", "exec grep -E '^(SigBlk|ShdPnd)' /proc/self/status"},
                                            {.outputFile = stopOutput, .stopPending = true});
    ASSERT_TRUE(stopped.started());
    ASSERT_TRUE(stopped.waitFor(std::chrono::minutes(1)).has_value());
    std::string masks;
    ASSERT_TRUE(platform::readWholeFile(stopOutput, masks));
    // grep prints the lines in file order, ShdPnd before SigBlk. The two masks must be equal,
    // meaning the same signal is both pending and blocked.
    EXPECT_EQ(masks, "ShdPnd:\t0000000000004000\nSigBlk:\t0000000000004000\n");
}

} // namespace
