#include "platform/Console.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <langinfo.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The terminal and its settings while echo is off, for the signal handler below.
int g_silencedTerminal = -1;
termios g_echoing{};

// A signal that ends the process while the password is typed puts the echo back first, so that
// the shell it returns to is not left without echo.
extern "C" void restoreEchoAndEnd(int signal) {
    ::tcsetattr(g_silencedTerminal, TCSANOW, &g_echoing);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Echo off on the terminal for its lifetime, also when a signal ends the process.
class EchoOff {
public:
    explicit EchoOff(int terminal) : m_terminal(terminal), m_silenced(::tcgetattr(terminal, &m_before) == 0) {
        if (!m_silenced) {
            return;
        }
        g_silencedTerminal = terminal;
        g_echoing = m_before;
        struct sigaction action {};
        action.sa_handler = restoreEchoAndEnd;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], &action, &m_handlers[i]);
        }
        termios silent = m_before;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(terminal, TCSAFLUSH, &silent);
    }
    ~EchoOff() {
        if (!m_silenced) {
            return;
        }
        ::tcsetattr(m_terminal, TCSAFLUSH, &m_before);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], &m_handlers[i], nullptr);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_terminal;
    termios m_before{};
    bool m_silenced;
    struct sigaction m_handlers[std::size(kEndingSignals)]{};
};

class TerminalFile {
public:
    TerminalFile() : m_fd(::open("/dev/tty", O_RDWR | O_CLOEXEC)) {}
    ~TerminalFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    TerminalFile(const TerminalFile&) = delete;
    TerminalFile& operator=(const TerminalFile&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Utf8Arguments::Utf8Arguments(int&, char**&) {}

// File names reach Firebird in the character set of the locale: the user's locale, and UTF-8 where
// it names none.
void useUtf8Console() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

bool outputIsTerminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

void enableTerminalControl() {}

std::optional<std::string> askWithoutEcho(const std::string& prompt) {
    const TerminalFile terminal;
    if (terminal.get() < 0) {
        return std::nullopt;
    }
    std::string answer;
    {
        const EchoOff silent(terminal.get());
        [[maybe_unused]] const auto shown = ::write(terminal.get(), prompt.data(), prompt.size());
        char c = 0;
        while (::read(terminal.get(), &c, 1) == 1 && c != '\n') {
            answer += c;
        }
    }
    [[maybe_unused]] const auto ended = ::write(terminal.get(), "\n", 1);
    return answer;
}

void keepRunningWhenOutputCloses() {
    ::signal(SIGPIPE, SIG_IGN);
}

// SIGINT and SIGTERM go to a thread of their own before Firebird starts its threads, so its
// engine cannot take them.
void routeStopRequests(std::function<void()> first, std::function<void()> second) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, first = std::move(first), second = std::move(second)] {
        int received = 0;
        sigwait(&signals, &received);
        first();
        sigwait(&signals, &received);
        second();
    }).detach();
}

} // namespace platform
