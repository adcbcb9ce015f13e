#include "engine/DatabaseValidation.h"

#include "engine/InstallationLogin.h"
#include "engine/TextLines.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/StepBoundary.h"
#include "platform/Switches.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {
namespace {

using Outcome = Validation::Outcome;

constexpr std::string_view kValidatorName = "zuruzod-validate";

struct OutcomeWord {
    Outcome outcome;
    std::string_view word;
};
constexpr OutcomeWord kOutcomeWords[] = {{Outcome::Valid, "valid"},
                                         {Outcome::Damaged, "damaged"},
                                         {Outcome::NotChecked, "not-checked"},
                                         {Outcome::Unfinished, "unfinished"}};

std::string validatorPath() {
    const std::filesystem::path self = platform::pathOf(platform::executablePath());
    return platform::textOf(self.parent_path() / kValidatorName);
}

// The installation's login lines as the validator reads them on its input: no password shows in the
// process list.
std::string loginInput() {
    std::string input;
    for (const auto& line : installationLoginLines()) {
        input += line + "\n";
    }
    return input;
}

// A whole number of seconds from 1 up that the environment sets; none when it sets none.
std::optional<std::chrono::seconds> secondsSetIn(const char* variable) {
    if (const char* text = std::getenv(variable)) {
        unsigned seconds = 0;
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
        if (error == std::errc() && *end == '\0' && seconds > 0) {
            return std::chrono::seconds(seconds);
        }
    }
    return std::nullopt;
}

// A minute, and a second more for every 16 MiB: validation reads some 400 MiB a second from the
// cache, so the limit leaves room for a slow disk many times over and still ends a hang.
std::chrono::seconds timeLimitFor(const std::string& path) {
    return secondsSetIn(platform::switches::kValidationSeconds)
        .value_or(std::chrono::seconds(60 + platform::fileSize(path) / (16u << 20)));
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// A stop asked for (a Ctrl-C, the window closed) cuts the validation short: the packs are in,
// and the check proves nothing either way.
Validation stopped(const std::string& path) {
    return {path, Outcome::NotChecked, {"проверка остановлена"}};
}

Validation fromChild(const std::string& path, const platform::ChildEnding& ending, std::chrono::seconds limit) {
    // An answer written is the check's verdict, however the validator ended after it (the engine
    // can crash or hang on its way out, a stop can come before it is reaped): found damage must
    // never give way to "not checked".
    const Validation answered = validationFromText(path, ending.output);
    if (answered.outcome != Outcome::Unfinished) {
        return answered;
    }
    using Kind = platform::ChildEnding::Kind;
    switch (ending.kind) {
    case Kind::Exited:
        if (ending.code == 0) {
            return answered;
        }
        return {path, Outcome::Unfinished, {"проверка прервана: код завершения " + std::to_string(ending.code)}};
    case Kind::Signalled:
        return {path,
                Outcome::Unfinished,
                {"проверка прервана сигналом " + std::to_string(ending.code) + " (" +
                 platform::signalText(ending.code) + ")"}};
    case Kind::TimedOut:
        return {path, Outcome::Unfinished, {"проверка не закончилась за " + std::to_string(limit.count()) + " с"}};
    case Kind::GivenUp:
        return stopped(path);
    case Kind::NotStarted:
        break;
    }
    return {path,
            Outcome::NotChecked,
            {"программа проверки не запускается: " + validatorPath() + ": " + platform::startFailureText(ending.code)}};
}

} // namespace

std::string validationAsText(const Validation& validation) {
    std::string text;
    for (const auto& [outcome, word] : kOutcomeWords) {
        if (outcome == validation.outcome) {
            text = std::string(word) + "\n";
        }
    }
    for (const auto& finding : validation.findings) {
        text += oneLine(finding) + "\n";
    }
    return text;
}

Validation validationFromText(const std::string& path, const std::string& answer) {
    // Written in text mode on Windows, each line ends in "\r\n".
    std::string text = answer;
    std::erase(text, '\r');
    const size_t firstEnd = text.find('\n');
    const auto known = std::find_if(std::begin(kOutcomeWords), std::end(kOutcomeWords), [&](const OutcomeWord& word) {
        return firstEnd != std::string::npos && word.word == std::string_view(text).substr(0, firstEnd);
    });
    if (known == std::end(kOutcomeWords)) {
        return {path, Outcome::Unfinished, {"программа проверки не дала ответа"}};
    }
    Validation validation{path, known->outcome, {}};
    size_t at = firstEnd + 1;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        validation.findings.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return validation;
}

std::chrono::seconds answerLimit() {
    return secondsSetIn(platform::switches::kAnswerSeconds).value_or(std::chrono::seconds(20));
}

Answer databaseAnswers(const std::string& path, const std::function<bool()>& whileWaiting) {
    return databasesAnswer({path}, whileWaiting).front();
}

std::vector<Answer> databasesAnswer(const std::vector<std::string>& paths, const std::function<bool()>& whileWaiting) {
    const std::string loginLines = loginInput();
    std::vector<Answer> answers(paths.size(), Answer::Unknown);
    size_t next = 0;
    while (next < paths.size()) {
        std::vector<std::string> arguments{"--answer"};
        arguments.insert(arguments.end(), paths.begin() + static_cast<std::ptrdiff_t>(next), paths.end());
        // The validator ends a silent wait itself at the limit; this one only ends a validator that
        // failed to.
        const auto count = static_cast<int>(paths.size() - next);
        const std::chrono::seconds limit = answerLimit() * count + std::chrono::seconds(10);
        const platform::ChildEnding ending =
            platform::runChild(validatorPath(), arguments, loginLines, limit, whileWaiting);
        size_t at = next;
        for (const auto& line : splitLines(ending.output)) {
            if (at == paths.size() || (line != kAnsweredLine && line != kSilentLine)) {
                break;
            }
            answers[at++] = line == kAnsweredLine ? Answer::Answers : Answer::Silent;
        }
        if (at == paths.size()) {
            break;
        }
        if (at > next && answers[at - 1] == Answer::Silent) {
            next = at;
            continue;
        }
        using Kind = platform::ChildEnding::Kind;
        if (ending.kind == Kind::TimedOut) {
            answers[at] = Answer::Silent;
        } else if (ending.kind == Kind::GivenUp || ending.kind == Kind::NotStarted) {
            break;
        }
        // A validator that broke off on one database leaves it unknown; the rest are still tried.
        next = at + 1;
    }
    return answers;
}

std::string silenceText() {
    return "не отвечает: Firebird не открыл её за " + std::to_string(answerLimit().count()) +
           " с (так бывает с повреждённым файлом); восстановите её из резервной копии или обратитесь к разработчику";
}

Validation validateDatabase(const std::string& path) {
    const std::string loginLines = loginInput();
    if (platform::stopRequested()) {
        return stopped(path);
    }
    const std::chrono::seconds limit = timeLimitFor(path);
    return fromChild(path, platform::runChild(validatorPath(), {path}, loginLines, limit, platform::stopRequested),
                     limit);
}

} // namespace engine
