#pragma once

#include "InstallationBuilder.h"
#include "support/Programs.h"

#include <chrono>
#include <string>
#include <vector>

namespace run_testing {

using CommandResult = testing_support::ProgramResult;

// The environment that points a program at the installation; its single-instance lock goes
// into the machine store's folder, away from the runs of other tests.
inline testing_support::Variables installationVariables(const tools::InstallationLayout& layout) {
    return {{"XDG_CONFIG_DIRS", layout.machineConfig},
            {"XDG_CONFIG_HOME", layout.userConfig},
            {"XDG_RUNTIME_DIR", layout.machineConfig}};
}

// Runs upgrade-headless with the arguments on the installation, further variables set.
inline CommandResult runHeadlessCommand(const tools::InstallationLayout& layout,
                                        const std::vector<std::string>& arguments = {},
                                        const testing_support::Variables& variables = {},
                                        std::chrono::milliseconds limit = std::chrono::minutes(5)) {
    testing_support::Variables all = installationVariables(layout);
    all.insert(all.end(), variables.begin(), variables.end());
    return testing_support::runProgram(UPGRADE_HEADLESS, arguments, all, {}, limit);
}

} // namespace run_testing
