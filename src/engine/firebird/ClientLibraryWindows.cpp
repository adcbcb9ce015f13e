#include "engine/firebird/ClientLibrary.h"

#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"
#include "environment/IniFile.h"
#include "environment/KvSetting.h"
#include "platform/FileSystem.h"
#include "platform/WideText.h"

#include <windows.h>

namespace engine::fb {
namespace {

std::string kvIniPath() {
    return environment::kvSetting.KVDir.PFVeskKalver8 + "kv.ini";
}

// The installation's Firebird folder, DirectoryFirebird of the section Server of kv.ini.
std::string firebirdFolder() {
    return environment::readIniValue(kvIniPath(), "Server", "DirectoryFirebird");
}

// The folder's own fbclient.dll takes the libraries beside it (its ICU, its run-time) before any
// other of the same name. A file that is there but does not load (a 32-bit DLL, a damaged one)
// is said with Windows' error.
HMODULE loadFrom(const std::string& folder, std::string& problem) {
    const std::string file = platform::withSeparator(folder) + "fbclient.dll";
    if (!platform::fileExists(file)) {
        return nullptr;
    }
    HMODULE library = ::LoadLibraryExW(platform::wide(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        const DWORD error = ::GetLastError();
        problem =
            file + " is there but cannot be loaded (Windows error " + std::to_string(error) +
            (error == ERROR_BAD_EXE_FORMAT ? ": not a 64-bit DLL; the program needs a 64-bit Firebird 3 client" : "") +
            ")";
    }
    return library;
}

// The folder of a loaded module, with its separator.
std::string folderOf(HMODULE module) {
    if (module == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return {};
    }
    return platform::withSeparator(
        platform::textOf(platform::pathOf(platform::narrow(std::wstring(path, length))).parent_path()));
}

} // namespace

// The library stays loaded for the life of the process, as a linked one would.
Firebird::IMaster* loadClient() {
    const std::string folder = firebirdFolder();
    std::string problem;
    HMODULE library = folder.empty() ? nullptr : loadFrom(folder, problem);
    if (library == nullptr) {
        library = ::LoadLibraryExW(L"fbclient.dll", nullptr, 0);
    }
    if (library == nullptr) {
        const std::string where = !problem.empty() ? problem
                                  : folder.empty() ? "kv.ini (" + kvIniPath() +
                                                         ") names no Firebird folder (DirectoryFirebird "
                                                         "of its section Server)"
                                                   : "it is not in the installation's Firebird folder " + folder +
                                                         " (DirectoryFirebird of " + kvIniPath() + ")";
        throw FbError("no Firebird client: fbclient.dll cannot be loaded; " + where +
                      ", nor found by the system's search for DLLs");
    }
    using MasterInterface = Firebird::IMaster* (*)();
    const auto master = reinterpret_cast<MasterInterface>(
        reinterpret_cast<void*>(::GetProcAddress(library, "fb_get_master_interface")));
    if (master == nullptr) {
        throw FbError("no Firebird client: the fbclient.dll found (" + folderOf(library) +
                      "fbclient.dll) is older than Firebird 3 and lacks fb_get_master_interface");
    }
    return master();
}

std::string firebirdTool(const std::string& name) {
    const std::string file = name + ".exe";
    for (const std::string& folder : {firebirdFolder(), folderOf(::GetModuleHandleW(L"fbclient.dll"))}) {
        if (!folder.empty() && platform::fileExists(platform::withSeparator(folder) + file)) {
            return platform::withSeparator(folder) + file;
        }
    }
    return name;
}

void nameFileInUtf8(ParameterBlock& block) {
    block.addTag(isc_dpb_utf8_filename);
}

} // namespace engine::fb
