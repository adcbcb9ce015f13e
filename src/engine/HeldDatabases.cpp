/*
 * Attaches to each given path with the installation's login and keeps the attachments that succeed
 * in m_held, in the order given; paths() reads that list, release() shrinks it, and destroying the
 * object drops whatever is left.
 */
#include "engine/HeldDatabases.h"

#include "engine/InstallationLogin.h"
#include "engine/firebird/FbStatus.h"

#include <vector>

namespace engine {

HeldDatabases::HeldDatabases(const std::vector<std::string>& paths) {
    const std::vector<std::string> login = installationLoginLines();
    for (const auto& path : paths) {
        auto connection = std::make_unique<fb::Connection>();
        try {
            connection->attach(path, login);
        } catch (const fb::FbError&) {
            // A failed attachment is skipped, so m_held may hold fewer entries than paths had.
            continue;
        }
        m_held.push_back(std::move(connection));
    }
}

HeldDatabases::~HeldDatabases() = default;

std::vector<std::string> HeldDatabases::paths() const {
    std::vector<std::string> held;
    for (const auto& connection : m_held) {
        held.push_back(connection->path());
    }
    return held;
}

void HeldDatabases::release(const std::string& path) {
    // Every connection on that path is removed, so a path given twice loses both attachments.
    std::erase_if(m_held, [&](const auto& connection) { return connection->path() == path; });
}

} // namespace engine
