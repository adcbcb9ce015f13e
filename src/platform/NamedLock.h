#pragma once

#include <memory>
#include <string>

namespace platform {

// A lock named across the processes of one machine, dropped by the system when the holding process
// ends, however it ends.
//
// A lock of a name is the program's single copy. On Windows it is the program's title on a hidden
// top-level window, and another copy is any other top-level window without an owner captioned with
// that title, as the suite recognises its programs. Elsewhere it is a file in the user's runtime
// folder, held with flock.
//
// A lock at a path is a file that every user and session of an installation agree on, held with
// LockFileEx on Windows and with flock elsewhere.
class NamedLock {
public:
    enum class Result {
        Acquired,      // this object holds the lock
        HeldElsewhere, // another holder has it
        Unavailable,   // the lock cannot be made or taken
    };

    struct AtPath {
        std::string file;
    };

    explicit NamedLock(std::string name);
    explicit NamedLock(AtPath path);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Takes the lock without waiting; Acquired again when this object already holds it.
    Result tryAcquire();
    void release();
    bool held() const;
    // What carries the lock, as an administrator would look for it: its file, or its window.
    const std::string& place() const { return m_place; }

    // Whether some holder other than the asker has the named lock; creates nothing.
    static bool isHeldElsewhere(const std::string& name);
    static std::string placeOf(const std::string& name);
#ifndef _WIN32
    const std::string& file() const {
        return m_place;
    }
    // "$XDG_RUNTIME_DIR/<name>.<uid>.lock", or under /tmp without a runtime folder.
    static std::string fileOf(const std::string& name);
#endif

private:
    std::string m_place;
#ifdef _WIN32
    struct Holder;
    std::string m_title; // empty for a lock at a path
    std::unique_ptr<Holder> m_holder;
#else
    // Who else may open the file: only its owner for a lock of one user.
    unsigned m_mode = 0600;
    int m_fd = -1;
#endif
};

// Whether the suite's program that announces itself by that name is running: on Windows a top-level
// window of that class exists (FindWindowW, any title); elsewhere another process holds the lock of
// that name.
bool suiteProgramRunning(const std::string& windowClass);

} // namespace platform
