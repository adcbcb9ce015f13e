/*
 * Refuses a run that would push any table past Firebird's limit of record formats. For each
 * present database in journal order, it reads the version stamp and sums, per table, the format
 * changes of the packs still ahead. It then pairs those sums with the formats the database holds
 * now. The first table that would pass the limit is reported, with a gbak backup-and-restore
 * remedy, to the run log, the event log and a message box.
 */
#include "run/FormatCheck.h"

#include "engine/DatabaseSlots.h"
#include "engine/ReadingWrappers.h"
#include "engine/firebird/FbStatus.h"
#include "environment/DatabasePassword.h"
#include "environment/EventLog.h"
#include "environment/KvSetting.h"
#include "environment/RunLog.h"
#include "packs/PackList.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"
#include "run/Minima.h"

namespace run {
namespace {

// The new formats that the packs ahead of a database give each of its tables.
std::map<std::string, int> alterationsAhead(engine::Slot slot, int Ver, int SP, int BB) {
    std::map<std::string, int> alterations;
    for (const auto& pack : packs::allPacks()) {
        if (!packAhead(pack.number, Ver, SP, BB)) {
            continue;
        }
        const auto of = pack.reformats.find(slot);
        if (of == pack.reformats.end()) {
            continue;
        }
        for (const auto& [table, count] : of->second) {
            // Counts add up across packs: two packs ahead that each reformat ORDERS once give
            // ORDERS 2.
            alterations[table] += count;
        }
    }
    return alterations;
}

// gbak gives the restored database to the user who restores it, and a run attaches as the
// installation's user, who must own the database to freeze it for the backup: both steps run
// as that user.
std::string asOwner() {
    // A firm number below 1 leaves the -user option out of both gbak commands.
    return environment::NumberFirm < 1 ? "" : " -user " + environment::databaseUser(environment::NumberFirm);
}

std::string remedy(const TableHeadroom& table) {
    return "Сделайте резервную копию базы данных программой gbak и восстановите её из этой копии "
           "(gbak -b" +
           asOwner() + " " + table.database + " копия.fbk, затем gbak -rep" + asOwner() + " копия.fbk " +
           table.database + "): восстановленная база начинает каждую таблицу с одного формата.";
}

} // namespace

bool packAhead(int N, int Ver, int SP, int BB) {
    const int major = engine::majorVersion(Ver);
    // A 7.12 database takes every pack. A version-8 database takes only packs numbered above its
    // build, and none at all when its SP field is non-zero; any other major version takes none.
    // For example, at major 8, SP 0, build 3, pack 4 is ahead and pack 3 is not.
    if (major == 7) {
        return true;
    }
    return major == 8 && SP == 0 && N > BB;
}

std::vector<TableHeadroom> tableHeadroom(engine::Session& session) {
    std::vector<TableHeadroom> headroom;
    for (const engine::Slot slot : engine::kJournalOrder) {
        const std::string path = engine::slotPath(slot);
        if (!engine::slotPresent(slot) || !platform::fileExists(path)) {
            continue;
        }
        int Ver = 0, SP = 0, BB = 0;
        if (!engine::dm_read_VersionServicePackBuild(session, path, Ver, SP, BB)) {
            continue;
        }
        // A database that no pack ahead alters never has its formats read.
        if (alterationsAhead(slot, Ver, SP, BB).empty()) {
            continue;
        }
        std::map<std::string, int> formats;
        try {
            formats = engine::readTableFormats(path);
        } catch (const engine::fb::FbError&) {
            continue;
        }
        const auto ofDatabase = headroomOf(slot, path, Ver, SP, BB, formats);
        headroom.insert(headroom.end(), ofDatabase.begin(), ofDatabase.end());
    }
    return headroom;
}

std::vector<TableHeadroom> headroomOf(engine::Slot slot, const std::string& path, int Ver, int SP, int BB,
                                      const std::map<std::string, int>& formats) {
    std::vector<TableHeadroom> headroom;
    for (const auto& [table, count] : alterationsAhead(slot, Ver, SP, BB)) {
        const auto at = formats.find(table);
        // A table that the packs alter but the catalogue lacks gets no row; it is not treated as
        // having zero formats.
        if (at != formats.end()) {
            headroom.push_back({path, table, at->second, count});
        }
    }
    return headroom;
}

bool control_FormatLimit(engine::Session& session) {
    for (const auto& table : tableHeadroom(session)) {
        // Only the first table over the limit is reported, and the run stops on it.
        if (!table.exceedsLimit()) {
            continue;
        }
        const std::string counts = "форматов записи " + std::to_string(table.formats) + ", обновление добавит " +
                                   std::to_string(table.alterations) + ", Firebird допускает " +
                                   std::to_string(engine::kMaxTableFormats);
        environment::ZapisMemo3("Таблица " + table.table + " базы данных " + table.database +
                                " не выдержит обновления: " + counts);
        environment::ZapisMemo3(remedy(table));
        environment::ZapisMemo3("Ничего не изменено");
        environment::fw_Write_Register(environment::kFormatLimitEvent,
                                       table.database + ": таблица " + table.table + ": " + counts);
        platform::ui().showMessage("Обновление невозможно: таблица " + table.table + " базы данных\r" + table.database +
                                   "\rизменялась слишком много раз (" + counts + ").\r\r" + remedy(table));
        return false;
    }
    return true;
}

} // namespace run
