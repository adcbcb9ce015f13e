/*
 * Checks the text form of a validation answer: validationAsText writes an engine::Validation and
 * validationFromText reads it back, given the database path as its first argument. The tests cover
 * a round trip of each outcome, the same text with "\r\n" line ends, and text that is empty or is
 * no answer. A line break inside one finding must not split it into two findings. Text that cannot
 * be read as an answer comes back as Unfinished with one fixed finding.
 */
#include "engine/DatabaseValidation.h"

#include <gtest/gtest.h>

namespace {

using Outcome = engine::Validation::Outcome;

TEST(ValidationAnswer, EveryOutcomeComesBackWithItsFindingsOneALine) {
    const engine::Validation sent[] = {
        {"/data/Base.fdb", Outcome::Valid, {}},
        {"/data/Orders.fdb",
         Outcome::Damaged,
         {"Error: Page 12 wrong type", "Validation finished: 1 errors,\n0 warnings"}},
        {"/data/Price.fdb", Outcome::NotChecked, {"база занята другой программой: lock time-out\r\non wait"}},
        {"/data/Pellix.fdb", Outcome::Unfinished, {"проверка не закончилась за 60 с"}},
    };
    for (const auto& validation : sent) {
        const engine::Validation back =
            engine::validationFromText(validation.database, engine::validationAsText(validation));
        EXPECT_EQ(back.database, validation.database);
        EXPECT_EQ(back.outcome, validation.outcome) << validation.database;
        // ASSERT rather than EXPECT, so the loop below never indexes past the findings when the
        // counts differ.
        ASSERT_EQ(back.findings.size(), validation.findings.size()) << validation.database;
        for (size_t i = 0; i < back.findings.size(); ++i) {
            // find_first_of looks for either '\r' or '\n', so no finding may keep a break after
            // the trip. This includes the Price finding, which went out with "\r\n" inside it.
            EXPECT_EQ(back.findings[i].find_first_of("\r\n"), std::string::npos) << back.findings[i];
        }
    }
    // Worked example: the second finding of sent[1], "Validation finished: 1 errors,\n0 warnings",
    // comes back with its break read as one space. The unrelated path "x" passed here leaves the
    // findings unchanged.
    EXPECT_EQ(engine::validationFromText("x", engine::validationAsText(sent[1])).findings[1],
              "Validation finished: 1 errors, 0 warnings");
}

// On Windows the validator writes its answer in text mode: every line ends in "\r\n".
TEST(ValidationAnswer, AnAnswerWithWindowsLineEndsReadsTheSame) {
    const engine::Validation sent{"/data/Orders.fdb", Outcome::Damaged, {"Error: Page 12 wrong type", "1 errors"}};
    std::string text = engine::validationAsText(sent);
    // A '\r' goes in before each '\n'. The insert moves that '\n' one place right, so the next
    // search starts at at + 2, past both characters, and never meets the same '\n' again. For
    // "a\nb\n": '\n' at 1, the insert gives "a\r\nb\n", and the search from 3 finds the next '\n'
    // at 4.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, "\r");
    }
    const engine::Validation back = engine::validationFromText(sent.database, text);
    EXPECT_EQ(back.outcome, Outcome::Damaged);
    EXPECT_EQ(back.findings, sent.findings);
}

// A validator that died before its answer, or wrote something else, checked nothing.
TEST(ValidationAnswer, AnAnswerCutShortOrUnknownIsAnUnfinishedCheck) {
    // An empty text, a single word, two unrelated lines and a lone line break all hold no answer.
    // Each must read as Unfinished with the same single finding.
    for (const char* text : {"", "valid", "fine\nall good\n", "\n"}) {
        const engine::Validation back = engine::validationFromText("/data/Base.fdb", text);
        EXPECT_EQ(back.outcome, Outcome::Unfinished) << text;
        EXPECT_EQ(back.findings, std::vector<std::string>{"программа проверки не дала ответа"}) << text;
    }
}

} // namespace
