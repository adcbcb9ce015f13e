#include "platform/ChildProcess.h"

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A child's output is kept up to this much; the rest is read and dropped, so that a child that
// writes without end costs no memory and still ends at its time.
constexpr size_t kOutputKept = 4u << 20;

// One argument as the C run-time of the child splits its command line again: quoted when it holds a
// blank or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line = quoted(wide(program));
    for (const auto& argument : arguments) {
        line += L' ' + quoted(wide(argument));
    }
    return line;
}

// A pipe whose one end the child inherits, the other staying with this process alone.
bool makePipe(WindowsHandle& read, WindowsHandle& write, bool childReads) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // Larger than the system's few kilobytes, so that a child writing much waits less on this process.
    if (::CreatePipe(&readEnd, &writeEnd, &inheritable, 1u << 16) == 0) {
        return false;
    }
    read.reset(readEnd);
    write.reset(writeEnd);
    return ::SetHandleInformation(childReads ? write.get() : read.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// The child's standard error is this process's; a copy that the child may inherit.
WindowsHandle inheritableErrorOutput() {
    HANDLE copy = nullptr;
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE ||
        ::DuplicateHandle(::GetCurrentProcess(), error, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS) ==
            0) {
        return WindowsHandle();
    }
    return WindowsHandle(copy);
}

// The handles the child inherits, and those alone: it never keeps a database file open (and Firebird's
// lock on it) after this process lets go of it.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : m_handles(std::move(handles)) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (::InitializeProcThreadAttributeList(m_list, 1, 0, &size) == 0) {
            m_list = nullptr;
            return;
        }
        if (::UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                        m_handles.size() * sizeof(HANDLE), nullptr, nullptr) == 0) {
            ::DeleteProcThreadAttributeList(m_list);
            m_list = nullptr;
        }
    }
    ~InheritedHandles() {
        if (m_list != nullptr) {
            ::DeleteProcThreadAttributeList(m_list);
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return m_list; }

private:
    std::vector<HANDLE> m_handles;
    std::vector<char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// A job that ends everything in it when its last handle closes: the child and what it started go
// when they are killed, and also when this process ends, however it ends.
WindowsHandle killingJob() {
    WindowsHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        return job;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) == 0) {
        job.reset();
    }
    return job;
}

// Reads the child's output on a thread of its own until every writer has closed it.
class OutputReader {
public:
    explicit OutputReader(HANDLE pipe) : m_thread([this, pipe] { read(pipe); }) {}
    ~OutputReader() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    bool ended() const {
        const std::lock_guard lock(m_mutex);
        return m_ended;
    }
    // Once the output is closed: all of it.
    std::string take() {
        m_thread.join();
        return std::move(m_output);
    }

private:
    void read(HANDLE pipe) {
        std::array<char, 4096> buffer;
        DWORD n = 0;
        while (::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) != 0 && n > 0) {
            m_output.append(buffer.data(), std::min(static_cast<size_t>(n), kOutputKept - m_output.size()));
        }
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }

    mutable std::mutex m_mutex;
    bool m_ended = false;
    std::string m_output;
    std::thread m_thread;
};

// Writes the input on a thread of its own and closes it, so that a child that writes before it reads
// can never block it; a child that ended before reading it all only fails the write.
class InputWriter {
public:
    InputWriter(WindowsHandle pipe, const std::string& input)
        : m_thread([pipe = std::move(pipe), &input]() mutable {
              size_t sent = 0;
              DWORD n = 0;
              while (sent < input.size() &&
                     ::WriteFile(pipe.get(), input.data() + sent,
                                 static_cast<DWORD>(std::min<size_t>(input.size() - sent, 1u << 16)), &n,
                                 nullptr) != 0) {
                  sent += n;
              }
          }) {}
    ~InputWriter() { m_thread.join(); }
    InputWriter(const InputWriter&) = delete;
    InputWriter& operator=(const InputWriter&) = delete;

private:
    std::thread m_thread;
};

} // namespace

ChildEnding runChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                     std::chrono::milliseconds limit, const std::function<bool()>& givenUp) {
    ChildEnding ending;
    WindowsHandle inputOurs, inputTheirs, outputOurs, outputTheirs;
    if (!makePipe(inputTheirs, inputOurs, true) || !makePipe(outputOurs, outputTheirs, false)) {
        ending.code = static_cast<int>(::GetLastError());
        return ending;
    }
    WindowsHandle job = killingJob();
    const WindowsHandle errorTheirs = inheritableErrorOutput();
    std::vector<HANDLE> inherited{inputTheirs.get(), outputTheirs.get()};
    if (errorTheirs) {
        inherited.push_back(errorTheirs.get());
    }
    const InheritedHandles handles(inherited);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = inputTheirs.get();
    startup.StartupInfo.hStdOutput = outputTheirs.get();
    startup.StartupInfo.hStdError = errorTheirs.get();
    startup.lpAttributeList = handles.get();
    // A group of its own: a Ctrl-C at the console reaches this process alone, which decides. It starts
    // suspended, so that it is in the job before it can start anything.
    // No console of its own either: started from the window program, each child would flash one.
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW |
                        (handles.get() != nullptr ? EXTENDED_STARTUPINFO_PRESENT : 0);
    std::wstring line = commandLine(program, arguments);
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup.StartupInfo,
                         &started) == 0) {
        ending.code = static_cast<int>(::GetLastError());
        return ending;
    }
    const WindowsHandle process(started.hProcess);
    const WindowsHandle thread(started.hThread);
    if (!job || ::AssignProcessToJobObject(job.get(), process.get()) == 0) {
        ending.code = static_cast<int>(::GetLastError());
        ::TerminateProcess(process.get(), 1);
        return ending;
    }
    ::ResumeThread(thread.get());
    inputTheirs.reset();
    outputTheirs.reset();

    OutputReader reader(outputOurs.get());
    const InputWriter writer(std::move(inputOurs), input);
    const auto deadline = Clock::now() + limit;
    const auto waitEnded = [&] { return Clock::now() >= deadline || (givenUp && givenUp()); };
    // The child has ended when its output is closed (by it and by all it started) and it is gone.
    bool ended = false;
    while (!waitEnded()) {
        if (reader.ended() && ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const DWORD pause = static_cast<DWORD>(std::clamp<long long>(left, 1, 20));
        // Once the child is gone, its wait returns at once while what it started may still hold the
        // output open: the pause is taken all the same, so that the loop does not spin.
        if (::WaitForSingleObject(process.get(), pause) == WAIT_OBJECT_0) {
            ::Sleep(pause);
        }
    }
    if (!ended) {
        // The whole job: what the child started goes with it, and holds no file after.
        ::TerminateJobObject(job.get(), 1);
        ::WaitForSingleObject(process.get(), INFINITE);
        ending.output = reader.take();
        ending.kind = givenUp && givenUp() ? ChildEnding::Kind::GivenUp : ChildEnding::Kind::TimedOut;
        return ending;
    }
    ending.output = reader.take();
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    ending.kind = ChildEnding::Kind::Exited;
    ending.code = static_cast<int>(code);
    return ending;
}

std::string startFailureText(int code) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length == 0 ? std::wstring() : std::wstring(text, length);
    ::LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L'.')) {
        words.pop_back();
    }
    return words.empty() ? "Windows error " + std::to_string(code) : narrow(words);
}

std::string signalText(int signal) {
    return "signal " + std::to_string(signal);
}

bool endWithStarter() {
    return true;
}

} // namespace platform
