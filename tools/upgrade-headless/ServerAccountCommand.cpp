/*
 * Gives the Firebird server the installation's own database user. It enters the installation and
 * requires an installation number of 1 or more. It then picks an existing database of the set for
 * the server to open and logs in as the administrator named by ISC_USER and ISC_PASSWORD, or asks
 * for the password on the terminal. Finally it creates or updates the user with the password that
 * environment derives from the number. The return values are the exit codes of the server-account
 * command.
 */
#include "ServerAccountCommand.h"

#include "engine/DatabaseSlots.h"
#include "engine/ServerAccount.h"
#include "engine/firebird/FbStatus.h"
#include "environment/DatabasePassword.h"
#include "environment/KvSetting.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "run/InstallationEntry.h"
#include "run/InstallationStatus.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace headless {
namespace {

// These are the exit codes of server-account, as the help text lists them.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kCannotStart = 2;

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first database of the set that is there: the server opens it for the administrator's login.
std::string databaseOfTheSet() {
    // Slots are tried in engine::kJournalOrder. A slot with no path, or whose file is absent, is
    // passed over, and when none is left the result is empty.
    for (const engine::Slot slot : engine::kJournalOrder) {
        const std::string path = engine::slotPath(slot);
        if (!path.empty() && platform::fileExists(path)) {
            return path;
        }
    }
    return {};
}

// Whatever a server answers, the installation's password never reaches the output.
std::string withoutPassword(std::string text, const std::string& password) {
    // Each search starts again from the beginning of the text and replaces every occurrence. The
    // empty check ends the loop at once for an empty password, which std::string::find would
    // otherwise report at position 0 every time.
    for (auto at = text.find(password); !password.empty() && at != std::string::npos; at = text.find(password)) {
        text.replace(at, password.size(), "********");
    }
    return text;
}

} // namespace

int setUpServerAccount() {
    if (const std::string unreadable = run::enterInstallation({.recorded = false, .onceKeyRead = {}}).problem;
        !unreadable.empty()) {
        std::cerr << "upgrade-headless: " << unreadable << "." << std::endl;
        return kCannotStart;
    }
    const int number = environment::NumberFirm;
    if (number < 1) {
        std::cerr << "upgrade-headless: the installation number is 0: the program logs in as ISC_USER with "
                     "ISC_PASSWORD and needs no account of its own."
                  << std::endl;
        return kCannotStart;
    }
    const std::string database = databaseOfTheSet();
    if (database.empty()) {
        std::cerr << "upgrade-headless: no database of the installation in " << environment::kvSetting.KVDir.dirKalver
                  << " for the server to open." << std::endl;
        return kCannotStart;
    }
    // An empty ISC_USER is treated as unset, so the login is SYSDBA.
    const std::string admin = variable("ISC_USER").empty() ? "SYSDBA" : variable("ISC_USER");
    std::optional<std::string> adminPassword = variable("ISC_PASSWORD");
    // Only an empty ISC_PASSWORD leads to the prompt. A prompt that yields no value, or an empty
    // answer, ends with exit code 2 below.
    if (adminPassword->empty()) {
        adminPassword = platform::askWithoutEcho("Password of " + admin + " on the Firebird server: ");
    }
    if (!adminPassword || adminPassword->empty()) {
        std::cerr << "upgrade-headless: set ISC_PASSWORD (and ISC_USER when not SYSDBA), or run server-account on a "
                     "terminal to be asked for the password."
                  << std::endl;
        return kCannotStart;
    }
    const std::string user = environment::databaseUser(number);
    const std::string password = environment::databasePassword(number);
    try {
        const engine::AccountChange change =
            engine::setServerAccount(database, {"user_name=" + admin, "password=" + *adminPassword}, user, password);
        // Created means the user is new; any other answer means the user already existed and its
        // password was set again.
        std::cout << "The Firebird server " << (change == engine::AccountChange::Created ? "has a new user " : "knows ")
                  << user << (change == engine::AccountChange::Created ? "" : " already; its password was set again")
                  << ", with the installation's database password (never shown): the program and upgrade-headless "
                     "log in with it."
                  << std::endl;
        return kDone;
    } catch (const engine::fb::FbError& error) {
        // The server's text may echo the installation's password, so the password is masked before
        // the text is printed.
        std::cerr << "upgrade-headless: the server did not take the user " << user << " from " << admin << ": "
                  << withoutPassword(engine::fb::describeKind(error.kind()) + " (" + error.what() + ")", password)
                  << std::endl;
        return kRefused;
    }
}

} // namespace headless
