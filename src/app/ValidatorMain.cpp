// zuruzod-validate DATABASE: validates one database online and writes the outcome on its output;
// with --answer it only attaches the database and writes "answers" once Firebird has answered.
// The login lines come on the standard input, so that no password shows in the process list.
// The program runs it as a child it can end: Firebird's validation can hang for good on damage.
#include "engine/DatabaseValidation.h"
#include "environment/KvSetting.h"

#include "platform/ChildProcess.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const platform::Utf8Arguments utf8(argc, argv);
    // A validator that outlived a killed program would hold the database for good.
    if (!platform::endWithStarter()) {
        return 1;
    }
    // The path comes in the character set of the program's locale, which it passes on.
    std::setlocale(LC_ALL, "");
    // It lives beside the program in the installation's program folder, whose kv.ini names the
    // Firebird folder that the client is loaded from on Windows.
    environment::kvSetting.KVDir.PFVeskKalver8 =
        platform::withSeparator(platform::textOf(platform::pathOf(platform::executablePath()).parent_path()));
    const bool answerOnly = argc == 3 && std::string(argv[1]) == "--answer";
    if (argc != 2 && !answerOnly) {
        std::cerr << "usage: zuruzod-validate [--answer] DATABASE  (login lines on the standard input)\n";
        return 2;
    }
    std::vector<std::string> loginLines;
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty()) {
            loginLines.push_back(line);
        }
    }
    const std::string database = argv[argc - 1];
    if (answerOnly) {
        // Only whether Firebird opens the database at all, or waits for good on it.
        engine::answerInThisProcess(database, loginLines);
        std::cout << "answers\n" << std::flush;
    } else {
        std::cout << engine::validationAsText(engine::validateInThisProcess(database, loginLines)) << std::flush;
    }
    const int status = std::cout ? 0 : 1;
    // The embedded engine's threads can outlive the service and crash in the library's clean-up at
    // exit (or in its shutdown, which unloads it under them); with the answer written and the
    // database let go there is nothing left to clean.
    std::_Exit(status);
}
