/*
 * Tests for platform::NamedLock: a second holder is refused until the first releases, a holder may
 * acquire again, a name never taken is free, and locks at an explicit path work, including a
 * Cyrillic folder and a folder that does not exist. On Windows further tests check which top-level
 * window captions count as another copy and that the suite's program is found by its window class;
 * on other platforms a test checks the lock file's name. Every name carries the process id, so
 * concurrent test runs do not collide.
 */
#include "platform/NamedLock.h"
#include "platform/FileSystem.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include "platform/WideText.h"

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string uniqueName(const std::string& what) {
#ifdef _WIN32
    return "zuruzod-test-" + what + "-" + std::to_string(::GetCurrentProcessId());
#else
    return "zuruzod-test-" + what + "-" + std::to_string(::getpid());
#endif
}

// Lock files stay behind by design; a test takes its own away. A lock of a name on Windows is a window.
struct LockFileRemover {
    // On platforms other than Windows the destructor deletes fileOf(name). The remover is declared
    // before the locks in each test, so it is destroyed after they have released.
    std::string name;
#ifndef _WIN32
    ~LockFileRemover() {
        std::filesystem::remove(platform::NamedLock::fileOf(name));
    }
#endif
};

TEST(NamedLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    const std::string name = uniqueName("pair");
    const LockFileRemover remover{name};
    platform::NamedLock first(name);
    platform::NamedLock second(name);
    ASSERT_EQ(first.tryAcquire(), platform::NamedLock::Result::Acquired);
    EXPECT_EQ(second.tryAcquire(), platform::NamedLock::Result::HeldElsewhere);
    EXPECT_TRUE(platform::NamedLock::isHeldElsewhere(name));
    first.release();
    EXPECT_FALSE(platform::NamedLock::isHeldElsewhere(name));
    EXPECT_EQ(second.tryAcquire(), platform::NamedLock::Result::Acquired);
}

TEST(NamedLockTest, HolderMayAskAgain) {
    const LockFileRemover remover{uniqueName("again")};
    platform::NamedLock lock(remover.name);
    ASSERT_EQ(lock.tryAcquire(), platform::NamedLock::Result::Acquired);
    // Asking again while already holding the lock returns Acquired, not HeldElsewhere.
    EXPECT_EQ(lock.tryAcquire(), platform::NamedLock::Result::Acquired);
    EXPECT_TRUE(lock.held());
}

TEST(NamedLockTest, NobodyHoldsANameNeverTaken) {
    EXPECT_FALSE(platform::NamedLock::isHeldElsewhere(uniqueName("never")));
}

// The installation's lock file, in a folder with a Cyrillic name as the suite's data root may have.
TEST(NamedLockTest, TheLockAtAPathHasOneHolderAtATime) {
    testing_support::TempDir folder;
    const std::string file = folder.path() + "Данные" + platform::kSeparator + "zuruzod-upgrade.lock";
    ASSERT_TRUE(platform::createDirectories(folder.path() + "Данные"));
    platform::NamedLock first(platform::NamedLock::AtPath{file});
    platform::NamedLock second(platform::NamedLock::AtPath{file});
    EXPECT_EQ(first.place(), file);
    ASSERT_EQ(first.tryAcquire(), platform::NamedLock::Result::Acquired);
    EXPECT_TRUE(platform::fileExists(file));
    EXPECT_EQ(second.tryAcquire(), platform::NamedLock::Result::HeldElsewhere);
    first.release();
    EXPECT_EQ(second.tryAcquire(), platform::NamedLock::Result::Acquired);
    second.release();
    // A lock file in a missing folder gives Unavailable, which is kept distinct from
    // HeldElsewhere.
    const platform::NamedLock::AtPath nowhere{folder.path() + "нет такой папки" + platform::kSeparator + "x.lock"};
    EXPECT_EQ(platform::NamedLock(nowhere).tryAcquire(), platform::NamedLock::Result::Unavailable);
}

#ifdef _WIN32
// A top-level window for the life of the object, as another program would show it.
class Window {
public:
    // A zero-size STATIC window that is never shown. Passing an owner makes it an owned window,
    // which does not count as another copy.
    Window(const std::string& caption, HWND owner = nullptr)
        : m_window(::CreateWindowExW(0, L"STATIC", platform::wide(caption).c_str(), WS_OVERLAPPED, 0, 0, 0, 0, owner,
                                     nullptr, nullptr, nullptr)) {}
    ~Window() { ::DestroyWindow(m_window); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

// Another copy is a top-level window without an owner whose caption is the title exactly.
TEST(NamedLockTest, AnotherCopyIsAWindowCaptionedExactlyWithTheTitle) {
    const std::string title = uniqueName("title");
    const Window owner("owner of " + title);
    struct Case {
        std::string caption;
        bool owned;
        bool anotherCopy;
    };
    // The cases add a trailing space, change the first character, drop the last character and use
    // an owned window, and none of these counts. The last caption pads the title with spaces to
    // 128 characters and adds "tail"; its lock name at the check below is those first 128
    // characters.
    const Case cases[] = {
        {title, false, true},
        {title + " ", false, false},
        {"Z" + title.substr(1), false, false},
        {title.substr(0, title.size() - 1), false, false},
        {title, true, false},
        // The caption counts by its first 128 characters.
        {title + std::string(128 - title.size(), ' ') + "tail", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.caption + "\"" + (c.owned ? ", owned" : ""));
        const Window other(c.caption, c.owned ? owner.get() : nullptr);
        ASSERT_NE(other.get(), nullptr);
        const std::string name = c.caption.size() > 128 ? c.caption.substr(0, 128) : title;
        EXPECT_EQ(platform::NamedLock::isHeldElsewhere(name), c.anotherCopy);
        platform::NamedLock copy(name);
        EXPECT_EQ(copy.tryAcquire(),
                  c.anotherCopy ? platform::NamedLock::Result::HeldElsewhere : platform::NamedLock::Result::Acquired);
    }
    // placeOf describes the holder as the window with that caption.
    EXPECT_EQ(platform::NamedLock::placeOf(title), "the top-level window \"" + title + "\"");
}

// The suite's database-choice program is known by its window class, whatever its title.
TEST(NamedLockTest, TheSuitesProgramIsFoundByItsWindowClass) {
    // The window is created with an empty title, so it can only be found by its registered class.
    // Once it is destroyed, it is no longer found.
    const std::wstring windowClass = platform::wide(uniqueName("class"));
    WNDCLASSW description{};
    description.lpfnWndProc = ::DefWindowProcW;
    description.lpszClassName = windowClass.c_str();
    ASSERT_NE(::RegisterClassW(&description), 0);
    EXPECT_FALSE(platform::suiteProgramRunning(platform::narrow(windowClass)));
    const HWND window =
        ::CreateWindowExW(0, windowClass.c_str(), L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(platform::suiteProgramRunning(platform::narrow(windowClass)));
    ::DestroyWindow(window);
    EXPECT_FALSE(platform::suiteProgramRunning(platform::narrow(windowClass)));
}
#else
// The file name carries the name, the user id and ".lock". A name containing a slash must not
// appear verbatim, so it cannot add a directory to the path.
TEST(NamedLockTest, LockFileIsNamedAfterTheNameAndTheUser) {
    const std::string file = platform::NamedLock::fileOf("zuruzod 8e");
    EXPECT_NE(file.find("/zuruzod 8e." + std::to_string(::getuid()) + ".lock"), std::string::npos) << file;
    EXPECT_EQ(platform::NamedLock::fileOf("a/b").find("a/b"), std::string::npos);
}
#endif

} // namespace
