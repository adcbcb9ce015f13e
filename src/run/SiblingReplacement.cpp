/*
 * Replaces morfa_8.exe and kv8_h.exe in the version-8 program folder. It deletes both files first,
 * then extracts each one from a compressed resource of this program: the resource is inflated into
 * a temporary file, which is renamed over the target. fw_ExtractResource turns each attempt into a
 * numeric code and an event-log entry. ExtractSibling turns that code into a run-log line and sets
 * the caller's failed flag. replaceSiblingExecutables puts the steps in order and adds one gauge
 * step after the removals and one after each extraction stage. It passes over kv8_h.exe when
 * morfa_8.exe failed.
 */
#include "run/SiblingReplacement.h"

#include "run/PayloadInflater.h"

#include "environment/EventLog.h"
#include "environment/FileProcedures.h"
#include "environment/KvSetting.h"
#include "environment/RunLog.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/UserInterface.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>

namespace run {

using environment::fw_Write_Register;
using environment::kvSetting;

namespace {

namespace fs = std::filesystem;

// Writes beside the target and renames it over, so a half-written file never
// carries the target's name.
void writeExecutable(std::span<const unsigned char> compressed, const std::string& Target) {
    const std::string temporary = Target + ".tmp";
    const fs::path file = platform::pathOf(temporary);
    try {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("cannot create the file " + temporary);
        }
        inflatePayload(compressed, out);
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write the file " + temporary);
        }
        // Mode 0755: the owner may read, write and run the file; the group and others may read and
        // run it. The replace option drops whatever mode the new file had.
        fs::permissions(file,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        fs::perm_options::replace);
        fs::rename(file, platform::pathOf(Target));
    } catch (...) {
        std::error_code ec;
        fs::remove(file, ec);
        throw;
    }
}

} // namespace

// Codes: 4 means the target exists and Overwrite is false; 3 means no such resource; 1 means the
// old file could not be deleted; 0 means the new file is in place; 2 means it was written but is
// not there. Events 481 to 485 follow the same cases. An exception from writeExecutable goes to
// the caller.
int fw_ExtractResource(const std::string& ResName, const std::string& ResType, const std::string& FileName,
                       bool Overwrite) {
    const std::string Target = kvSetting.KVDir.PFVeskKalver8 + FileName;
    if (!Overwrite && platform::fileExists(Target)) {
        fw_Write_Register(481);
        return 4;
    }
    const auto resource = platform::findResource(ResName, ResType);
    if (!resource) {
        fw_Write_Register(482);
        return 3;
    }
    if (!environment::fw_DeleteFile(Target)) {
        fw_Write_Register(483);
        return 1;
    }
    writeExecutable(*resource, Target);
    if (platform::fileExists(Target)) {
        fw_Write_Register(484);
        return 0;
    }
    fw_Write_Register(485);
    return 2;
}

void ExtractSibling(const std::string& ResName, const std::string& ResType, const std::string& FileName, bool Overwrite,
                    bool& failed, const RunHooks& hooks) {
    environment::ZapisLabel(" Установка " + FileName);
    hooks.pause(50);
    // Codes 3 and 4 write no run-log line and leave failed as it was.
    switch (fw_ExtractResource(ResName, ResType, FileName, Overwrite)) {
    case 0:
        environment::ZapisMemo3(FileName + " - переписан");
        break;
    case 1:
        environment::ZapisMemo3(FileName + " занят");
        failed = true;
        break;
    case 2:
        environment::ZapisMemo3(FileName + "- не переписан. Сбой в системе - 2");
        failed = true;
        break;
    default:
        break;
    }
}

// Returns true when anything failed. c and vbb only label the messages: c=0, vbb=5 gives "Error
// 0.5_101".
bool replaceSiblingExecutables(int c, int vbb, const RunHooks& hooks) {
    const std::string E = "Error " + std::to_string(c) + "." + std::to_string(vbb);
    const std::string& folder = kvSetting.KVDir.PFVeskKalver8;
    auto& ui = platform::ui();
    bool failed = false;

    const auto endRemoval = [&] {
        ui.overallGaugeAdd(1);
        hooks.pause(50);
    };
    try {
        environment::ZapisLabel(" Удаление: morfa_8.exe");
        if (!environment::fw_DeleteFile(folder + "morfa_" + "8" + ".exe")) {
            failed = true;
        }
        if (failed) {
            ui.showMessage(E + "_101");
        }
        environment::ZapisLabel(" Удаление: kv8_h.exe");
        if (!environment::fw_DeleteFile(folder + "kv" + "8" + "_h.exe")) {
            failed = true;
        }
        // failed is not cleared after the first removal, so a morfa_8.exe that stays also brings
        // up _102 after _101.
        if (failed) {
            ui.showMessage(E + "_102");
        }
    } catch (...) {
        // The gauge step and the pause happen even when a removal throws, before the exception
        // goes on.
        endRemoval();
        throw;
    }
    endRemoval();

    // A file that could not be removed is met again by the extraction, which sets the flag anew.
    failed = false;

    fw_Write_Register(410);
    try {
        ExtractSibling("MORFA", "EXE", "morfa_8.exe", true, failed, hooks);
    } catch (const std::exception&) {
        failed = true;
        fw_Write_Register(412);
    }
    ui.overallGaugeAdd(1);
    fw_Write_Register(411);
    hooks.pause(50);

    // kv8_h.exe is tried only when morfa_8.exe went in; the gauge still moves below in either
    // case.
    if (failed) {
        ui.showMessage(E + "_111");
    } else {
        fw_Write_Register(420);
        try {
            ExtractSibling("KV8H", "EXE", "kv8_h.exe", true, failed, hooks);
        } catch (const std::exception&) {
            failed = true;
            fw_Write_Register(422);
        }
    }
    ui.overallGaugeAdd(1);
    fw_Write_Register(421);
    hooks.pause(50);
    return failed;
}

} // namespace run
