/*
 * Builds a test installation of the suite under one folder: it checks the request, lays out the
 * folders, writes the registry keys and settings files, creates each database of the release from
 * the schema scripts, and finally raises table formats where asked. Each database's script is the
 * common stamp and journal script, a stamp row and its application parts, and its fingerprint
 * names a template in an optional cache shared between builds. Scaled builds also run
 * generated-row scripts, and files whose base script matches one already scaled in the same build
 * are copied instead. The layout returned holds the absolute paths that the registry, the alias
 * file and callers all use.
 */
#include "InstallationBuilder.h"

#include "SchemaScript.h"
#include "engine/firebird/Connection.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/SqlText.h"
#include "engine/firebird/Transaction.h"
#include "environment/DatabasePassword.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tools {
namespace {

const std::string kInstallKey = "SOFTWARE\\Vesk\\Калвер\\8.00";
const std::string kInstall700Key = "SOFTWARE\\WOW6432Node\\Vesk\\Калвер\\7.00";
const std::string kTrellanKey = "SOFTWARE\\Vesk\\trellan";

Release schemaOf(const InstallationSpec& spec) {
    // An explicit schema wins over the release, so a release 8 installation can carry 7.12 tables.
    return spec.schema.value_or(spec.release);
}

bool isAddressDatabase(const std::string& name) {
    // Both address databases get only the Kladr script and no stamp row.
    return name == "Kladr" || name == "Kladr_";
}

const std::string kSchemaFolder = std::string(ZURUZOD_RESOURCES) + "/schema/";

// The scripts that make up a database's application tables and rows, the same in both releases:
// release 8 at 8.0.0 is a converted 7.12 set, whose packs have not reshaped anything yet.
std::vector<std::string> applicationParts(const std::string& name) {
    if (isAddressDatabase(name)) {
        return {"Kladr"};
    }
    if (name == "Base" || name == "Config") {
        return {"catalogue", "catalogue-data", name};
    }
    if (name == "OrdersServer") {
        return {"Orders"};
    }
    return {name};
}

std::string readSchema(const std::string& file) {
    std::string text;
    // A missing file yields empty text rather than an error, so a part with no script (for example
    // no scale script) adds nothing; only a file that exists but cannot be read throws.
    if (platform::fileExists(file) && !platform::readWholeFile(file, text)) {
        throw std::runtime_error("cannot read the schema " + file);
    }
    return text;
}

// The stamp table, and from release 8 on the journal.
std::string commonScript(Release release) {
    return readSchema(kSchemaFolder + (release == Release::V8 ? "v8/" : "v712/") + "common.sql");
}

std::string applicationScript(const std::string& name) {
    std::string script;
    for (const auto& part : applicationParts(name)) {
        script += "\n" + readSchema(kSchemaFolder + "v712/" + part + ".sql");
    }
    return script;
}

// The generated rows of a scaled installation, with the factor put in for @SCALE@.
std::string scaleScript(const std::string& name, double scale) {
    char factor[32];
    // Six decimals keep the text stable for a given factor: 0.5 becomes "0.500000".
    std::snprintf(factor, sizeof factor, "%.6f", scale);
    std::string script;
    for (const auto& part : applicationParts(name)) {
        script += "\n" + readSchema(kSchemaFolder + "scale/" + part + ".sql");
    }
    // The search resumes at the start of the inserted factor, which holds no "@", so every
    // placeholder is replaced and none is found twice.
    for (auto at = script.find("@SCALE@"); at != std::string::npos; at = script.find("@SCALE@", at)) {
        script.replace(at, 7, factor);
    }
    return script;
}

std::vector<std::string> ownerLogin(int numberFirm) {
    // A firm number below 1 gives no login parameters, so the connection uses its default user.
    if (numberFirm < 1) {
        return {};
    }
    return {"user_name=" + environment::databaseUser(numberFirm)};
}

void execute(engine::fb::Connection& connection, const std::string& script) {
    engine::fb::Transaction transaction(connection, engine::fb::Transaction::writeParameters());
    for (const auto& statement : splitScript(script)) {
        engine::fb::Query query(transaction);
        query.SQL = {statement};
        query.execute();
        query.close();
        // DDL must be committed before later statements can use what it made.
        transaction.commit();
    }
    transaction.commit();
}

Stamp stampFor(const InstallationSpec& spec, const std::string& name) {
    // Precedence is a stamp given for this database, then one for all databases, then 8.0.0 for a
    // release 8 schema and 7.12.0 otherwise.
    if (auto it = spec.stampOf.find(name); it != spec.stampOf.end()) {
        return it->second;
    }
    if (spec.stamp) {
        return *spec.stamp;
    }
    return schemaOf(spec) == Release::V8 ? Stamp{8, 0, 0} : Stamp{7, 12, 0};
}

std::string fingerprint(const std::string& text) {
    // 64-bit FNV-1a: each byte is xored in and then multiplied by the FNV prime, giving 16 hex
    // digits that name cache files and scaled databases.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char digits[17];
    // Seventeen characters hold the sixteen digits and the terminator.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// Scaled databases made so far in one build, by the fingerprint of their script: databases
// with the same script (Orders and the server's Orders) get the same rows, so the rows are
// generated once and the file copied.
using ScaledDatabases = std::map<std::string, std::string>;

void createDatabase(const InstallationSpec& spec, const std::string& name, const std::string& path,
                    ScaledDatabases& scaled, const Progress& progress) {
    std::string script;
    if (!isAddressDatabase(name)) {
        script += commonScript(schemaOf(spec));
        const Stamp s = stampFor(spec, name);
        script += "\nINSERT INTO kv_Setting (Version, ServicePack, Build) VALUES (" + std::to_string(s.version) + ", " +
                  std::to_string(s.servicePack) + ", " + std::to_string(s.build) + ");\n";
    }
    script += applicationScript(name);
    // The firm number is part of the key because the database is created for that firm's owner, so
    // the same script for two firms must not share a template.
    const std::string key = fingerprint(std::to_string(spec.numberFirm) + "\n" + script);

    if (spec.scale > 0) {
        // The copy already has its generated rows, so nothing else is needed; if the copy fails
        // the database is built from scratch below.
        if (const auto made = scaled.find(key); made != scaled.end() && platform::copyFile(made->second, path, false)) {
            return;
        }
    }
    const std::string cached =
        spec.templateCache.empty() ? std::string() : platform::withSeparator(spec.templateCache) + key + ".fdb";
    // With no cache, or no cached file to copy, the database is created and scripted; the inner
    // block closes the connection before the file is copied into the cache.
    if (cached.empty() || !platform::copyFile(cached, path, false)) {
        {
            engine::fb::Connection connection;
            engine::fb::CreateOptions options;
            options.forcedWrites = false;
            connection.create(path, ownerLogin(spec.numberFirm), options);
            execute(connection, script);
        }
        if (!cached.empty() && platform::createDirectories(spec.templateCache)) {
            // Written beside and renamed, so a concurrent test never copies half a file.
            const std::string partial = cached + ".part" + std::to_string(::getpid());
            if (platform::copyFile(path, partial, true)) {
                std::rename(partial.c_str(), cached.c_str());
            }
            // Clears the partial file when the rename did not take place; after a successful
            // rename there is nothing left to remove.
            std::remove(partial.c_str());
        }
    }
    const std::string rows = spec.scale > 0 ? scaleScript(name, spec.scale) : std::string();
    // A scaled database whose parts have no scale script gets no rows and is not recorded, so
    // later databases with the same key build their own.
    if (!splitScript(rows).empty()) {
        const auto start = std::chrono::steady_clock::now();
        runScript(path, spec.numberFirm, rows);
        scaled[key] = path;
        if (progress) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", took.count());
            progress("rows of " + path + " generated in " + seconds + " s");
        }
    }
}

int tableFormat(const std::string& path, int numberFirm, const std::string& table) {
    engine::fb::Connection connection;
    connection.attach(path, ownerLogin(numberFirm));
    engine::fb::Transaction read(connection, engine::fb::Transaction::readParameters());
    engine::fb::Query format(read);
    format.SQL = {"SELECT RDB$FORMAT FROM RDB$RELATIONS", "WHERE RDB$RELATION_NAME = :p0"};
    format.Params = {platform::upperAscii(table)};
    format.open();
    // A table that is not in the catalogue reports format 0, which the callers take as absent; the
    // name is upper-cased as unquoted names are kept.
    const int at = format.eof() ? 0 : static_cast<int>(format.fieldAsInteger(0));
    format.close();
    read.commit();
    return at;
}

// Each ALTER in a transaction of its own makes one format: a scratch column is added,
// widened and dropped again, so the table keeps its columns.
void raiseFormats(const std::string& path, int numberFirm, const std::string& table, int formats) {
    const int at = tableFormat(path, numberFirm, table);
    // The change needed, not the target: at 3 and asked for 7 gives 4 alterations.
    const int alterations = formats - at;
    if (alterations == 0) {
        return;
    }
    // Adding and dropping the scratch column take two formats, so one alteration is impossible and
    // lowering is refused too; 255 is the top the check allows.
    if (alterations < 2 || formats > 255) {
        throw std::runtime_error("the table " + table + " of " + path + " is at " + std::to_string(at) +
                                 " formats and can be brought to 2 or more above that, up to 255, not to " +
                                 std::to_string(formats));
    }
    const std::string alter = "ALTER TABLE " + table + " ";
    std::string script = alter + "ADD ZURUZOD_FORMATS VARCHAR(1);\n";
    // The widenings fill the gap between ADD and DROP: for 4 alterations, ADD, VARCHAR(2),
    // VARCHAR(3) and DROP make exactly four.
    for (int width = 2; width < alterations; ++width) {
        script += alter + "ALTER COLUMN ZURUZOD_FORMATS TYPE VARCHAR(" + std::to_string(width) + ");\n";
    }
    script += alter + "DROP ZURUZOD_FORMATS;\n";
    runScript(path, numberFirm, script);
}

void raiseAllFormats(const InstallationSpec& spec, const InstallationLayout& layout) {
    for (const auto& [item, formats] : spec.formats) {
        const auto dot = item.find('.');
        // An item is "Database.Table" to aim at one database, or a bare table to raise it in every
        // database that has it.
        const std::string table = dot == std::string::npos ? item : item.substr(dot + 1);
        engine::fb::plainIdentifier(table);
        bool found = false;
        for (const auto& name : databaseNames(spec.release)) {
            const std::string path = databasePath(layout, spec.release, name);
            // Omitted databases were never created and a format of 0 means the table is not there,
            // so both are passed over without error.
            if ((dot != std::string::npos && item.substr(0, dot) != name) || spec.omit.count(name) ||
                tableFormat(path, spec.numberFirm, table) == 0) {
                continue;
            }
            raiseFormats(path, spec.numberFirm, table, formats);
            found = true;
        }
        // A request that matched no database is an error rather than silently doing nothing.
        if (!found) {
            throw std::runtime_error("no database has a table " + item + " to bring to " + std::to_string(formats) +
                                     " formats");
        }
    }
}

// Every database named in the request is one of the release's.
void checkNames(const InstallationSpec& spec) {
    const auto names = databaseNames(spec.release);
    const auto known = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const auto& name : spec.omit) {
        if (!known(name)) {
            throw std::runtime_error("there is no database " + name + " to omit");
        }
    }
    for (const auto& [name, stamp] : spec.stampOf) {
        // Address databases get no stamp row, so stamping one is refused as well as naming an
        // unknown database.
        if (!known(name) || isAddressDatabase(name)) {
            throw std::runtime_error("there is no stamped database " + name);
        }
    }
}

void writeRegistry(const InstallationSpec& spec, const InstallationLayout& layout) {
#ifdef _WIN32
    // Windows has one registry: the installation's keys go where the suite's installer writes them.
    const auto machine = platform::RegistryStore::open(platform::RegistryRoot::LocalMachine);
    const auto user = platform::RegistryStore::open(platform::RegistryRoot::CurrentUser);
#else
    // Elsewhere the keys are kept in INI files under the two config folders that
    // InstallationLayout::environment names for XDG.
    const platform::RegistryStore machine(layout.machineConfig + "Vesk/registry.ini");
    const platform::RegistryStore user(layout.userConfig + "Vesk/registry.ini");
#endif
    machine.writeString(kInstallKey, "DirProgram", layout.programDir);
    machine.writeString(kInstallKey, "DirBase", layout.dataRoot);
    machine.writeString(kInstallKey, "typeInstall", spec.typeInstall);
    machine.writeInteger(kInstallKey, "NumberFirm", spec.numberFirm);
    // The 7.00 keys are written for a 7.12 release, or for release 8 when asked; both releases
    // share the data root.
    if (spec.keys700 || spec.release == Release::V712) {
        machine.writeString(kInstall700Key, "DirBase", layout.dataRoot);
        machine.writeString(kInstall700Key, "DirProgram", layout.program700Dir);
    }
    if (spec.trellanBasePath800) {
        user.writeString(kTrellanKey, "BasePath800", *spec.trellanBasePath800);
    }
#ifndef _WIN32
    else {
        // Without a trellan path the user store is emptied, so no value from an earlier build
        // remains.
        platform::replaceFileContents(user.file(), "");
    }
#endif
}

void writeSettingsFiles(const InstallationSpec& spec, const InstallationLayout& layout) {
    // Both program folders get the same kv.ini pointing to the Firebird folder.
    const std::string kvIni = "[Server]\nDirectoryFirebird=" + layout.firebirdDir + "\n";
    platform::replaceFileContents(layout.programDir + "kv.ini", kvIni);
    platform::replaceFileContents(layout.program700Dir + "kv.ini", kvIni);
    const std::string n = std::to_string(spec.numberFirm);
    std::string aliases = "# Firebird database aliases\n";
    if (spec.release == Release::V8) {
        // The alias names the server's Orders database per firm: firm 3 on release 8 gives
        // "kvServerOrders_8_3 = <root>Data/Kalver800/OrdersServer.fdb".
        aliases += "kvServerOrders_8_" + n + " = " + databasePath(layout, Release::V8, "OrdersServer") + "\n";
    } else {
        aliases += "kvServerOrders_" + n + " = " + databasePath(layout, Release::V712, "OrdersServer") + "\n";
    }
    platform::replaceFileContents(layout.firebirdDir + "aliases.conf", aliases);
}

} // namespace

std::vector<std::pair<std::string, std::string>> InstallationLayout::environment() const {
    // These point the XDG lookup at the installation's own config folders, where the non-Windows
    // registry files live.
    return {{"XDG_CONFIG_DIRS", machineConfig}, {"XDG_CONFIG_HOME", userConfig}};
}

std::vector<std::string> databaseNames(Release release) {
    if (release == Release::V8) {
        return {"Base", "Config", "Orders", "OrdersServer", "Sorvin", "Price", "Pellix", "Grelto", "System"};
    }
    // Release 7.12 adds the two address databases that release 8 lacks.
    return {"Base",   "Config",       "System", "Grelto", "Kladr", "Kladr_",
            "Orders", "OrdersServer", "Sorvin", "Price",  "Pellix"};
}

std::string databasePath(const InstallationLayout& layout, Release release, const std::string& name) {
    if (release == Release::V8) {
        // Release 8 keeps every database side by side; 7.12 spreads them over subfolders and keeps
        // the server's Orders outside the data root.
        return layout.kalver800 + name + ".fdb";
    }
    if (name == "Orders") {
        return layout.kalver700 + "Orders/Orders.fdb";
    }
    if (name == "OrdersServer") {
        return layout.root + "Server712/Orders.fdb";
    }
    if (name == "Sorvin" || name == "Price") {
        return layout.kalver700 + "Sorvin/" + name + ".fdb";
    }
    if (name == "Pellix") {
        return layout.kalver700 + "Pellix/Pellix.fdb";
    }
    return layout.kalver700 + "Base/" + name + ".fdb";
}

InstallationLayout buildInstallation(const InstallationSpec& spec, const Progress& progress) {
    if (spec.root.empty()) {
        throw std::runtime_error("no folder was given for the installation");
    }
    checkNames(spec);
#ifdef _WIN32
    // Windows has one registry: the keys of an installation that is there would be replaced by the
    // trial's, and the suite would look for its databases in the trial's folder.
    std::vector<std::pair<platform::RegistryRoot, std::string>> keys = {
        {platform::RegistryRoot::LocalMachine, kInstallKey}};
    if (spec.keys700 || spec.release == Release::V712) {
        keys.emplace_back(platform::RegistryRoot::LocalMachine, kInstall700Key);
    }
    if (spec.trellanBasePath800) {
        keys.emplace_back(platform::RegistryRoot::CurrentUser, kTrellanKey);
    }
    for (const auto& [root, key] : keys) {
        const std::string rootName =
            root == platform::RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
        // Any key already on the machine stops the build before anything is written, naming the
        // command that removes it.
        if (platform::RegistryStore::open(root).keyExists(key)) {
            throw std::runtime_error("this machine already has the suite's key " + rootName + "\\" + key +
                                     "; make-installation would replace it. Remove it first if it belongs to a "
                                     "trial installation (reg delete \"" +
                                     rootName + "\\" + key + "\" /f)");
        }
    }
#endif
    InstallationLayout layout;
    // The registry and the alias file hold whole paths, to be read from any folder.
    std::error_code unplaced;
    // Relative roots are resolved against the current folder and normalised, and the trailing
    // separator lets later paths be joined by plain concatenation.
    const auto root = std::filesystem::absolute(platform::pathOf(spec.root), unplaced);
    if (unplaced) {
        throw std::runtime_error("cannot tell where the folder " + spec.root + " is: " + unplaced.message());
    }
    layout.root = platform::withSeparator(platform::textOf(root.lexically_normal()));
    layout.machineConfig = layout.root + "xdg-machine/";
    layout.userConfig = layout.root + "xdg-user/";
    layout.programDir = layout.root + "Program/";
    layout.program700Dir = layout.root + "Program700/";
    layout.firebirdDir = layout.root + "Firebird/";
    layout.dataRoot = layout.root + "Data/";
    layout.kalver800 = layout.dataRoot + "Kalver800/";
    layout.kalver700 = layout.dataRoot + "Kalver700/";
    layout.infoDir = layout.dataRoot + "Версия/800/Info/";

    // The 7.12 data folders are not in this list; each database's own folder is created as it is
    // built.
    for (const auto& folder : {layout.machineConfig, layout.userConfig, layout.programDir, layout.program700Dir,
                               layout.firebirdDir, layout.dataRoot, layout.infoDir, layout.kalver800}) {
        if (!platform::createDirectories(folder)) {
            throw std::runtime_error("cannot create the folder " + folder);
        }
    }
    // An installation that is there already is left exactly as it is.
    for (const auto& name : databaseNames(spec.release)) {
        const std::string path = databasePath(layout, spec.release, name);
        // The check runs before the registry or any file is written, so a clash leaves the
        // existing installation untouched.
        if (!spec.omit.count(name) && platform::fileExists(path)) {
            throw std::runtime_error("the database " + path + " exists already");
        }
    }
    writeRegistry(spec, layout);
    writeSettingsFiles(spec, layout);

    ScaledDatabases scaled;

    for (const auto& name : databaseNames(spec.release)) {
        const std::string path = databasePath(layout, spec.release, name);
        if (spec.omit.count(name)) {
            continue;
        }
        // Everything up to and including the last "/": ".../Kalver700/Orders/Orders.fdb" gives
        // ".../Kalver700/Orders/".
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        if (!platform::createDirectories(folder)) {
            throw std::runtime_error("cannot create the folder " + folder);
        }
        try {
            createDatabase(spec, name, path, scaled, progress);
        } catch (const std::exception& error) {
            // The path is added so a failure tells which database was being made.
            throw std::runtime_error("cannot create the database " + path + ": " + error.what());
        }
        layout.databases.push_back(path);
    }
    // Formats are raised only after every database exists, since an item may name any of them.
    raiseAllFormats(spec, layout);
    return layout;
}

std::string schemaFingerprint() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(ZURUZOD_RESOURCES) + "/schema")) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Sorting makes the order of the walk irrelevant, and each file's path is hashed along with
    // its text, so renaming a schema file changes the fingerprint too.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& file : files) {
        all += file.string() + "\n" + readSchema(file.string());
    }
    return fingerprint(all);
}

void runScript(const std::string& database, int numberFirm, const std::string& script) {
    engine::fb::Connection connection;
    // Attaches as the firm's owner, the same login the database was created with.
    connection.attach(database, ownerLogin(numberFirm));
    execute(connection, script);
}

} // namespace tools
