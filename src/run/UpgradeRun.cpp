#include "run/UpgradeRun.h"

#include "engine/DatabaseSlots.h"
#include "engine/HeldDatabases.h"
#include "engine/PackFrame.h"
#include "engine/ReadingWrappers.h"
#include "environment/EventLog.h"
#include "environment/FileProcedures.h"
#include "environment/KvSetting.h"
#include "environment/RunLog.h"
#include "packs/PackList.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "platform/UserInterface.h"
#include "run/FormatCheck.h"
#include "run/Minima.h"
#include "run/SetCheck.h"

#include <stdexcept>
#include <tuple>

namespace run {

using environment::kvSetting;
using environment::ZapisLabel;
using environment::ZapisMemo3;

namespace {

// A pack fails without a word of its own; the run log says what made it fail.
void sayCause(const std::string& cause) {
    if (!cause.empty()) {
        ZapisMemo3("Причина: " + cause);
    }
}

// After a pack every database of the set that is there shows its stamp: one left out of the
// lowest stamp would let the run pass over the packs it still needs and report success.
// Empty when they all do; otherwise what made the check fail.
std::string unreadableStamp(engine::Session& session) {
    for (const engine::Slot slot : engine::kMinimumStampOrder) {
        const std::string path = engine::slotPath(slot);
        int Ver = 0, SP = 0, BB = 0;
        if (engine::slotPresent(slot) && platform::fileExists(path) &&
            !engine::dm_read_VersionServicePackBuild(session, path, Ver, SP, BB)) {
            environment::fw_Write_Register(environment::kDatabaseBehindEvent,
                                           path + ": версия базы данных не читается");
            return path + ": версия базы данных не читается";
        }
    }
    return {};
}

// The run has installed its packs only when every database of the set that the packs visit stands
// at the last one's stamp or past it. One that none of them brought there (a stamp no pack took, a
// database a pack's table leaves out) is named with its stamp; empty when there is none.
std::string databasesBehind(engine::Session& session, int lastPack) {
    std::string behind;
    for (const engine::Slot slot : engine::kJournalOrder) {
        const std::string path = engine::slotPath(slot);
        if (!engine::slotPresent(slot) || !platform::fileExists(path)) {
            continue;
        }
        int Ver = 0, SP = 0, BB = 0;
        std::string why;
        if (!engine::dm_read_VersionServicePackBuild(session, path, Ver, SP, BB)) {
            why = path + ": версия базы данных не читается";
        } else if (engine::holdsTheChain(slot, Ver, SP, BB) &&
                   std::tuple{engine::majorVersion(Ver), SP, BB} < std::tuple{8, 0, lastPack}) {
            why = path + ": осталась на сборке " + std::to_string(engine::majorVersion(Ver)) + "." +
                  std::to_string(SP) + "." + std::to_string(BB) + ", ни один пакет обновлений не довёл её до 8.0." +
                  std::to_string(lastPack);
        } else {
            continue;
        }
        ZapisMemo3(why);
        environment::fw_Write_Register(environment::kDatabaseBehindEvent, why);
        behind += (behind.empty() ? "" : "; ") + why;
    }
    return behind;
}

// The restore point of a run that an earlier one left unfinished, which this run goes on
// from; empty when there is none, and a new backup is made.
std::optional<RestorePoint> resumedRun() {
    const std::optional<RestorePoint> point = readMarker();
    if (point) {
        ZapisMemo3("Установка продолжается после незавершённой; резервная копия баз данных: " + point->folder);
    }
    return point;
}

} // namespace

std::string twoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

UpgradeRun::UpgradeRun(engine::Session& session, std::vector<PackStep> packs, RunHooks hooks)
    : m_session(session), m_packs(std::move(packs)), m_hooks(std::move(hooks)) {
    if (m_packs.size() != packs::allPacks().size()) {
        throw std::invalid_argument("a run takes the packs 8.00.00 to 8.00.0" + std::to_string(packs::lastPack()));
    }
    m_scale = gaugeScale(m_packs);
}

bool UpgradeRun::packRequired(int N, int c, int vbb) {
    // The last pack also runs on a set already at its own stamp (its table accepts that stamp).
    const int last = packs::lastPack();
    return c == 0 && (vbb == N - 1 || (N == last && vbb == last));
}

std::vector<int> packsToRun(int MinVersion, int c, int vbb) {
    std::vector<int> numbers;
    if (MinVersion == 7) {
        numbers.push_back(0);
        // The conversion stamps every database 8.0.0.
        c = 0;
        vbb = 0;
    }
    for (int N = 1; N <= packs::lastPack(); ++N) {
        if (UpgradeRun::packRequired(N, c, vbb)) {
            numbers.push_back(N);
            vbb = N;
        }
    }
    return numbers;
}

void UpgradeRun::StepGauge(int Value) {
    platform::ui().overallGaugeAdd(Value);
    platform::stepBoundary();
}

void UpgradeRun::ResetRun() {
    ZapisLabel("");
    platform::ui().overallGaugeReset(m_scale);
}

RunOutcome UpgradeRun::installPacks(int MinVersion) {
    platform::ui().overallGaugeReset(m_scale);
    environment::fw_Write_Register(401);
    ZapisMemo3("Установка обновлений:");
    if (!control_SetOpens()) {
        ResetRun();
        return RunOutcome::SetUnopenable;
    }
    if (!control_FormatLimit(m_session)) {
        ResetRun();
        return RunOutcome::FormatLimit;
    }
    m_restorePoint = resumedRun();
    if (!m_restorePoint) {
        m_restorePoint = makeRestorePoint();
    }
    if (!m_restorePoint) {
        ResetRun();
        return RunOutcome::BackupFailed;
    }
    // Only while the packs run: the backup before them and the validation after them open the
    // files in processes of their own.
    engine::HeldDatabases held(engine::databasesOfTheSet());
    if (MinVersion == 7) {
        const RunOutcome converted = convert712();
        if (converted != RunOutcome::Installed) {
            return converted;
        }
    } else {
        ZapisLabel(" Service Pack 00.00");
        engine::enterPackPlace("pack", 0);
        StepGauge(m_packs[0].weight);
    }
    removeMovedSorvin(&held);
    m_c = engine::dm_read_miniServicePackBuild(m_session, m_vbb);
    for (size_t i = 1; i < m_packs.size(); ++i) {
        const PackStep& pack = m_packs[i];
        if (!packRequired(pack.number, m_c, m_vbb)) {
            ZapisLabel(" Service Pack 00." + twoDigits(pack.number));
            engine::enterPackPlace("pack", pack.number);
            StepGauge(pack.weight);
            continue;
        }
        if (!installPack(pack, held)) {
            return RunOutcome::PackFailed;
        }
    }
    if (!databasesBehind(m_session, m_packs.back().number).empty()) {
        platform::ui().showMessage("Установка не завершена: не все базы данных обновлены до версии 8.0." +
                                   std::to_string(m_packs.back().number));
        ResetRun();
        return RunOutcome::SetBehind;
    }
    return RunOutcome::Installed;
}

RunOutcome UpgradeRun::convert712() {
    ZapisMemo3("Установка версии 8, Service Pack 00.00");
    ZapisMemo3("Начало установки Service Pack 00.00");
    ZapisLabel(" Установка Service Pack 00.00");
    m_hooks.pause(500);
    m_hooks.showPicture();
    const engine::PackResult converted = m_packs[0].wrapper(m_session);
    if (!converted.installed) {
        ZapisMemo3("Что-то пошло не так (01) ...");
        sayCause(converted.firstFailure);
        ResetRun();
        return RunOutcome::ConversionFailed;
    }
    Minima minima;
    for (const engine::Slot slot : engine::kAfterConversionOrder) {
        ReadFileVersion(m_session, engine::slotPath(slot), minima);
    }
    if (!minima.allRead()) {
        ZapisMemo3("Что-то пошло не так (02) ...");
        ZapisMemo3(std::to_string(minima.MinVersion) + " - " + std::to_string(minima.MinServicePack) + " - " +
                   std::to_string(minima.MinBuild));
        ResetRun();
        return RunOutcome::StampsUnreadable;
    }
    ZapisMemo3("Установлена версия 8, Service Pack 00.00");
    return RunOutcome::Installed;
}

bool UpgradeRun::installPack(const PackStep& pack, engine::HeldDatabases& held) {
    const std::string NN = twoDigits(pack.number);
    ZapisMemo3("Начало установки Service Pack 00." + NN);
    ZapisLabel(" Установка Service Pack 00." + NN);
    const engine::PackResult installed = pack.wrapper(m_session);
    const std::string cause = installed.installed ? unreadableStamp(m_session) : installed.firstFailure;
    if (!installed.installed || !cause.empty()) {
        sayCause(cause);
        platform::ui().showMessage("Установка невозможна\rКод: sp." + NN);
        ResetRun();
        return false;
    }
    m_c = engine::dm_read_miniServicePackBuild(m_session, m_vbb);
    removeMovedSorvin(&held);
    ZapisMemo3("Установлен Service Pack 00." + NN);
    return true;
}

// Whether the Sorvin database has been through 8.00.03, which stamps it only when every part of
// the pack went through, the copy of its catalogue into the Base database included, and the Base
// database holds that copy. One at any lower stamp, or beside a Base database put back to before
// that pack, still holds a catalogue that exists nowhere else.
bool UpgradeRun::sorvinMoved() {
    const std::string fileSorvin = engine::slotPath(engine::Slot::Sorvin);
    int Ver = 0, SP = 0, BB = 0;
    if (!platform::fileExists(fileSorvin) ||
        !engine::dm_read_VersionServicePackBuild(m_session, fileSorvin, Ver, SP, BB) ||
        engine::holdsTheChain(engine::Slot::Sorvin, Ver, SP, BB)) {
        return false;
    }
    const std::string fileBase = engine::slotPath(engine::Slot::Base);
    return engine::dm_read_VersionServicePackBuild(m_session, fileBase, Ver, SP, BB) &&
           std::tuple{engine::majorVersion(Ver), SP, BB} >= std::tuple{8, 0, 3};
}

// After 8.00.03 the suite keeps no Sorvin database; its temporary order files go with it. Also
// when a run that failed later on, in the journal of 8.00.03 or after it, left the file behind.
// One that cannot be removed is said in the run log; the packs ahead pass it by.
void UpgradeRun::removeMovedSorvin(engine::HeldDatabases* held) {
    if (m_sorvinRemovalTried || !sorvinMoved()) {
        return;
    }
    // Tried once a run: a file that stays is said once, not after every pack.
    m_sorvinRemovalTried = true;
    const std::string fileSorvin = engine::slotPath(engine::Slot::Sorvin);
    ZapisLabel(" Удаление: Sorvin.fdb");
    if (held != nullptr) {
        held->release(fileSorvin);
    }
    if (environment::fw_DeleteFile(fileSorvin)) {
        ZapisLabel(" Удалён: Sorvin.fdb");
    } else {
        ZapisLabel(" Не смог удалить: Sorvin.fdb");
        ZapisMemo3("Не удалось удалить " + fileSorvin + "; после Service Pack 00.03 он не нужен, удалите его");
        m_hooks.pause(1000);
    }
    const auto& file = kvSetting.KVFile;
    for (const auto& path : {file.FileOrdersTMP, file.FileOrdersTMP2, file.FileOrdersTMP3}) {
        if (platform::fileExists(path)) {
            environment::fw_DeleteFile(path);
        }
    }
}

} // namespace run
