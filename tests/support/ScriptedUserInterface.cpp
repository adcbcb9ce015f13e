/*
 * Stands in for the program's window for as long as the object lives. It registers itself as the
 * interface when built and clears the registration when destroyed, so destroying any instance
 * leaves no interface registered.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

ScriptedUserInterface::ScriptedUserInterface() {
    platform::setUserInterface(this);
}

ScriptedUserInterface::~ScriptedUserInterface() {
    platform::setUserInterface(nullptr);
}

bool ScriptedUserInterface::askYesNo(const std::string& text) {
    questions.push_back(text);
    if (answers.empty()) {
        ADD_FAILURE() << "no answer given for " << text;
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedUserInterface::overallGaugeAdd(int steps) {
    // The gauge is clamped at the maximum: with a maximum of 10 at position 8, adding 5 gives 10.
    overallGauge = std::min(overallGauge + steps, overallMaximum);
}

void ScriptedUserInterface::overallGaugeReset(int maximum) {
    overallMaximum = maximum;
    overallGauge = 0;
}

void ScriptedUserInterface::innerGaugeShow(int maximum) {
    innerVisible = true;
    innerMaximum = maximum;
    innerPosition = 0;
}

void ScriptedUserInterface::innerGaugeNext() {
    if (innerVisible) {
        ++innerPosition;
    }
}

} // namespace testing_support
