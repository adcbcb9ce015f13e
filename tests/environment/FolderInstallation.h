/*
 * Helpers that lay out a throwaway installation inside a temporary directory. Every layout path is
 * built from dir.path(). The constructor creates the program, data and Kalver800 folders, then
 * writes the machine store with the install section and an empty user store, and only then creates
 * the InstallationEnvironment from the finished layout. contentsOf reads a whole file and returns
 * a marker when the file cannot be read.
 */
#pragma once

#include "platform/FileSystem.h"
#include "support/RegistryText.h"
#include "support/TestInstallation.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace environment_tests {

// Section headers in the stores' text form. Tests join them with key lines to build a store.
inline const std::string kInstallSection = "[SOFTWARE\\Vesk\\Калвер\\8.00]\n";
inline const std::string kTrellanSection = "[SOFTWARE\\Vesk\\trellan]\n";

// An installation made of folders and registry stores only, without databases:
// enough for everything the program reads at start-up, and quick to lay out.
// The event log's folder is not made; code 0 or createInfoFolder() makes it.
class FolderInstallation {
public:
    // The type is stored exactly as given, so tests can store types that read_RegistryInstall
    // refuses. The default "h" is one it accepts.
    explicit FolderInstallation(const std::string& typeInstall = "h", int numberFirm = 12) {
        const char s = platform::kSeparator;
        layout.root = dir.path();
        layout.machineConfig = layout.root + "xdg-machine" + s;
        layout.userConfig = layout.root + "xdg-user" + s;
        layout.programDir = layout.root + "Program" + s;
        layout.dataRoot = layout.root + "Data" + s;
        layout.kalver800 = layout.dataRoot + "Kalver800" + s;
        // Only the path is formed here; the info folder is created by createInfoFolder or by a
        // code 0 entry.
        layout.infoDir = layout.dataRoot + "Версия" + s + "800" + s + "Info" + s;
        for (const auto& folder : {layout.programDir, layout.dataRoot, layout.kalver800}) {
            if (!platform::createDirectories(folder)) {
                throw std::runtime_error("cannot create " + folder);
            }
        }
        // These folder values already end in a separator; FoldersStoredWithSeparatorKeepASingleOne
        // relies on that.
        writeMachineStore(kInstallSection + "DirProgram=" + layout.programDir + "\nDirBase=" + layout.dataRoot +
                          "\ntypeInstall=" + typeInstall + "\nNumberFirm=" + std::to_string(numberFirm) + "\n");
        // Writes the user store empty, so it exists but holds no values.
        writeUserStore("");
        m_environment = std::make_unique<testing_support::InstallationEnvironment>(layout);
    }

    std::string machineStore() const { return layout.machineConfig + "Vesk/registry.ini"; }
    std::string userStore() const { return layout.userConfig + "Vesk/registry.ini"; }
    // On Windows into the registry itself.
    void writeMachineStore(const std::string& text) const {
        testing_support::writeRegistryText(platform::RegistryRoot::LocalMachine, machineStore(), text);
    }
    void writeUserStore(const std::string& text) const {
        testing_support::writeRegistryText(platform::RegistryRoot::CurrentUser, userStore(), text);
    }
    // Throws rather than returning false, so a test that cannot lay out its folders stops at once.
    void createInfoFolder() const {
        if (!platform::createDirectories(layout.infoDir)) {
            throw std::runtime_error("cannot create " + layout.infoDir);
        }
    }

    // Declared before layout, so it is constructed before the constructor body reads dir.path().
    testing_support::TempDir dir;
    tools::InstallationLayout layout;

private:
    // Declared last, so it is destroyed before layout and dir.
    std::unique_ptr<testing_support::InstallationEnvironment> m_environment;
};

inline std::string contentsOf(const std::string& file) {
    std::string text;
    // "<missing>" cannot be a file's real contents in these tests, so comparing against it fails
    // with a readable value.
    return platform::readWholeFile(file, text) ? text : std::string("<missing>");
}

} // namespace environment_tests
