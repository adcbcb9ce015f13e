// zuruzod-validate DATABASE: validates one database online and writes the outcome on its output;
// with --answer DATABASE... it only attaches each database in turn and writes "answers" once
// Firebird has answered, or "silent" and ends when an attachment waits past its limit.
// The login lines come on the standard input, so that no password shows in the process list.
// The program runs it as a child it can end: Firebird's validation can hang for good on damage.
#include "engine/DatabaseValidation.h"
#include "environment/KvSetting.h"

#include "platform/ChildProcess.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ends the process with the silent line when an attachment waits past its limit: inside Firebird
// such a wait has no end, and only the process can be ended. The lock keeps the answer and the
// silent line from both being written for one database.
class SilenceWatch {
public:
    SilenceWatch() {
        std::thread([this] { watch(); }).detach();
    }
    void arm(std::chrono::seconds limit) {
        const std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + limit;
    }
    void answered() {
        const std::lock_guard lock(m_mutex);
        m_deadline.reset();
        writeLine(engine::kAnsweredLine);
    }

private:
    static void writeLine(std::string_view line) { std::cout << line << '\n' << std::flush; }
    void watch() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::lock_guard lock(m_mutex);
            if (m_deadline && std::chrono::steady_clock::now() > *m_deadline) {
                writeLine(engine::kSilentLine);
                std::_Exit(0);
            }
        }
    }
    std::mutex m_mutex;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
};

} // namespace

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
    const bool answerOnly = argc >= 3 && std::string(argv[1]) == "--answer";
    if (argc != 2 && !answerOnly) {
        std::cerr << "usage: zuruzod-validate DATABASE | --answer DATABASE...  (login lines on the standard input)\n";
        return 2;
    }
    std::vector<std::string> loginLines;
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty()) {
            loginLines.push_back(line);
        }
    }
    // Its thread watches to the end of the process.
    std::optional<SilenceWatch> watch;
    if (answerOnly) {
        // Only whether Firebird opens each database at all, or waits for good on it.
        watch.emplace();
        for (int i = 2; i < argc; ++i) {
            watch->arm(engine::answerLimit());
            engine::answerInThisProcess(argv[i], loginLines);
            watch->answered();
        }
    } else {
        std::cout << engine::validationAsText(engine::validateInThisProcess(argv[1], loginLines)) << std::flush;
    }
    const int status = std::cout ? 0 : 1;
    // The embedded engine's threads can outlive the service and crash in the library's clean-up at
    // exit (or in its shutdown, which unloads it under them); with the answer written and the
    // database let go there is nothing left to clean.
    std::_Exit(status);
}
