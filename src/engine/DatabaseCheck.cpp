#include "engine/DatabaseCheck.h"

#include "engine/InstallationLogin.h"
#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"
#include "platform/FileSystem.h"

#include <vector>

namespace engine {

std::string databaseProblem(const std::string& path) {
    bool embedded = true;
    try {
        fb::Connection connection;
        connection.attach(path, installationLoginLines());
        fb::Transaction read(connection, fb::Transaction::readParameters());
        fb::Query stamp(read);
        stamp.SQL = {"SELECT Version", "FROM kv_Setting"};
        stamp.open();
        stamp.close();
        fb::Query protocol(read);
        protocol.SQL = {"SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS",
                        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"};
        protocol.open();
        embedded = protocol.eof() || protocol.fieldAsString(0).empty();
        protocol.close();
        read.commit();
    } catch (const fb::FbError& error) {
        return fb::describeKind(error.kind()) + " (" + error.what() + ")";
    }
    // Embedded, Firebird attaches a file it may not write and fails only at the first change;
    // a server writes the file with rights of its own.
    if (embedded && !platform::canReadAndWrite(path)) {
        return fb::describeKind(fb::FailureKind::NoPermission);
    }
    return {};
}

namespace {

// The other attachments of the database that meet a further condition (on the attachment "a"), as
// the server knows them, one "user с address, program" each. The engine's own attachments (garbage
// collector, cache writer) are no one's work.
std::vector<std::string> otherAttachments(fb::Transaction& read, const std::string& condition) {
    fb::Query others(read);
    others.SQL = {"SELECT TRIM(a.MON$USER), TRIM(COALESCE(a.MON$REMOTE_ADDRESS, '')),",
                  "TRIM(COALESCE(a.MON$REMOTE_PROCESS, ''))",
                  "FROM MON$ATTACHMENTS a",
                  "WHERE a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND a.MON$SYSTEM_FLAG = 0",
                  condition,
                  "ORDER BY a.MON$ATTACHMENT_ID"};
    others.open();
    std::vector<std::string> who;
    for (; !others.eof(); others.next()) {
        std::string one = others.fieldAsString(0);
        for (const int field : {1, 2}) {
            if (const std::string part = others.fieldAsString(field); !part.empty()) {
                one += (field == 1 ? " с " : ", ") + part;
            }
        }
        who.push_back(one);
    }
    others.close();
    return who;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : "; ") + item;
    }
    return text;
}

} // namespace

std::string databaseHolders(const std::string& path) {
    try {
        fb::Connection connection;
        connection.attach(path, installationLoginLines());
        fb::Transaction read(connection, fb::Transaction::readParameters());
        const std::vector<std::string> who = otherAttachments(read, "");
        read.commit();
        if (!who.empty()) {
            return fb::describeKind(fb::FailureKind::HeldElsewhere) + ": подключений: " + std::to_string(who.size()) +
                   " (" + joined(who) + ")";
        }
        return {};
    } catch (const fb::FbError& error) {
        // Held by another engine, or by a server that will not show its attachments; any other failure
        // (a damaged or missing file) is no one's attachment.
        const fb::FailureKind kind = error.kind();
        if (kind == fb::FailureKind::HeldElsewhere || kind == fb::FailureKind::LoginRefused) {
            return fb::describeKind(kind) + " (" + error.what() + ")";
        }
        return {};
    }
}

std::string databaseInUse(const std::string& path) {
    try {
        fb::Connection connection;
        connection.attach(path, installationLoginLines());
        fb::Transaction read(connection, fb::Transaction::readParameters());
        const std::vector<std::string> who = otherAttachments(
            read, "AND EXISTS (SELECT 1 FROM MON$TRANSACTIONS t WHERE t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID "
                  "AND (t.MON$READ_ONLY = 0 OR t.MON$ISOLATION_MODE = 0))");
        read.commit();
        return who.empty() ? std::string() : "база данных занята другими подключениями (" + joined(who) + ")";
    } catch (const fb::FbError&) {
        // One that does not open is the other checks' to name.
        return {};
    }
}

} // namespace engine
