/*
 * Decides which database set the start-up works with, filling the shared Files712 record and
 * reading and updating the shared kvSetting record. If the version-8 set in kvSetting's folders is
 * complete, that set is used; otherwise the 7.00 registry key (and the Trellan key, when bTrellan
 * is set) leads to the 7.12 data root. The 7.12 paths are built from that root and the required
 * databases are checked. Each stop is logged through fw_Write_Register with a code from 470 to 478
 * and ends in failWith or finishWith. finishWith sets kvSetting.KVFile.FileOrdersServer and may
 * add the version-8 Orders alias to the server's alias file.
 */
#include "environment/PreFlight.h"

#include "environment/AliasFile.h"
#include "environment/EventLog.h"
#include "environment/KvSetting.h"
#include "platform/Administrator.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/UserInterface.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace environment {

// Only file7 and file8 are reset per call; the path fields keep whatever the last call left.
TFiles712 Files712;

namespace {

// The WOW6432Node keys are the 32-bit registry view read from a 64-bit one.
constexpr const char* kInstall700Key = "SOFTWARE\\WOW6432Node\\Vesk\\Калвер\\7.00\\";
constexpr const char* kTrellan712Key = "SOFTWARE\\WOW6432Node\\Vesk\\trellan\\";
constexpr const char* kAdminNeeded =
    "Необходимо запустить Upgrade от имени Администратора\rЗакройте программу и запустите заново";

// The copy marker makes a set left by an unfinished copy count as incomplete, even when all four
// databases exist.
bool versionEightSetComplete() {
    const auto& file = kvSetting.KVFile;
    return platform::directoryExists(kvSetting.KVDir.dirKalver) && !platform::fileExists(copyMarkerPath()) &&
           platform::fileExists(file.FileBase) && platform::fileExists(file.FileSystem) &&
           platform::fileExists(file.FileOrders) && platform::fileExists(file.FilePrice);
}

// Step 4: the 7.00 installation key; 0 when read, else the code to log.
int read_Install700() {
    // DirBase is stored before DirProgram is read, so a 473 leaves dirKalver set.
    const auto store = platform::RegistryStore::open(platform::RegistryRoot::LocalMachine);
    if (!store.keyExists(kInstall700Key)) {
        return 471;
    }
    const auto dirBase = store.readString(kInstall700Key, "DirBase");
    if (!dirBase) {
        return 472;
    }
    Files712.dirKalver = platform::withSeparator(*dirBase);
    const auto dirProgram = store.readString(kInstall700Key, "DirProgram");
    if (!dirProgram) {
        return 473;
    }
    Files712.PFVeskKalver7 = platform::withSeparator(*dirProgram);
    return 0;
}

// Step 5: Trellan keeps the 7.12 databases where its own key says.
bool read_Trellan712() {
    const auto store = platform::RegistryStore::open(platform::RegistryRoot::LocalMachine);
    // Replaces the DirBase root read in step 4; a missing value ends the pre-flight with false
    // without logging a code.
    const auto basePath = store.readString(kTrellan712Key, "BasePath712");
    if (!basePath) {
        return false;
    }
    Files712.dirKalver = platform::withSeparator(*basePath);
    return true;
}

// Step 7: the folders and files of the 7.12 set under its data root.
void formFiles712() {
    // Appends to dirKalver, so it runs once per fresh read, e.g. "D:\Data\" gives
    // "D:\Data\Kalver700\" and fileBase "D:\Data\Kalver700\Base\Base.fdb".
    auto& f = Files712;
    const char s = platform::kSeparator;
    f.dirKalver += std::string("Kalver700") + s;
    f.dirKalverBase = f.dirKalver + "Base" + s;
    f.dirKalverOrders = f.dirKalver + "Orders" + s;
    f.dirKalverSorvin = f.dirKalver + "Sorvin" + s;
    f.dirKalverPellix = f.dirKalver + "Pellix" + s;
    f.filePrice = f.dirKalverSorvin + "Price.fdb";
    f.fileSorvin = f.dirKalverSorvin + "Sorvin.fdb";
    f.fileBase = f.dirKalverBase + "Base.fdb";
    f.fileConfig = f.dirKalverBase + "Config.fdb";
    f.fileSystem = f.dirKalverBase + "System.fdb";
    f.FileGrelto = f.dirKalverBase + "Grelto.fdb";
    f.fileOrders = f.dirKalverOrders + "Orders.fdb";
    f.fileKladr = f.dirKalverBase + "Kladr_.fdb";
    f.fileKladrMain = f.dirKalverBase + "Kladr.fdb";
    f.filePellix = f.dirKalverPellix + "Pellix.fdb";
}

// Step 8: the databases without which the 7.12 set cannot be converted; 0 when all are there.
int missingDatabases712() {
    // Checked in this order and the first missing one decides, so with Base and Orders both absent
    // the code is 476; other 7.12 files are not checked.
    const std::pair<const std::string*, int> required[] = {
        {&Files712.fileBase, 476}, {&Files712.fileSystem, 477}, {&Files712.fileOrders, 478}};
    for (const auto& [file, code] : required) {
        if (!platform::fileExists(*file)) {
            return code;
        }
    }
    return 0;
}

std::string aliasFile8() {
    return aliasFileOf(kvSetting.KVDir.PFVeskKalver8 + "kv.ini");
}

// The version-8 server needs its own Orders alias only when there is a 7.12
// server Orders database to bring over, and a server alias file to name it in.
bool aliasOrders8Needed() {
    const std::string aliasFile = aliasFile8();
    // Requires a 7.12 set, an existing version-8 alias file without the Orders alias, and an
    // existing 7.12 server Orders database.
    return Files712.file7 && !aliasFile.empty() && platform::fileExists(aliasFile) &&
           !findAliasPath(aliasFile, kvSetting.Alias.Orders, true) && !Files712.fileOrdersServer.empty() &&
           platform::fileExists(Files712.fileOrdersServer);
}

// The new alias names the file that the conversion copy fills from the 7.12
// server database; every line already there is kept byte for byte.
void register_AliasOrders8() {
    const std::string aliasFile = aliasFile8();
    const std::string path = kvSetting.KVDir.dirKalver + "OrdersServer.fdb";
    std::string text;
    if (!platform::readWholeFile(aliasFile, text)) {
        throw std::runtime_error("cannot read the alias file " + aliasFile);
    }
    // The new line follows the file's own breaks: CRLF if any is present. An unterminated last
    // line gets a break first, so "a = x" becomes "a = x\n" plus the new line.
    const std::string lineBreak = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!text.empty() && text.back() != '\n') {
        text += lineBreak;
    }
    text += kvSetting.Alias.Orders + " = " + path + lineBreak;
    platform::replaceFileContents(aliasFile, text);
    // Set only after the rewrite call returns.
    kvSetting.KVFile.FileOrdersServer = path;
}

// Both ways out first look up the version-8 server Orders database.
bool finishWith(bool result, const PreFlightEnvironment& machine) {
    // An alias already registered for version 8 wins, and nothing is added.
    kvSetting.KVFile.FileOrdersServer = read_AliasOrders8();
    if (!kvSetting.KVFile.FileOrdersServer.empty() || !aliasOrders8Needed()) {
        return result;
    }
    // Reports the path that would be registered, without an administrator check or any change to
    // the file.
    if (machine.lookOnly) {
        kvSetting.KVFile.FileOrdersServer = kvSetting.KVDir.dirKalver + "OrdersServer.fdb";
        return result;
    }
    // Refusal turns even a true result into false.
    if (!machine.admin()) {
        platform::ui().showMessage(kAdminNeeded);
        return false;
    }
    register_AliasOrders8();
    return result;
}

// Logs why the pre-flight stops, then finishes with False.
bool failWith(int code, const PreFlightEnvironment& machine) {
    fw_Write_Register(code);
    return finishWith(false, machine);
}

std::string aliasFile712(const PreFlightEnvironment& machine) {
    // The server's usual alias file is preferred when it exists; otherwise the kv.ini in the 7.00
    // program folder leads to one.
    if (platform::fileExists(machine.fixedAliasFile712)) {
        return machine.fixedAliasFile712;
    }
    return aliasFileOf(Files712.PFVeskKalver7 + "kv.ini");
}

} // namespace

std::string copyMarkerPath() {
    return kvSetting.KVDir.dirKalver + "zuruzod-copy-712.txt";
}

bool control_UpgradeFiles(const PreFlightEnvironment& machine) {
    // Cleared first so that the flags of an earlier call never survive a stop.
    Files712.file7 = false;
    Files712.file8 = false;
    if (versionEightSetComplete()) {
        Files712.file8 = true;
        return finishWith(true, machine);
    }
    // Code 470 records that the version-8 set was not complete, before the 7.00 installation is
    // looked for.
    fw_Write_Register(470);
    if (const int code = read_Install700()) {
        return failWith(code, machine);
    }
    if (kvSetting.bTrellan && !read_Trellan712()) {
        return finishWith(false, machine);
    }
    // No 7.12 data is no failure: 475 is logged and start-up goes on with file7 false.
    if (!platform::directoryExists(Files712.dirKalver)) {
        fw_Write_Register(475);
        return finishWith(true, machine);
    }
    formFiles712();
    if (const int code = missingDatabases712()) {
        return failWith(code, machine);
    }
    // May be empty; file7 is set once all required databases are found.
    Files712.fileOrdersServer = read_AliasOrders7(machine);
    Files712.file7 = true;
    return finishWith(true, machine);
}

std::string read_AliasOrders7(const PreFlightEnvironment& machine) {
    // The alias name carries the installation number, e.g. NumberFirm 12 gives
    // "kvServerOrders_12".
    Files712.AliasOrders = "kvServerOrders_" + std::to_string(NumberFirm);
    return findAliasPath(aliasFile712(machine), Files712.AliasOrders, false).value_or("");
}

bool control_Admin() {
    return platform::userIsAdministrator();
}

} // namespace environment
