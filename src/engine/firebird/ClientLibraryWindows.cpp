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

// The folder's own fbclient.dll takes the libraries beside it (its ICU, its run-time) before any
// other of the same name.
HMODULE loadFrom(const std::string& folder) {
    const std::string file = platform::withSeparator(folder) + "fbclient.dll";
    return platform::fileExists(file)
               ? ::LoadLibraryExW(platform::wide(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
               : nullptr;
}

} // namespace

// The library stays loaded for the life of the process, as a linked one would.
Firebird::IMaster* loadClient() {
    const std::string kvIni = environment::kvSetting.KVDir.PFVeskKalver8 + "kv.ini";
    const std::string folder = environment::readIniValue(kvIni, "Server", "DirectoryFirebird");
    HMODULE library = folder.empty() ? nullptr : loadFrom(folder);
    if (library == nullptr) {
        library = ::LoadLibraryExW(L"fbclient.dll", nullptr, 0);
    }
    if (library == nullptr) {
        const std::string where = folder.empty() ? "kv.ini (" + kvIni +
                                                       ") names no Firebird folder (DirectoryFirebird "
                                                       "of its section Server)"
                                                 : "it is not in the installation's Firebird folder " + folder +
                                                       " (DirectoryFirebird of " + kvIni + ")";
        throw FbError("no Firebird client: fbclient.dll cannot be loaded; " + where +
                      ", nor found by the system's search for DLLs");
    }
    using MasterInterface = Firebird::IMaster* (*)();
    const auto master = reinterpret_cast<MasterInterface>(
        reinterpret_cast<void*>(::GetProcAddress(library, "fb_get_master_interface")));
    if (master == nullptr) {
        throw FbError("no Firebird client: the fbclient.dll found is older than Firebird 3 and lacks "
                      "fb_get_master_interface");
    }
    return master();
}

void nameFileInUtf8(ParameterBlock& block) {
    block.addTag(isc_dpb_utf8_filename);
}

} // namespace engine::fb
