#include "platform/Console.h"

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::function<void()> g_firstStop;
std::function<void()> g_secondStop;
std::atomic<int> g_stopRequests{0};

// Windows runs the handler on a thread of its own for each event. The console's closing is left to
// Windows, which ends the process as soon as a handler returns, as a kill would.
BOOL WINAPI stopRequested(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    const int request = ++g_stopRequests;
    if (request == 1) {
        g_firstStop();
    } else if (request == 2) {
        g_secondStop();
    }
    return TRUE;
}

HANDLE standardOutput() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

// The console and its mode while echo is off, for the handler below.
HANDLE g_silencedInput = nullptr;
DWORD g_echoing = 0;

// A Ctrl+C that ends the process while the password is typed puts the echo back first: the console
// keeps its mode after the process, for the shell it returns to.
BOOL WINAPI restoreEcho(DWORD) {
    ::SetConsoleMode(g_silencedInput, g_echoing);
    return FALSE;
}

// The console's input mode without echo for the object's lifetime, also when Ctrl+C ends the process.
class EchoOff {
public:
    explicit EchoOff(HANDLE input) : m_input(input), m_silenced(::GetConsoleMode(input, &m_before) != 0) {
        if (!m_silenced) {
            return;
        }
        g_silencedInput = input;
        g_echoing = m_before;
        ::SetConsoleCtrlHandler(restoreEcho, TRUE);
        ::SetConsoleMode(input, (m_before & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    }
    ~EchoOff() {
        if (m_silenced) {
            ::SetConsoleMode(m_input, m_before);
            ::SetConsoleCtrlHandler(restoreEcho, FALSE);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    HANDLE m_input;
    DWORD m_before = 0;
    bool m_silenced;
};

void writeToConsole(HANDLE console, const std::string& text) {
    const std::wstring wideText = wide(text);
    DWORD written = 0;
    ::WriteConsoleW(console, wideText.data(), static_cast<DWORD>(wideText.size()), &written, nullptr);
}

} // namespace

Utf8Arguments::Utf8Arguments(int& argc, char**& argv) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        m_texts.push_back(narrow(words[i]));
    }
    ::LocalFree(words);
    for (auto& text : m_texts) {
        m_pointers.push_back(text.data());
    }
    m_pointers.push_back(nullptr);
    argc = count;
    argv = m_pointers.data();
}

namespace {

UINT g_outputCodePage = 0;
UINT g_inputCodePage = 0;

// The console is shared with the shell that started the program, which reads on in its own code page.
void restoreCodePages() {
    ::SetConsoleOutputCP(g_outputCodePage);
    ::SetConsoleCP(g_inputCodePage);
}

} // namespace

// File names cross to Windows as UTF-16 in this layer; the console shows and reads UTF-8 while the
// program runs.
void useUtf8Console() {
    if (g_outputCodePage != 0) {
        return;
    }
    g_outputCodePage = ::GetConsoleOutputCP();
    g_inputCodePage = ::GetConsoleCP();
    if (g_outputCodePage == 0) {
        return;
    }
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
    std::atexit(restoreCodePages);
}

bool outputIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(standardOutput(), &mode) != 0;
}

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(standardOutput(), &info) != 0) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) {
            return columns;
        }
    }
    return 80;
}

void enableTerminalControl() {
    DWORD mode = 0;
    if (::GetConsoleMode(standardOutput(), &mode) != 0) {
        ::SetConsoleMode(standardOutput(), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT);
    }
}

// A write to a closed pipe fails on Windows without a signal.
void keepRunningWhenOutputCloses() {}

// The console itself, as /dev/tty is elsewhere: the password never comes from a redirected input.
std::optional<std::string> askWithoutEcho(const std::string& prompt) {
    const WindowsHandle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    const WindowsHandle output(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!input || !output) {
        return std::nullopt;
    }
    std::wstring answer;
    {
        const EchoOff silent(input.get());
        writeToConsole(output.get(), prompt);
        wchar_t c = 0;
        DWORD read = 0;
        while (::ReadConsoleW(input.get(), &c, 1, &read, nullptr) != 0 && read == 1 && c != L'\n') {
            if (c != L'\r') {
                answer += c;
            }
        }
    }
    writeToConsole(output.get(), "\n");
    return narrow(answer);
}

void routeStopRequests(std::function<void()> first, std::function<void()> second) {
    g_firstStop = std::move(first);
    g_secondStop = std::move(second);
    ::SetConsoleCtrlHandler(stopRequested, TRUE);
}

} // namespace platform
