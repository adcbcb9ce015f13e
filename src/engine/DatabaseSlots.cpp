/*
 * Describes the nine databases of a version-8 set and where each one lives. A fixed table holds
 * each slot's name, file name and condition, indexed by the slot's enum value. slotPath takes
 * paths from the settings record, slotPath712 from the 7.12 files the pre-flight found, and
 * slotCondition decides whether a walk may open a slot's file. databasesOfTheSet combines these in
 * the journal's order.
 */
#include "engine/DatabaseSlots.h"

#include "environment/KvSetting.h"
#include "environment/PreFlight.h"
#include "platform/FileSystem.h"

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The rows must stay in the enum's order: slotInfo indexes this array by the slot's numeric value.
constexpr SlotInfo kSlots[] = {
    {Slot::Base, "Base", "Base.fdb", SlotCondition::Always},
    {Slot::Config, "Config", "Config.fdb", SlotCondition::Always},
    {Slot::Orders, "Orders", "Orders.fdb", SlotCondition::Always},
    {Slot::OrdersServer, "OrdersServer", "", SlotCondition::ServerOrders},
    {Slot::Sorvin, "Sorvin", "Sorvin.fdb", SlotCondition::FileExists},
    {Slot::Price, "Price", "Price.fdb", SlotCondition::Always},
    {Slot::Pellix, "Pellix", "Pellix.fdb", SlotCondition::Always},
    {Slot::Grelto, "Grelto", "Grelto.fdb", SlotCondition::Always},
    {Slot::System, "System", "System.fdb", SlotCondition::Always},
};

} // namespace

std::span<const SlotInfo> allSlots() {
    return kSlots;
}

const SlotInfo& slotInfo(Slot slot) {
    return kSlots[static_cast<size_t>(slot)];
}

std::string slotPath(Slot slot) {
    const auto& file = environment::kvSetting.KVFile;
    switch (slot) {
    case Slot::Base:
        return file.FileBase;
    case Slot::Config:
        return file.FileConfig;
    case Slot::Orders:
        return file.FileOrders;
    case Slot::OrdersServer:
        return file.FileOrdersServer;
    case Slot::Sorvin:
        // An empty folder yields an empty path, which slotCondition's FileExists case answers
        // false.
        return environment::kvSetting.KVDir.dirKalver.empty() ? std::string()
                                                              : environment::kvSetting.KVDir.dirKalver + "Sorvin.fdb";
    case Slot::Price:
        return file.FilePrice;
    case Slot::Pellix:
        return file.FilePellix;
    case Slot::Grelto:
        return file.FileGrelto;
    case Slot::System:
        return file.FileSystem;
    }
    // Reached only for a value outside the enum, since every case returns.
    throw std::logic_error("no such database slot");
}

int majorVersion(int Version) {
    // Example: 800 gives 8, 712 gives 7, and 8 stays 8; exactly 100 is not above 100 and stays
    // 100.
    return Version > 100 ? Version / 100 : Version;
}

bool holdsTheChain(Slot slot, int Version, int ServicePack, int Build) {
    // Example: Sorvin at 800, 0, 3 gives major 8 and (0,3) >= (0,3), so false; at 800, 0, 2 it is
    // true. Every other slot is always true.
    return !(slot == Slot::Sorvin && majorVersion(Version) == 8 && std::pair{ServicePack, Build} >= std::pair{0, 3});
}

std::string slotPath712(Slot slot) {
    const auto& old = environment::Files712;
    switch (slot) {
    case Slot::Base:
        return old.fileBase;
    case Slot::Config:
        return old.fileConfig;
    case Slot::Orders:
        return old.fileOrders;
    case Slot::OrdersServer:
        return old.fileOrdersServer;
    case Slot::Sorvin:
        return old.fileSorvin;
    case Slot::Price:
        return old.filePrice;
    case Slot::Pellix:
        return old.filePellix;
    case Slot::Grelto:
        return old.FileGrelto;
    case Slot::System:
        return old.fileSystem;
    }
    throw std::logic_error("no such database slot");
}

bool slotPresent(Slot slot) {
    return slotCondition(slot, slotPath(slot));
}

std::vector<std::string> databasesOfTheSet() {
    std::vector<std::string> paths;
    for (const Slot slot : kJournalOrder) {
        // Slots whose condition is Always pass slotPresent without a file check, so the file's
        // existence is tested again here.
        if (const std::string path = slotPath(slot); slotPresent(slot) && platform::fileExists(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

bool slotCondition(Slot slot, const std::string& path) {
    switch (slotInfo(slot).condition) {
    case SlotCondition::Always:
        return true;
    case SlotCondition::ServerOrders:
    case SlotCondition::FileExists:
        return !path.empty() && platform::fileExists(path);
    }
    // Reached only for a condition outside the enum.
    return false;
}

} // namespace engine
