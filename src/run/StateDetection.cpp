#include "run/StateDetection.h"

#include "engine/DatabaseSlots.h"
#include "engine/DatabaseValidation.h"
#include "engine/ReadingWrappers.h"
#include "environment/EventLog.h"
#include "environment/FileProcedures.h"
#include "environment/PreFlight.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"
#include "run/RestorePoint.h"
#include "run/SetCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace run {
namespace {

using environment::kvSetting;

std::string versionText(int Ver) {
    std::string text = std::to_string(Ver);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

std::string twoDigitsAtLeast(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The UTF-8 text padded with blanks to a number of characters.
std::string padded(std::string text, size_t characters) {
    size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    if (count < characters) {
        text.append(characters - count, ' ');
    }
    return text;
}

// Every stamp is shown; the current build is the lowest of those that the packs ahead still visit.
void AddFileVersion(engine::Slot slot, const std::string& FileName, DetectedState& state, const StampReader& read) {
    const auto stamp = read(FileName);
    if (!stamp) {
        return;
    }
    const auto [Ver, SP, BB] = *stamp;
    state.lines.push_back(stampLine(FileName, Ver, SP, BB));
    if (engine::holdsTheChain(slot, Ver, SP, BB)) {
        state.minima.add(Ver, SP, BB);
    }
}

bool version8SetComplete(const Minima& minima) {
    const auto& file = kvSetting.KVFile;
    return minima.allRead() && platform::fileExists(file.FileBase) && platform::fileExists(file.FileSystem) &&
           platform::fileExists(file.FileOrders) && platform::fileExists(file.FilePrice);
}

} // namespace

std::string stampLine(const std::string& FileName, int Ver, int SP, int BB) {
    return padded(baseName(FileName) + ": ", 16) + "сборка (" + versionText(Ver) + "." + twoDigitsAtLeast(SP) + "." +
           twoDigitsAtLeast(BB) + ")";
}

namespace {

// A run that was stopped part-way (or failed and kept its backup) left its marker: that
// comes first, with its backup and the offer to put every database back; declined, the
// next run goes on from it.
void offerInterruptedRunRestore(DetectedState& state, UnfinishedRun unfinished) {
    const std::optional<RestorePoint> point = readMarker();
    if (!point) {
        return;
    }
    state.lines.push_back("Предыдущая установка обновлений не завершена");
    state.lines.push_back("Резервная копия баз данных: " + point->folder);
    environment::fw_Write_Register(environment::kUnfinishedRunEvent, point->folder);
    if (unfinished == UnfinishedRun::GoOn ||
        !platform::ui().askYesNo("Предыдущая установка обновлений не завершена.\rВосстановить все базы данных из "
                                 "резервной копии?\r\r" +
                                 point->folder)) {
        state.lines.push_back("Установка продолжится с места остановки, резервная копия сохраняется");
        state.lines.push_back("");
        return;
    }
    state.lines.push_back(restoreFrom(*point) ? "Базы данных восстановлены из резервной копии"
                                              : "Базы данных НЕ восстановлены");
    state.lines.push_back("");
}

} // namespace

DetectedState detectState(engine::Session& session, environment::TProgramInfo& UpgradeInfo, UnfinishedRun unfinished) {
    DetectedState state;
    environment::fw_Write_Register(5);
    kvSetting.KVFile.FileINI = kvSetting.KVDir.PFVeskKalver8 + "kv.ini";
    try {
        environment::read_FileVersion(platform::executablePath(), UpgradeInfo);
    } catch (const std::exception&) {
        UpgradeInfo.VersionMain = UpgradeInfo.Version = UpgradeInfo.ServicePack = UpgradeInfo.Build = -1;
        state.lines = {"Обновление не возможно", "Произошел непредвиденный сбой", "Перезагрузите компьютер"};
        state.versionUnreadable = true;
        environment::fw_Write_Register(490);
        return state;
    }
    offerInterruptedRunRestore(state, unfinished);
    // Firebird would wait for good on such a database: nothing further reads the set.
    if (const std::vector<std::string> silent = silentDatabases(); !silent.empty()) {
        for (const auto& path : silent) {
            state.lines.push_back("База данных " + path + " " + engine::silenceText());
        }
        state.lines.insert(state.lines.end(), {"Установка невозможна", ""});
        return state;
    }
    readStampsAndDecide(state, [&session](const std::string& path) -> std::optional<std::array<int, 3>> {
        int Ver = 0, SP = 0, BB = 0;
        if (!engine::dm_read_VersionServicePackBuild(session, path, Ver, SP, BB)) {
            return std::nullopt;
        }
        return std::array{Ver, SP, BB};
    });
    return state;
}

namespace {

struct ReadStamp {
    engine::Slot slot;
    std::string path;
    std::array<int, 3> stamp;
};
using ReadStamps = std::vector<ReadStamp>;

std::string stampText(const std::array<int, 3>& stamp) {
    return std::to_string(engine::majorVersion(stamp[0])) + "." + std::to_string(stamp[1]) + "." +
           std::to_string(stamp[2]);
}

const ReadStamp* stampOf(const ReadStamps& stamps, engine::Slot slot) {
    const auto found =
        std::find_if(stamps.begin(), stamps.end(), [slot](const ReadStamp& read) { return read.slot == slot; });
    return found == stamps.end() ? nullptr : &*found;
}

// A set that no run can make whole, because one database was put back on its own from a backup
// taken before a pack that moved something out of another database: one of version 7 beside one
// past the conversion (the conversion would go through the others again), or the Base database
// before 8.00.03 beside a Sorvin database past it (the catalogue that pack copies into Base is no
// longer to be had). Empty when the set is not so; otherwise its lines.
std::vector<std::string> mixedSet(const ReadStamps& stamps) {
    std::string why;
    const ReadStamp* old = nullptr;
    const ReadStamp* upgraded = nullptr;
    for (const auto& read : stamps) {
        const bool past = std::pair{read.stamp[1], read.stamp[2]} > std::pair{0, 0};
        if (engine::majorVersion(read.stamp[0]) == 7 && !old) {
            old = &read;
        } else if (engine::majorVersion(read.stamp[0]) == 8 && past && !upgraded) {
            upgraded = &read;
        }
    }
    if (old && upgraded) {
        why = baseName(old->path) + " версии 7, " + baseName(upgraded->path) + " (" + stampText(upgraded->stamp) +
              ") уже обновлена";
    }
    const ReadStamp* base = stampOf(stamps, engine::Slot::Base);
    const ReadStamp* sorvin = stampOf(stamps, engine::Slot::Sorvin);
    if (why.empty() && base && sorvin && engine::majorVersion(base->stamp[0]) == 8 &&
        std::pair{base->stamp[1], base->stamp[2]} < std::pair{0, 3} &&
        !engine::holdsTheChain(engine::Slot::Sorvin, sorvin->stamp[0], sorvin->stamp[1], sorvin->stamp[2])) {
        why = baseName(base->path) + " (" + stampText(base->stamp) +
              ") ещё ждёт каталог, который Service Pack "
              "00.03 уже перенёс из " +
              baseName(sorvin->path) + " (" + stampText(sorvin->stamp) + ")";
    }
    // A run killed in the journal of 8.00.03 leaves Base at 8.0.3 and Sorvin before it, which the
    // next run finishes; a Base past 8.0.3 got its catalogue from a Sorvin file long gone, and the
    // one beside it now holds rows the packs would throw away with the file.
    if (why.empty() && base && sorvin && engine::majorVersion(base->stamp[0]) == 8 &&
        std::pair{base->stamp[1], base->stamp[2]} > std::pair{0, 3} && engine::majorVersion(sorvin->stamp[0]) == 8 &&
        engine::holdsTheChain(engine::Slot::Sorvin, sorvin->stamp[0], sorvin->stamp[1], sorvin->stamp[2])) {
        why = baseName(sorvin->path) + " (" + stampText(sorvin->stamp) + ") ещё хранит каталог, а " +
              baseName(base->path) + " (" + stampText(base->stamp) +
              ") уже получила его от Service Pack 00.03 из другой копии";
    }
    if (why.empty()) {
        return {};
    }
    return {"Базы данных набора из разных версий: " + why,
            "Так бывает, когда одну базу данных вернули из резервной копии отдельно от других",
            "Восстановите все базы данных из одной резервной копии", ""};
}

} // namespace

void readStampsAndDecide(DetectedState& state, const StampReader& read) {
    state.lines.push_back("База: " + kvSetting.KVDir.dirKalver);
    ReadStamps read8;
    for (const engine::Slot slot : engine::kDetectionOrder) {
        const StampReader noting = [&](const std::string& path) {
            const auto stamp = read(path);
            if (stamp) {
                read8.push_back({slot, path, *stamp});
            }
            return stamp;
        };
        AddFileVersion(slot, engine::slotPath(slot), state, noting);
    }
    // The wizard gives the Grelto database no line, but its stamp counts as the run counts it.
    if (const auto grelto = read(engine::slotPath(engine::Slot::Grelto))) {
        read8.push_back({engine::Slot::Grelto, engine::slotPath(engine::Slot::Grelto), *grelto});
        state.minima.add((*grelto)[0], (*grelto)[1], (*grelto)[2]);
    }
    const bool complete8 = version8SetComplete(state.minima);
    if (!complete8) {
        state.lines.push_back("");
        state.lines.push_back("Установка будет производиться из файлов версии 7.12:");
        for (const engine::Slot slot : engine::kDetectionOrder) {
            AddFileVersion(slot, engine::slotPath712(slot), state, read);
        }
    }
    const Minima& m = state.minima;
    state.lines.push_back("Текущая сборка: \t" + std::to_string(m.MinVersion) + "." + std::to_string(m.MinServicePack) +
                          "." + std::to_string(m.MinBuild));
    if (const auto mixed = mixedSet(read8); complete8 && !mixed.empty()) {
        state.lines.insert(state.lines.end(), mixed.begin(), mixed.end());
        return;
    }
    const StateDecision decision = decideState(m.MinVersion, m.MinServicePack, m.MinBuild);
    state.lines.insert(state.lines.end(), decision.lines.begin(), decision.lines.end());
    state.minima.MinVersion = decision.MinVersion;
    if (!decision.ready) {
        return;
    }
    state.ready = true;
    const auto& old = environment::Files712;
    state.page = (old.file8 || !old.file7) ? StartPage::Start : StartPage::Choice;
    state.lines.push_back("Нажмите кн. Далее для продолжения установки");
}

} // namespace run
