#pragma once

#include <firebird/Interface.h>

#include <string>

namespace engine::fb {

class ParameterBlock;

// The Firebird client's master interface. Linux links libfbclient. On Windows fbclient.dll is loaded
// at the first use, as the suite finds it: from the installation's Firebird folder (DirectoryFirebird
// of the [Server] section of kv.ini in the program folder), then by the system's standard search, so
// that the program needs no Firebird of its own; FbError names the folder when neither has it.
Firebird::IMaster* loadClient();

// Where one of Firebird's command-line tools is ("nbackup"): on Windows in the installation's
// Firebird folder, else beside the fbclient.dll in use, as a Windows Firebird keeps them (its folder
// is not on the PATH); elsewhere, and when neither holds it, the bare name, for the PATH.
std::string firebirdTool(const std::string& name);

// Tells Firebird that the database block's file name is UTF-8, as the program's names are; on Linux
// the locale's character set is UTF-8 already.
void nameFileInUtf8(ParameterBlock& block);

} // namespace engine::fb
