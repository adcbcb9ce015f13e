#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testing_support {

// Variables a child gets on top of this process's environment, by name.
using Variables = std::vector<std::pair<std::string, std::string>>;

// How a program ran: its exit status (-1 when it did not end by itself; err then says how it ended),
// its standard output and its standard error.
struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program (found on the PATH when its name has no folder) to its end as the program runs its
// own children, through platform::runChild: the arguments as they are, no shell between, the input
// on its standard input, killed with what it started after the limit.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const Variables& variables = {}, const std::string& input = {},
                         std::chrono::milliseconds limit = std::chrono::minutes(5));

// A program kept running while the test goes on, for what runProgram cannot do: a signal sent to it
// while it runs, an input fed bit by bit, an output watched as it comes or that no one reads.
// Started without a shell, in this process's group; killed and waited for when the object goes.
class StartedProgram {
public:
    struct Options {
        Variables variables{};
        // Its standard output and error go into this file, or onto this descriptor; else nowhere.
        std::string outputFile{};
        int outputDescriptor = -1;
        // Its standard error goes nowhere, away from the output.
        bool errorDiscarded = false;
        // Its standard input is a pipe that feed() writes to; else it is empty.
        bool fedInput = false;
        // A SIGTERM waits in it, blocked, from before it starts: it comes as soon as the program lets
        // it, with no race against the program's start.
        bool stopPending = false;
    };

    StartedProgram(const std::string& program, const std::vector<std::string>& arguments, const Options& options);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int signal) const;
    bool feed(const std::string& text);
    void endInput();
    // Its wait status once it ended within the limit; nothing while it still runs.
    std::optional<int> waitFor(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::optional<int> m_ended;
};

// isql of the Firebird utilities attached embedded to a database, holding the file until it goes,
// as another program of the suite would; the answer to its first statement says it is in.
class HeldByIsql {
public:
    HeldByIsql(const std::string& database, const std::string& output);
    ~HeldByIsql();
    HeldByIsql(const HeldByIsql&) = delete;
    HeldByIsql& operator=(const HeldByIsql&) = delete;

    bool held() const { return m_held; }
    // What isql said.
    std::string said() const;

private:
    std::string m_output;
    StartedProgram m_isql;
    bool m_held = false;
};

} // namespace testing_support
