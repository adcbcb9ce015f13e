#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What Firebird's online validation found in one database.
struct Validation {
    enum class Outcome {
        Valid,
        Damaged,    // the report tells of errors, or Firebird finds the file damaged
        NotChecked, // the validation could not run: no service manager, a refused login, no rights
        Unfinished  // the validation hung past its time or broke off: Firebird does so on some damage
    };
    std::string database; // the database's path
    Outcome outcome = Outcome::NotChecked;
    // The errors of the report, without their times; or why the validation could not run.
    std::vector<std::string> findings;
};

// Validates a database online as the installation's user, in the validator program beside this
// one: Firebird's validation can hang for good on some damage (a pointer page overwritten), and
// only a process of its own can be ended then. The time limit grows with the file's size;
// ZURUZOD_VALIDATION_SECONDS in the environment sets it instead.
Validation validateDatabase(const std::string& path);

// Validates a database online in this process: through the embedded engine, or through the
// local server when one holds the file. The validator program's work.
Validation validateInThisProcess(const std::string& path, const std::vector<std::string>& loginLines);

// Whether a database answers an attachment in time, tried in the validator program beside this one:
// Firebird waits for good on attaching some damaged files (a first pointer page overwritten), and
// nothing in this process could end that wait. The limit is answerLimit(). While the validator
// tries, whileWaiting is called a few times a second (a window keeps its events going); when it
// answers true the try is given up.
enum class Answer {
    Answers, // it opened, or refused at once: either way nothing waits on it
    Silent,  // the attachment was still waiting at the limit
    Unknown, // not tried to the end: the validator would not start, or the try was given up
};
Answer databaseAnswers(const std::string& path, const std::function<bool()>& whileWaiting = {});
// The same for several databases, an answer for each in their order: they are tried one after
// another in one validator, whose engine then starts once; one that stays silent ends it, and the
// rest are tried in another.
std::vector<Answer> databasesAnswer(const std::vector<std::string>& paths,
                                    const std::function<bool()>& whileWaiting = {});
// How long one database may keep an attachment waiting: 20 s, or ZURUZOD_ANSWER_SECONDS.
std::chrono::seconds answerLimit();
// Why a database that did not answer is left alone, in words for the user.
std::string silenceText();
// The validator's side: attaches the database and reads its stamp, whatever Firebird then says; it
// returns when Firebird has answered.
void answerInThisProcess(const std::string& path, const std::vector<std::string>& loginLines);
// The validator's lines for a database that answered and for one still waiting at the limit.
inline constexpr std::string_view kAnsweredLine = "answers";
inline constexpr std::string_view kSilentLine = "silent";

// The validator's answer on its output, and back: the outcome's word, then a finding a line.
std::string validationAsText(const Validation& validation);
Validation validationFromText(const std::string& path, const std::string& text);

// The errors of a validation report: its lines that tell of an error, without their times.
std::vector<std::string> errorsOfReport(const std::vector<std::string>& report);

} // namespace engine
