/*
 * Holds one kernel handle with move-only ownership and closes it on reset or destruction.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Owns a kernel handle (a file, a process, a pipe, a job) and closes it once.
class WindowsHandle {
public:
    WindowsHandle() = default;
    // INVALID_HANDLE_VALUE, which some Windows calls return on failure, is stored as null, so one
    // null test covers both forms of failure.
    explicit WindowsHandle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~WindowsHandle() { reset(); }
    WindowsHandle(WindowsHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    WindowsHandle& operator=(WindowsHandle&& other) noexcept {
        if (this != &other) {
            // Takes the other object's handle before closing this one. The self-check keeps a
            // self-move from closing the handle it would keep.
            reset(std::exchange(other.m_handle, nullptr));
        }
        return *this;
    }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(HANDLE handle = nullptr) {
        if (m_handle != nullptr) {
            ::CloseHandle(m_handle);
        }
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

private:
    HANDLE m_handle = nullptr;
};

} // namespace platform
