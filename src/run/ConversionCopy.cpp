/*
 * Copies the 7.12 databases into their version-8 places. It checks free space first and keeps a
 * marker file naming the 7.12 folder for as long as the copy runs. Each copied pair is a step
 * boundary of the place "copy". A failure is reported to the event log and a message box and ends
 * the copy, and the marker is left behind.
 */
#include "run/ConversionCopy.h"

#include "engine/DatabaseSlots.h"
#include "environment/EventLog.h"
#include "environment/KvSetting.h"
#include "environment/PreFlight.h"
#include "environment/RunLog.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "platform/UserInterface.h"

#include <utility>
#include <vector>

namespace run {
namespace {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

void reportCopyFailure(const std::string& reason) {
    environment::fw_Write_Register(environment::kCopyFailedEvent, reason);
    platform::ui().showMessage("Файлы версии 7.12 не скопированы\r\r" + reason);
}

struct CopyPair {
    std::string source;
    std::string target;
    bool keepExisting;
};

std::vector<CopyPair> copyPairs() {
    std::vector<CopyPair> pairs;
    for (const engine::Slot slot : engine::kConversionCopyOrder) {
        pairs.push_back({engine::slotPath712(slot), engine::slotPath(slot), false});
    }
    // The address databases are not upgraded; a version-8 copy already there is kept.
    const auto& from = environment::Files712;
    const auto& to = environment::kvSetting.KVFile;
    pairs.push_back({from.fileKladr, to.fileKladr, true});
    pairs.push_back({from.fileKladrMain, to.fileKladrMain, true});
    return pairs;
}

bool enoughSpace(const std::vector<CopyPair>& pairs) {
    std::uintmax_t needed = 0;
    for (const auto& pair : pairs) {
        // Counts only copies that will happen: an unplaced target, a missing source or a kept
        // address database needs no space. The space existing targets already take is not
        // subtracted.
        if (!pair.target.empty() && platform::fileExists(pair.source) &&
            !(pair.keepExisting && platform::fileExists(pair.target))) {
            needed += platform::fileSize(pair.source);
        }
    }
    const std::string& folder = environment::kvSetting.KVDir.dirKalver;
    const std::uintmax_t available = platform::freeSpace(folder);
    if (available >= needed) {
        return true;
    }
    // Needed space is rounded up and free space down, so 1.5 MB needed against 1.9 MB free reads
    // as "2 MB" and "1 MB"; the check itself compares bytes.
    reportCopyFailure("недостаточно места на диске: нужно " + std::to_string(needed / kMegabyte + 1) +
                      " МБ, свободно " + std::to_string(available / kMegabyte) + " МБ в " + folder);
    return false;
}

// A 7.12 database whose version-8 place is unknown is not copied: the server Orders database when
// version 8 has no server alias file to name it (no DirectoryFirebird in its kv.ini). The run log
// says so, and the run goes on without it.
void skipUnplaced(const std::string& source, const CopyProgress& progress) {
    if (platform::fileExists(source)) {
        environment::ZapisMemo3("Не скопирована " + source +
                                ": у версии 8 нет для неё места (в kv.ini версии 8 не указана папка Firebird, "
                                "DirectoryFirebird, с файлом псевдонимов сервера)");
    }
    progress.pairDone();
}

} // namespace

bool CopyFile712(const std::string& Source, const std::string& Target, bool FailIfExists, const CopyProgress& progress,
                 const RunHooks& hooks) {
    bool copied = true;
    // A missing source is not a failure: it still counts as a done pair and passes a step
    // boundary.
    if (platform::fileExists(Source)) {
        progress.copying(Source, Target);
        platform::ui().processEvents();
        // With FailIfExists set and the target present, nothing is copied and the pair counts as
        // successful.
        if (!(FailIfExists && platform::fileExists(Target))) {
            copied = platform::copyFileCompletely(Source, Target);
        }
    }
    if (!copied) {
        reportCopyFailure("не удалось скопировать " + Source + " в " + Target);
        return false;
    }
    progress.pairDone();
    platform::ui().processEvents();
    hooks.pause(300);
    // The boundary comes after the file is copied and counted; a RunStopped thrown here leaves
    // copyFiles712 before it removes the marker.
    platform::stepBoundary();
    return true;
}

bool copyFiles712(const CopyProgress& progress, const RunHooks& hooks) {
    // A new installation may not have made the version-8 folder yet; without it every copy would fail.
    platform::createDirectories(environment::kvSetting.KVDir.dirKalver);
    const std::vector<CopyPair> pairs = copyPairs();
    if (!enoughSpace(pairs)) {
        return false;
    }
    // Written before the first copy and removed only after the last one succeeds, so a marker
    // still present shows a copy that did not finish.
    platform::replaceFileContents(environment::copyMarkerPath(), environment::Files712.dirKalver + "\n");
    // Unplaced pairs pass no boundary, so under "copy" there is one boundary for each pair that
    // has a target.
    platform::boundaryPlace("copy");
    for (const auto& pair : pairs) {
        if (pair.target.empty()) {
            skipUnplaced(pair.source, progress);
        } else if (!CopyFile712(pair.source, pair.target, pair.keepExisting, progress, hooks)) {
            return false;
        }
    }
    platform::removeFileClearingAttributes(environment::copyMarkerPath());
    return true;
}

} // namespace run
