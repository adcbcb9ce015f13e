#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a console program asks of its terminal (on Windows its console).

// Points argc and argv at the program's arguments in UTF-8 for the object's lifetime. On Windows they
// are read again from the wide command line, since the narrow argv holds them in the ANSI code page,
// where a Cyrillic file name cannot be; elsewhere argv stays as it is.
class Utf8Arguments {
public:
    Utf8Arguments(int& argc, char**& argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// Text goes out and comes in as UTF-8: the locale's character set where it names one (UTF-8 where it
// names none), the console's code page on Windows.
void useUtf8Console();
// Whether standard output is a terminal, and how many columns it has (80 when it does not say).
bool outputIsTerminal();
int terminalColumns();
// Lets the escape sequences that redraw a line work: on Windows the console's VT mode.
void enableTerminalControl();
// A line typed at the process's terminal with echo off, the prompt shown there; nothing without a
// terminal. The echo comes back also when the process is ended while it waits.
std::optional<std::string> askWithoutEcho(const std::string& prompt);
// Writing to an output whose reader went away (a pipe into "head") fails instead of ending the
// process, so that a run goes on to its end and its own records.
void keepRunningWhenOutputCloses();
// A stop asked for from outside (Ctrl-C, SIGTERM, on Windows also Ctrl-Break)
// calls first, and a second one calls second, each on a thread of its own, never in a signal handler.
// Set up before any other thread starts, so that no other thread takes the signals.
void routeStopRequests(std::function<void()> first, std::function<void()> second);

} // namespace platform
