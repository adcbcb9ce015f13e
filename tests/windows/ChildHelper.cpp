// child-helper STEP...: the child of the child-process tests on Windows, where no POSIX shell is.
// The steps run in order:
//   answer        reads a line and writes "got LINE" and "second" on lines of their own
//   print TEXT    writes TEXT and a line end
//   write N       writes N letters o
//   count         reads the whole input and writes how many bytes it had
//   endless       writes zeros without end
//   close-output  closes the standard output
//   spawn         starts "child-helper sleep 60" and writes its process id
//   sleep S       waits S seconds
//   exit N        ends with status N
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

void spawnSleeper() {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" sleep 60";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::printf("%lu\n", started.dwProcessId);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
}

// The steps in UTF-8, as the program under test sends its arguments.
std::vector<std::string> stepsOfCommandLine() {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> steps;
    for (int i = 1; i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
        std::string step(static_cast<size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, step.data(), size, nullptr, nullptr);
        step.pop_back();
        steps.push_back(step);
    }
    ::LocalFree(words);
    return steps;
}

} // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    const std::vector<std::string> steps = stepsOfCommandLine();
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        const std::string argument = i + 1 < steps.size() ? steps[i + 1] : "";
        if (step == "answer") {
            std::string line;
            std::getline(std::cin, line);
            std::printf("got %s\nsecond\n", line.c_str());
        } else if (step == "print") {
            std::printf("%s\n", argument.c_str());
            ++i;
        } else if (step == "write") {
            std::fwrite(std::string(std::stoul(argument), 'o').data(), 1, std::stoul(argument), stdout);
            ++i;
        } else if (step == "count") {
            size_t count = 0;
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
                count += n;
            }
            std::printf("%zu\n", count);
        } else if (step == "endless") {
            const std::string zeros(1u << 16, '\0');
            while (std::fwrite(zeros.data(), 1, zeros.size(), stdout) == zeros.size()) {
            }
        } else if (step == "close-output") {
            std::fclose(stdout);
        } else if (step == "spawn") {
            spawnSleeper();
        } else if (step == "sleep") {
            std::fflush(stdout);
            ::Sleep(static_cast<DWORD>(std::stoul(argument) * 1000));
            ++i;
        } else if (step == "exit") {
            std::fflush(stdout);
            return std::atoi(argument.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
