/*
 * Gives a reading of one database file without touching it: whether it is there, its version
 * stamp, its upgrade journal, its table formats, or why none of these could be had. When no other
 * process holds the file, lookAtDatabase copies it into a private temporary folder and reads the
 * copy; when another process holds it, it reads the file in place. A silent attach is tried apart
 * first, so a hanging file ends the look early. Firebird's texts about the copy are rewritten to
 * name the original path.
 */
#include "engine/DatabaseLook.h"

#include "engine/DatabaseValidation.h"
#include "engine/InstallationLogin.h"
#include "engine/TableFormats.h"
#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Where the temporary folder is said to be: the variable an administrator sets to move it.
#ifdef _WIN32
constexpr const char* kTemporaryFolderVariable = "TMP";
#else
constexpr const char* kTemporaryFolderVariable = "TMPDIR";
#endif

// A folder of its own in the temporary folder, removed with everything in it when it goes.
class PrivateFolder {
public:
    // The folder name starts with the given prefix; the destructor passes an error_code, so a
    // failed removal never throws out of it.
    PrivateFolder() : m_path(platform::pathOf(platform::makeTemporaryFolder("zuruzod-look-"))) {}
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Throws on any Firebird failure or on an empty kv_Setting; the caller turns either into the
// look's problem.
void readStampAndJournal(const std::string& path, DatabaseLook& look) {
    fb::Connection connection;
    connection.attach(path, installationLoginLines());
    fb::Transaction read(connection, fb::Transaction::readParameters());
    fb::Query stamp(read);
    stamp.SQL = {"SELECT Version, ServicePack, Build", "FROM kv_Setting"};
    stamp.open();
    if (stamp.eof()) {
        throw std::runtime_error("kv_Setting holds no stamp");
    }
    look.stamp = Stamp{static_cast<int>(stamp.fieldAsInteger(0)), static_cast<int>(stamp.fieldAsInteger(1)),
                       static_cast<int>(stamp.fieldAsInteger(2))};
    stamp.close();
    // Set only once the stamp is read, so a failure in the journal read still leaves opens true
    // alongside a problem.
    look.opens = true;
    // A 7.12 database keeps no journal.
    fb::Query table(read);
    table.SQL = {"SELECT COUNT(*) FROM RDB$RELATIONS", "WHERE RDB$RELATION_NAME = 'LOG_UPGRADE'"};
    table.open();
    const bool journalled = table.fieldAsInteger(0) > 0;
    table.close();
    // Without a LOG_UPGRADE table the journal stays empty rather than the query failing.
    if (journalled) {
        fb::Query rows(read);
        rows.SQL = {"SELECT uVersion, uTime", "FROM log_Upgrade", "ORDER BY uTime, uVersion"};
        for (rows.open(); !rows.eof(); rows.next()) {
            look.journal.push_back({rows.fieldAsString(0), rows.fieldAsString(1)});
        }
    }
    read.commit();
}

// Firebird's text names the file it read; for a private copy that is the database's own path to the user.
std::string naming(std::string text, const std::string& copy, const std::string& path) {
    // The search resumes after the inserted path, so a path that contains the copy's path is not
    // replaced again; the empty-copy test keeps find("") from looping for ever when the file was
    // read in place. Example: "I/O error for /tmp/zuruzod-look-x/Base.fdb" becomes "I/O error for
    // " followed by the original path.
    for (auto at = text.find(copy); !copy.empty() && at != std::string::npos; at = text.find(copy, at + path.size())) {
        text.replace(at, copy.size(), path);
    }
    return text;
}

} // namespace

DatabaseLook lookAtDatabase(const std::string& path) {
    DatabaseLook look;
    look.present = !path.empty() && platform::fileExists(path);
    if (!look.present) {
        return look;
    }
    // A held file cannot be copied consistently, so it is read in place and no private folder is
    // made.
    look.heldElsewhere = platform::heldByAnotherProcess(path);
    std::optional<PrivateFolder> folder;
    std::string read = path;
    if (!look.heldElsewhere) {
        try {
            folder.emplace();
            // The copy keeps the database's own file name, so Firebird's text differs from the
            // user's path only in its folder.
            read = platform::textOf(folder->path() / platform::pathOf(path).filename());
            fs::copy_file(platform::pathOf(path), platform::pathOf(read));
        } catch (const std::exception& error) {
            look.copyFailed = true;
            look.problem = "no private copy to read could be made in the temporary folder (" +
                           std::string(error.what()) + "); set " + kTemporaryFolderVariable +
                           " to a folder with room for it";
            // Returns before any attach, so stamp, journal and formats stay unread.
            return look;
        }
    }
    // Firebird waits for good on attaching some damaged files: whether this one answers is tried apart.
    if (databaseAnswers(read) == Answer::Silent) {
        look.problem = silenceText();
        return look;
    }
    try {
        // The stamp is read first: if it throws, the table formats are never read.
        readStampAndJournal(read, look);
        look.tableFormats = readTableFormats(read);
    } catch (const fb::FbError& error) {
        look.problem = fb::describeKind(error.kind()) + " (" + naming(error.what(), read, path) + ")";
    } catch (const std::exception& error) {
        look.problem = naming(error.what(), read, path);
    }
    return look;
}

} // namespace engine
