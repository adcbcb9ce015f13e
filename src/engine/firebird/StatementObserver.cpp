/*
 * Watches each Statement from outside it. A trace shared by the whole process sees each text
 * before it is prepared. Each execution passes a write-fault seam that can fail it as a full disk
 * would. While statement times are on, Timed guards add the length of each call to totals, which
 * the destructor prints to standard error on one line.
 */
#include "engine/firebird/StatementObserver.h"

#include "engine/firebird/FbStatus.h"
#include "platform/Switches.h"
#include "platform/SystemError.h"
#include "platform/WriteFault.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iberror.h>
#include <utility>

namespace engine::fb {
namespace {

StatementTrace& trace() {
    static StatementTrace instance;
    return instance;
}

} // namespace

void setStatementTrace(StatementTrace t) {
    trace() = std::move(t);
}

bool statementTimesOn() {
    // The environment is read once and the answer is kept; only the exact value "1" turns times
    // on.
    static const bool on = [] {
        const char* flag = std::getenv(platform::switches::kStatementTimes);
        return flag != nullptr && std::string(flag) == "1";
    }();
    return on;
}

// With times off no clock is read, and the destructor adds nothing.
StatementObserver::Timed::Timed(bool on, Clock::duration& total) : m_total(on ? &total : nullptr) {
    if (m_total) {
        m_start = Clock::now();
    }
}

StatementObserver::Timed::~Timed() {
    if (m_total) {
        *m_total += Clock::now() - m_start;
    }
}

StatementObserver::StatementObserver(const std::string& text) : m_text(text), m_timed(statementTimesOn()) {}

StatementObserver::~StatementObserver() {
    if (!m_timed) {
        return;
    }
    // Line breaks become blanks, so each statement stays one line of standard error.
    std::string oneLine = m_text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::fprintf(stderr, "statement %.3f s, prepare %.3f s, %zu runs, %zu rows: %s\n", seconds(m_runTime),
                 seconds(m_prepareTime), m_runs, m_rows, oneLine.c_str());
}

void StatementObserver::preparing() const {
    if (trace()) {
        trace()(m_text);
    }
}

void StatementObserver::executing(const std::string& path) {
    // The seam fails before the run is counted, so a faked full disk adds nothing to the runs.
    if (platform::writeFaultDue(path, m_text)) {
        throw FbError("I/O error during \"write\" operation\n-No space left on device",
                      {isc_io_error, isc_io_write_err}, "08001", platform::diskFullCode());
    }
    ++m_runs;
}

} // namespace engine::fb
