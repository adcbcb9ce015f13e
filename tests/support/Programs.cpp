/*
 * Runs programs for the tests in two ways. runProgram runs a program to its end through
 * platform::runChild, keeping the output it returns apart from the standard error and the
 * variables. StartedProgram forks and execs a program and keeps it running: feed() writes to one
 * end of a socket pair, waitFor() polls for its end, and the destructor closes the input, then
 * kills and reaps a child that is still running. HeldByIsql builds on StartedProgram: it feeds
 * isql one query and polls its output file for the answer.
 */
#include "support/Programs.h"

#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "support/TestInstallation.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {
namespace {

// The pointers point into texts, which must outlive them; the closing nullptr ends the list as
// execvpe needs.
std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const auto& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the variables set over it.
std::vector<std::string> environmentWith(const Variables& variables) {
    std::vector<std::string> all;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        // A variable of the environment is dropped when one of the given variables has its name,
        // matched on "NAME=", so setting PATH keeps PATHEXT; the given ones are then added at the
        // end.
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const auto& set) { return text.starts_with(set.first + "="); })) {
            all.emplace_back(text);
        }
    }
    for (const auto& [name, value] : variables) {
        all.push_back(name + "=" + value);
    }
    return all;
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const Variables& variables, const std::string& input, std::chrono::milliseconds limit) {
    // runChild keeps the standard output alone: the standard error goes into a file by the helper
    // beside the tests, and the variables come through env.
    const TempDir folder;
    const std::string errorFile = folder.path() + "stderr";
    // The line starts with the error file, then env and its NAME=value pairs, then the program and
    // its arguments: variables {A=1}, program isql-fb and arguments {-q} give {errorFile, env,
    // A=1, isql-fb, -q}.
    std::vector<std::string> line{errorFile, "env"};
    for (const auto& [name, value] : variables) {
        line.push_back(name + "=" + value);
    }
    line.push_back(program);
    line.insert(line.end(), arguments.begin(), arguments.end());
    const platform::ChildEnding ending = platform::runChild(STDERR_TO_FILE, line, input, limit);

    ProgramResult result;
    result.out = ending.output;
    // The error file is read after the child is gone. The status stays -1 for every kind but
    // Exited, and err then ends with a note of how the program ended.
    platform::readWholeFile(errorFile, result.err);
    using Kind = platform::ChildEnding::Kind;
    switch (ending.kind) {
    case Kind::Exited:
        result.status = ending.code;
        break;
    case Kind::Signalled:
        result.err += "\n[" + program + " ended by " + platform::signalText(ending.code) + "]";
        break;
    case Kind::TimedOut:
    case Kind::GivenUp:
        result.err += "\n[" + program + " killed at its time limit]";
        break;
    case Kind::NotStarted:
        result.err += "\n[" + program + " not started: " + platform::startFailureText(ending.code) + "]";
        break;
    }
    return result;
}

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const Options& options) {
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> variables = environmentWith(options.variables);
    const std::vector<char*> argumentPointers = pointersTo(argumentTexts);
    const std::vector<char*> variablePointers = pointersTo(variables);

    // A socket in place of a pipe for the input: feeding a program that has gone costs an error
    // return, not a SIGPIPE to the test.
    int input[2] = {-1, -1};
    // When the socket pair cannot be made, m_pid stays -1 and started() is false.
    if (options.fedInput && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        return;
    }
    const int outputFile = options.outputFile.empty()
                               ? -1
                               : ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // No fork when an output file was asked for but would not open.
    if (options.outputFile.empty() || outputFile >= 0) {
        m_pid = ::fork();
    }
    // In the child, the output goes to the file, else to the descriptor, else to /dev/null.
    // Without fedInput the standard input is /dev/null.
    if (m_pid == 0) {
        const int nowhere = ::open("/dev/null", O_RDWR);
        const int output = outputFile >= 0                 ? outputFile
                           : options.outputDescriptor >= 0 ? options.outputDescriptor
                                                           : nowhere;
        ::dup2(options.fedInput ? input[1] : nowhere, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(options.errorDiscarded ? nowhere : output, STDERR_FILENO);
        // None of the test's own files, a database among them, stays open in the program.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        // The child's signal mask is replaced whole: every signal is unblocked except SIGTERM with
        // stopPending. The mask and the pending SIGTERM both carry across execvpe.
        sigset_t blocked;
        sigemptyset(&blocked);
        if (options.stopPending) {
            sigaddset(&blocked, SIGTERM);
        }
        ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
        if (options.stopPending) {
            ::kill(::getpid(), SIGTERM);
        }
        ::execvpe(program.c_str(), argumentPointers.data(), variablePointers.data());
        ::_exit(127);
    }
    // The child has its own copy of the output file; the parent's is not needed.
    if (outputFile >= 0) {
        ::close(outputFile);
    }
    // The parent closes the child's end. It keeps its own end only if the fork succeeded, so
    // feed() fails at once otherwise.
    if (options.fedInput) {
        ::close(input[1]);
        if (m_pid > 0) {
            m_input = input[0];
        } else {
            ::close(input[0]);
        }
    }
}

// The input is closed first, so the program sees the end of its input. A child already reaped by
// waitFor is not killed again. The wait is retried on EINTR.
StartedProgram::~StartedProgram() {
    endInput();
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Nothing is sent once the child has been reaped.
void StartedProgram::signal(int signal) const {
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, signal);
    }
}

// Loops until every byte is sent, retrying on EINTR. MSG_NOSIGNAL turns a gone reader into an
// error return. The result is false without an input end, even for empty text.
bool StartedProgram::feed(const std::string& text) {
    size_t sent = 0;
    while (m_input >= 0 && sent < text.size()) {
        const ssize_t n = ::send(m_input, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR) {
            return false;
        }
        sent += n > 0 ? static_cast<size_t>(n) : 0;
    }
    return m_input >= 0;
}

void StartedProgram::endInput() {
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
}

// Polls every 20 ms with WNOHANG. Once the child is reaped, its status is kept in m_ended and
// later calls return it at once. A waitpid error other than EINTR, or the deadline, gives nothing.
// A zero limit checks once.
std::optional<int> StartedProgram::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0 && !m_ended) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_ended = status;
        } else if ((ended < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return m_ended;
}

HeldByIsql::HeldByIsql(const std::string& database, const std::string& output)
    : m_output(output), m_isql("isql-fb", {"-q", database}, {.outputFile = output, .fedInput = true}) {
    // The split literal makes the match "HELDBY ISQL" come only from isql's answer, never from an
    // echo of the statement text. If the feed fails, held() stays false.
    if (!m_isql.feed("SELECT 'HELD' || 'BY ISQL' FROM RDB$DATABASE;\n")) {
        return;
    }
    // Up to 200 checks 50 ms apart, about ten seconds.
    for (int attempt = 0; attempt < 200 && !m_held; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_held = said().find("HELDBY ISQL") != std::string::npos;
    }
}

// QUIT and the end of input let isql leave by itself. After a minute, m_isql's destructor kills
// it.
HeldByIsql::~HeldByIsql() {
    m_isql.feed("QUIT;\n");
    m_isql.endInput();
    m_isql.waitFor(std::chrono::minutes(1));
}

// Reads the whole output file again on each call.
std::string HeldByIsql::said() const {
    std::string text;
    platform::readWholeFile(m_output, text);
    return text;
}

} // namespace testing_support
