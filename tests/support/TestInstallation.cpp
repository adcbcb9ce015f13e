/*
 * Sets up the temporary installation each test runs against, and puts the program's global state
 * back afterwards. TestInstallation builds its parts in member order: first the temporary folder,
 * then the layout built inside it, then the environment that exports the layout's variables and
 * resets the settings. Only then can the constructor read the installation key and the database
 * files as start-up does. Destruction runs the other way: the variables are cleared (and on
 * Windows the suite's registry keys) before the folder is removed.
 */
#include "support/TestInstallation.h"

#include "environment/DataBaseFiles.h"
#include "environment/KvSetting.h"
#include "environment/RegistryInstall.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/RegistryText.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() : m_path(platform::withSeparator(platform::makeTemporaryFolder("zuruzod-test-"))) {}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor; anything
    // that cannot be removed is simply left behind.
    std::filesystem::remove_all(platform::pathOf(m_path), ec);
}

void setVariable(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

void unsetVariable(const std::string& name) {
#ifdef _WIN32
    _putenv_s(name.c_str(), "");
#else
    unsetenv(name.c_str());
#endif
}

void resetProgramState() {
    environment::kvSetting = {};
    environment::NumberFirm = 0;
    environment::ProgramTitle = "zuruzod 8e";
    platform::resetClock();
}

InstallationEnvironment::InstallationEnvironment(const tools::InstallationLayout& layout) {
    for (const auto& [name, value] : layout.environment()) {
        setVariable(name, value);
    }
    resetProgramState();
}

InstallationEnvironment::~InstallationEnvironment() {
    // Only these two variables are removed, whatever else the layout set.
    unsetVariable("XDG_CONFIG_DIRS");
    unsetVariable("XDG_CONFIG_HOME");
#ifdef _WIN32
    clearSuiteKeys(platform::RegistryRoot::LocalMachine);
    clearSuiteKeys(platform::RegistryRoot::CurrentUser);
#endif
    resetProgramState();
}

namespace {
tools::InstallationSpec placed(tools::InstallationSpec spec, const std::string& root) {
    spec.root = root;
    if (spec.templateCache.empty()) {
        // Unless the spec names a cache, templates go to one fixed folder in the system temporary
        // directory. That folder is shared across tests and survives the removal of each test's
        // own folder.
        spec.templateCache = (std::filesystem::temp_directory_path() / "zuruzod-test-templates").string();
    }
    return spec;
}
} // namespace

TestInstallation::TestInstallation(tools::InstallationSpec spec)
    : m_release(spec.release), m_layout(tools::buildInstallation(placed(spec, m_dir.path()))), m_environment(m_layout) {
    environment::kvSetting.DateStart.Year = platform::now().year;
    if (!environment::read_RegistryInstall("h") || !environment::read_DataBaseFiles()) {
        throw std::runtime_error("the test installation cannot be read");
    }
}

environment::PreFlightEnvironment TestInstallation::preFlightEnvironment() const {
    environment::PreFlightEnvironment machine;
    machine.fixedAliasFile712 = m_layout.root + "no-firebird-2.5/aliases.conf";
    machine.admin = [] { return true; };
    return machine;
}

std::string TestInstallation::database(const std::string& name) const {
    return tools::databasePath(m_layout, m_release, name);
}

} // namespace testing_support
