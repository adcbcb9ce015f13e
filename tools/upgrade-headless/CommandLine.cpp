/*
 * Turns the words after the program name into a headless::CommandLine. --help and --version are
 * accepted only as the sole word, an optional first word without a dash names the command, and
 * every remaining word must be an option that belongs to that command. Errors are not thrown; they
 * come back through wrong() as a Command::Wrong line that carries the text to show. usage holds
 * the help text, which names the commands and their exit codes.
 */
#include "CommandLine.h"

#include <string_view>
#include <vector>

namespace headless {
namespace {

// Builds a line whose only meaningful parts are the Wrong command and its error text; any flags
// already set on the caller's line are dropped.
CommandLine wrong(std::string error) {
    CommandLine line;
    line.command = Command::Wrong;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    CommandLine line;
    // This applies only to the first word: "--help status" is refused here, and "status --help"
    // later reaches the option loop as an unknown option.
    if (!words.empty() && (words.front() == "--help" || words.front() == "-h")) {
        line.command = Command::Help;
        return words.size() == 1 ? line : wrong("--help takes nothing after it");
    }
    if (!words.empty() && words.front() == "--version") {
        line.command = Command::Version;
        return words.size() == 1 ? line : wrong("--version takes nothing after it");
    }
    // A first word starting with '-' is not a command, so "--resume" alone keeps the default Run
    // and is read as its option; the word "run" is removed and changes nothing.
    if (!words.empty() && !words.front().starts_with("-")) {
        const std::string_view command = words.front();
        words.erase(words.begin());
        if (command == "status") {
            line.command = Command::Status;
        } else if (command == "server-account") {
            line.command = Command::ServerAccount;
        } else if (command != "run") {
            return wrong("no command '" + std::string(command) + "'");
        }
    }
    // Each option is accepted only under its own command, so "status --restore" and
    // "server-account --json" are refused. A repeated option such as "--json --json" simply sets
    // the flag again.
    for (const std::string_view word : words) {
        if (line.command == Command::Run && word == "--restore") {
            line.restore = true;
        } else if (line.command == Command::Run && word == "--resume") {
            line.resume = true;
        } else if (line.command == Command::Status && word == "--json") {
            line.json = true;
        } else {
            return wrong("no option '" + std::string(word) + "' here");
        }
    }
    // This is checked after the loop, so "run --resume --restore" is refused whichever option
    // comes first.
    if (line.restore && line.resume) {
        return wrong("--restore and --resume go different ways; give one of them");
    }
    return line;
}

const char* usage() {
    return R"(Usage: upgrade-headless [COMMAND] [OPTION]
Upgrades the databases of the Калвер 8.00 installation that the registry stores name,
without a window, as the program does.

Commands:
  run               the upgrade (also with no command): the run log goes to standard
                    output (on a terminal with a progress line below it), messages to
                    standard error; every question is answered Yes, except whether to
                    put the databases back from the run's backup
  run --restore     after a run that failed or did not finish: every database back
                    from that run's backup, as it was before the run
  run --resume      after a run that failed or did not finish: goes on from where it
                    stopped, each pack doing what is left, and keeps that run's backup
                    until the upgrade is installed
  status [--json]   what the program would find and decide, changing nothing: every
                    database with its stamp and journal, the verdict, the packs a run
                    would install and the checks before the first change
  server-account    creates or updates the installation's database user kv5.N with its
                    password on the Firebird server, as SYSDBA (ISC_USER and ISC_PASSWORD,
                    or asked for on the terminal)
  --help            this text
  --version         the program's version

Exit codes of run: 0 installed, 1 failed, 2 could not start, 3 stopped on request (Ctrl+C,
SIGINT or SIGTERM; Ctrl+Break on Windows), 4 the databases were restored from the backup.
Exit codes of status: 0 a run is possible, 1 no run is possible, 2 the installation
cannot be read.
Exit codes of server-account: 0 done, 1 the server refused, 2 could not start.
)";
}

} // namespace headless
