#pragma once

#include <string>

namespace headless {

enum class Command { Run, Status, ServerAccount, Help, Version, Wrong };

struct CommandLine {
    Command command = Command::Run;
    bool restore = false; // run --restore
    bool resume = false;  // run --resume
    bool json = false;    // status --json
    std::string error;    // what is wrong with a Wrong command line
};

// "upgrade-headless [run [--restore | --resume] | status [--json] | server-account | --help | --version]";
// no command is a run, and a bare --restore or --resume a run with it.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The text of --help.
const char* usage();

} // namespace headless
