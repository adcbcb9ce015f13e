#pragma once

#include "engine/firebird/Connection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One idle attachment to each of the given databases for as long as the object lives, so that the
// engine keeps each file open between the many short attachments of the packs: opening a file that
// no attachment holds costs several times what attaching to an open one does. Nothing is read or
// written through them. A database that does not open is simply not held; the packs meet it
// themselves. Embedded, the open file also keeps other programs out of the set while the packs run.
class HeldDatabases {
public:
    explicit HeldDatabases(const std::vector<std::string>& paths);
    ~HeldDatabases();
    HeldDatabases(const HeldDatabases&) = delete;
    HeldDatabases& operator=(const HeldDatabases&) = delete;

    // The databases held, in the order given.
    std::vector<std::string> paths() const;
    // Lets the database go, before its file is removed; harmless when it is not held.
    void release(const std::string& path);

private:
    std::vector<std::unique_ptr<fb::Connection>> m_held;
};

} // namespace engine
