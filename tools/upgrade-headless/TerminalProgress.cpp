/*
 * Keeps a one-line progress display on the terminal below the run log. Every public method takes
 * m_mutex, erases the line with clear() before any other output, hands the work to
 * ConsoleUserInterface where there is any, and redraws with draw(). A background jthread, started
 * by the constructor and stopped and joined by the destructor, redraws about once a second so the
 * elapsed time keeps moving. draw writes only when forced or when 200 ms have passed, and never
 * after lastNotice.
 */
#include "TerminalProgress.h"

#include "platform/Console.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace headless {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr auto kTick = std::chrono::seconds(1);
constexpr int kBarWidth = 20;
// Back to the start of the line and erase it.
constexpr const char* kEraseLine = "\r\033[K";

// At most the number of characters (UTF-8 code points), so that the line never wraps.
std::string cutTo(const std::string& text, int characters) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx). With a
        // limit of 3, "абвг" (two bytes per letter) is cut at byte 6, before the fourth letter.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++count > characters) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string trimmed(const std::string& text) {
    // Only leading spaces are removed. A text of spaces alone gives an empty pack name, which
    // progressLine then leaves out.
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

TerminalProgress::TerminalProgress() : m_ticker([this](std::stop_token stop) { tick(std::move(stop)); }) {}

// The ticker is stopped and joined before clear, so it cannot draw again after the line has been
// erased.
TerminalProgress::~TerminalProgress() {
    m_ticker.request_stop();
    m_ticker.join();
    clear();
}

void TerminalProgress::tick(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        // The predicate is always false, so the wait ends only after kTick or on a stop request;
        // while waiting, m_mutex is released for the other methods.
        m_wake.wait_for(lock, stop, kTick, [] { return false; });
        if (!stop.stop_requested() && m_shown) {
            draw(Redraw::WhenDue);
        }
    }
}

void TerminalProgress::notice(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    // The line comes back only if it was on the screen before, so a notice that arrives before the
    // first draw does not start the display.
    const bool shown = m_shown;
    clear();
    std::cerr << text << std::endl;
    if (shown) {
        draw(Redraw::Now);
    }
}

void TerminalProgress::lastNotice(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    clear();
    std::cerr << text << std::endl;
    // After this no draw writes anything, so the last notice stays the final line.
    m_ended = true;
}

void TerminalProgress::showMessage(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    clear();
    ConsoleUserInterface::showMessage(text);
    draw(Redraw::Now);
}

bool TerminalProgress::askYesNo(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    clear();
    // The mutex is held while the user answers, so the ticker cannot draw over the question.
    const bool answer = ConsoleUserInterface::askYesNo(text);
    draw(Redraw::Now);
    return answer;
}

void TerminalProgress::overallGaugeAdd(int steps) {
    const std::lock_guard lock(m_mutex);
    ConsoleUserInterface::overallGaugeAdd(steps);
    draw(Redraw::WhenDue);
}

void TerminalProgress::overallGaugeReset(int maximum) {
    const std::lock_guard lock(m_mutex);
    ConsoleUserInterface::overallGaugeReset(maximum);
    m_scale = maximum;
    draw(Redraw::WhenDue);
}

void TerminalProgress::stepLabel(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    m_pack = trimmed(text);
    draw(Redraw::WhenDue);
}

void TerminalProgress::innerGaugeShow(int maximum) {
    const std::lock_guard lock(m_mutex);
    m_innerMaximum = maximum;
    m_inner = 0;
    m_innerVisible = true;
    draw(Redraw::WhenDue);
}

void TerminalProgress::innerGaugeNext() {
    const std::lock_guard lock(m_mutex);
    // The value is clamped, so extra steps leave the bar full instead of overfilled.
    m_inner = std::min(m_inner + 1, m_innerMaximum);
    draw(Redraw::WhenDue);
}

void TerminalProgress::innerGaugeHide() {
    const std::lock_guard lock(m_mutex);
    m_innerVisible = false;
    draw(Redraw::WhenDue);
}

void TerminalProgress::runLogLine(const std::string& line) {
    const std::lock_guard lock(m_mutex);
    clear();
    ConsoleUserInterface::runLogLine(line);
    draw(Redraw::Now);
}

// A new database is shown at once: it changes a few times a pack, and the line must name each one.
void TerminalProgress::databaseUnderWay(const std::string& name) {
    const std::lock_guard lock(m_mutex);
    m_database = name;
    draw(Redraw::Now);
}

std::string TerminalProgress::progressLine() {
    // Elapsed time is shown as minutes:seconds, so 125 s gives "2:05".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_start).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    std::string line = elapsed;
    if (!m_pack.empty()) {
        line += "  " + m_pack;
    }
    if (!m_database.empty()) {
        line += "  " + m_database;
    }
    if (m_scale > 0) {
        line += "  step " + std::to_string(overallGaugePosition()) + " of " + std::to_string(m_scale);
    }
    if (m_innerVisible && m_innerMaximum > 0) {
        // With the guard above against a zero maximum, 3 of 8 fills 3*20/8 = 7 cells with '#' and
        // leaves 13 as '.'.
        const int filled = m_inner * kBarWidth / m_innerMaximum;
        line += "  [" + std::string(static_cast<size_t>(filled), '#') +
                std::string(static_cast<size_t>(kBarWidth - filled), '.') + "]";
    }
    return line;
}

void TerminalProgress::draw(Redraw when) {
    const auto now = Clock::now();
    if (m_ended) {
        return;
    }
    // Only a forced redraw, or one at least 200 ms after the last, writes anything; a line that is
    // not shown is drawn at once in either case.
    if (when == Redraw::WhenDue && m_shown && now - m_drawn < kRedrawInterval) {
        return;
    }
    // The line is cut one column short of the terminal width, so the cursor stays on the same line
    // and the erase-and-rewrite keeps working.
    std::cout << kEraseLine << cutTo(progressLine(), platform::terminalColumns() - 1) << std::flush;
    m_shown = true;
    m_drawn = now;
}

void TerminalProgress::clear() {
    // Only a shown line is erased, so a second call in a row writes nothing.
    if (m_shown) {
        std::cout << kEraseLine << std::flush;
        m_shown = false;
    }
}

} // namespace headless
