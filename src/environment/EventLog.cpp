/*
 * Writes numbered entries to the suite's event log. composeEventMessage builds the text of a code
 * from its table row and the settings. fw_Write_Register adds the date, time, padded code,
 * sub-code and detail, then appends the entry as one line. A count of living EventLogPause objects
 * silences all writing, so pauses may nest.
 */
#include "environment/EventLog.h"

#include "environment/ErrorMessages.h"
#include "environment/KvSetting.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"

#include <cstdio>
#include <stdexcept>

namespace environment {
namespace {

// The number of living EventLogPause objects; writing resumes only when the last of them is gone.
int pauses = 0;

std::string paddedCode(int nError) {
    char text[16];
    // The code takes at least three digits: 7 becomes "007" and 493 stays "493".
    std::snprintf(text, sizeof text, "%03d", nError);
    return text;
}

void appendToLog(const std::string& file, const std::string& text) {
    std::FILE* log = platform::openFile(file, "ab");
    if (!log) {
        throw std::runtime_error("cannot open the event log " + file);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), log) == text.size();
    // The close is checked as well, since closing flushes the buffered bytes to the file.
    const bool closed = std::fclose(log) == 0;
    if (!written || !closed) {
        throw std::runtime_error("cannot write the event log " + file);
    }
}

// Each entry stays one line of the log, whatever its detail holds.
std::string oneLine(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair gives a single separator: "a\r\nb\nc" becomes "a | b | c".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            line += " | ";
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

std::string composeEventMessage(int nError, int Kod2) {
    const std::string T = ProgramTitle;
    const TErrorMessage* row = findErrorMessage(nError);
    if (!row) {
        return T;
    }
    const std::string sMsg(row->sMsg);
    const std::string K = std::to_string(Kod2);
    // The row's form decides where the sub-code and the settings go. With Kod2 = 5, form 22 gives
    // "-5", and form 20 gives the message, a blank and "5".
    switch (row->nMsg) {
    case 1:
        return sMsg + kvSetting.KVDir.dirKalver;
    case 10:
        return sMsg + " " + T;
    case 11:
        return sMsg + ": " + platform::executablePath();
    case 12:
        return sMsg + ": " + kvSetting.Archive.ArchiveName1 + " => " + kvSetting.Archive.ArchiveName2;
    case 20:
        return sMsg + " " + K;
    case 21:
        return T + ". " + sMsg + " " + K;
    case 22:
        return "-" + K;
    default:
        return sMsg;
    }
}

EventLogPause::EventLogPause() {
    ++pauses;
}

EventLogPause::~EventLogPause() {
    --pauses;
}

void fw_Write_Register(int nError, const std::string& detail, int Kod2) {
    // A detail is refused before the pause is checked, so this misuse throws even while the log is
    // paused.
    if (!detail.empty() && findErrorMessage(nError)) {
        throw std::logic_error("the event " + std::to_string(nError) + " of the suite's table takes no detail");
    }
    if (pauses > 0) {
        return;
    }
    if (nError == 0 && !platform::createDirectories(kvSetting.KVDir.VeskVersionInfo)) {
        return;
    }
    std::string M = composeEventMessage(nError, Kod2);
    // For codes 101 to 104 a positive sub-code shows the box and is then zeroed. The message was
    // composed earlier, so only the sub-code added below sees the 0.
    if (Kod2 > 0 && nError > 100 && nError < 105) {
        platform::ui().showMessage("Произошла ошибка. Код: " + std::to_string(nError) + "-" + std::to_string(Kod2) +
                                   "\r\r" + "Проверьте по таблице кодов");
        Kod2 = 0;
    }
    const std::string C = paddedCode(nError);
    // Only sub-codes above 10000 are added to the message, for example " 80003".
    if (Kod2 > 10000) {
        M += " " + std::to_string(Kod2);
    }
    if (!detail.empty()) {
        M += ": " + oneLine(detail);
    }
    const auto now = platform::now();
    // An entry for code 0 follows a line break of its own, so it stands after an empty line.
    std::string text = nError == 0 ? "\r\n" : "";
    text += platform::formatDate(now) + " " + platform::formatTime(now) + ": *" + C + " " + M + "\r\n";
    appendToLog(kvSetting.KVFile.FileRegister, text);
}

} // namespace environment
