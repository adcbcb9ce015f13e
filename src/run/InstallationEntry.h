#pragma once

#include <functional>
#include <string>

namespace run {

// Where the way into an installation stopped.
enum class EntryStop {
    None,      // all is there
    Key,       // the installation key or one of its folders
    Locations, // the locations of the databases
    Client,    // the Firebird client
};

struct Entry {
    EntryStop stop = EntryStop::None;
    // What is missing, in words for a log or a terminal (no capital, no full stop); empty when entered.
    std::string problem;

    bool entered() const { return stop == EntryStop::None; }
};

struct EntryOptions {
    // The event log gets the program's opening line; a look (status) records nothing at all.
    bool recorded = true;
    // Done once the key is read, before the locations are formed (the window looks for a running
    // Trellan there, which moves the data folder).
    std::function<void()> onceKeyRead;
};

// The one way into an installation, for the window, upgrade-headless and status: the installation
// key and its folders, the event log's opening line, the locations of the databases and the login,
// then the Firebird client.
Entry enterInstallation(const EntryOptions& options = {});

} // namespace run
