#include "platform/NamedLock.h"

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

#include <windows.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr const wchar_t* kWindowClass = L"zuruzod-program-title";

LRESULT CALLBACK titleWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window captioned with the program's title, as the application window of the
// suite's programs is. It lives on a thread of its own that answers its messages, so that it never
// holds up a program that broadcasts to every window, whatever the rest of this process does.
class TitleWindow {
public:
    explicit TitleWindow(const std::wstring& title) {
        std::promise<HWND> created;
        auto window = created.get_future();
        m_thread = std::thread([title, &created] { run(title, created); });
        m_window = window.get();
    }
    ~TitleWindow() {
        if (m_window != nullptr) {
            ::PostMessageW(m_window, WM_CLOSE, 0, 0);
        }
        m_thread.join();
    }
    TitleWindow(const TitleWindow&) = delete;
    TitleWindow& operator=(const TitleWindow&) = delete;

    HWND get() const { return m_window; }

private:
    static void run(const std::wstring& title, std::promise<HWND>& created) {
        static std::once_flag registered;
        std::call_once(registered, [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = titleWindowProcedure;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kWindowClass;
            ::RegisterClassW(&windowClass);
        });
        const HWND window = ::CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
        created.set_value(window);
        if (window == nullptr) {
            return;
        }
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

    HWND m_window = nullptr;
    std::thread m_thread;
};

// The walk of the single-copy check: the top-level windows in Z order from the first of the list,
// leaving out the asker's own window, owned windows and windows without a caption; a caption counts
// by its first 128 characters, compared exactly.
bool titledWindowExists(const std::wstring& title, HWND own) {
    const HWND start = own != nullptr ? own : ::GetTopWindow(nullptr);
    for (HWND window = ::GetWindow(start, GW_HWNDFIRST); window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window == own || ::GetWindow(window, GW_OWNER) != nullptr) {
            continue;
        }
        wchar_t caption[256];
        const int length = ::GetWindowTextW(window, caption, 256);
        if (length == 0) {
            continue;
        }
        if (std::wstring(caption, static_cast<size_t>(std::min(length, 128))) == title) {
            return true;
        }
    }
    return false;
}

std::string windowPlace(const std::string& title) {
    return "the top-level window \"" + title + "\"";
}

} // namespace

struct NamedLock::Holder {
    std::unique_ptr<TitleWindow> window;
    WindowsHandle file;
};

NamedLock::NamedLock(std::string name) : m_place(windowPlace(name)), m_title(std::move(name)) {}

NamedLock::NamedLock(AtPath path) : m_place(std::move(path.file)) {}

NamedLock::~NamedLock() {
    release();
}

bool NamedLock::held() const {
    return m_holder != nullptr;
}

std::string NamedLock::placeOf(const std::string& name) {
    return windowPlace(name);
}

NamedLock::Result NamedLock::tryAcquire() {
    if (held()) {
        return Result::Acquired;
    }
    auto holder = std::make_unique<Holder>();
    if (!m_title.empty()) {
        // The window is there before the walk, as the application window is when the suite checks:
        // two copies started at once both step back rather than both run.
        holder->window = std::make_unique<TitleWindow>(wide(m_title));
        if (holder->window->get() == nullptr) {
            return Result::Unavailable;
        }
        if (titledWindowExists(wide(m_title), holder->window->get())) {
            return Result::HeldElsewhere;
        }
        m_holder = std::move(holder);
        return Result::Acquired;
    }
    // Reading is enough to lock, so a file another user made can be locked too.
    holder->file.reset(::CreateFileW(wide(m_place).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!holder->file) {
        return Result::Unavailable;
    }
    OVERLAPPED from{};
    if (::LockFileEx(holder->file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from) == 0) {
        const DWORD error = ::GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Result::HeldElsewhere : Result::Unavailable;
    }
    m_holder = std::move(holder);
    return Result::Acquired;
}

// Closing the file drops its lock; the file stays, as on the other platforms.
void NamedLock::release() {
    m_holder.reset();
}

bool NamedLock::isHeldElsewhere(const std::string& name) {
    return titledWindowExists(wide(name), nullptr);
}

bool suiteProgramRunning(const std::string& windowClass) {
    return ::FindWindowW(wide(windowClass).c_str(), nullptr) != nullptr;
}

} // namespace platform
