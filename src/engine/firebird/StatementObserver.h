#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine::fb {

// Sees every statement text just before it is prepared; for traces and tests.
using StatementTrace = std::function<void(const std::string& sql)>;
void setStatementTrace(StatementTrace trace);

// With ZURUZOD_STATEMENT_TIMES=1 in the environment every statement tells on
// standard error, when it is freed, how long it took to prepare, how long its
// executions, opens and fetches took in all, and how often it ran: one line
// "statement SECONDS s, prepare SECONDS s, RUNS runs, ROWS rows: SQL".
bool statementTimesOn();

// What is watched of one statement from outside it: the trace sees its text before it is
// prepared, the fault seam of the run checks (platform::writeFaultDue) may fail an execution
// as a full disk would, and its times are told when it goes while statement times are on.
class StatementObserver {
    using Clock = std::chrono::steady_clock;

public:
    // Adds the time of one call to a total, when the statement keeps its times.
    class Timed {
    public:
        Timed(bool on, Clock::duration& total);
        ~Timed();
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Clock::duration* m_total;
        Clock::time_point m_start;
    };

    // `text` stays the statement's for as long as the observer lives.
    explicit StatementObserver(const std::string& text);
    ~StatementObserver();
    StatementObserver(const StatementObserver&) = delete;
    StatementObserver& operator=(const StatementObserver&) = delete;

    // The statement is about to be prepared.
    void preparing() const;
    // An execution is about to run on the database at `path`; throws the failure of a full disk
    // when the fault seam says this one fails.
    void executing(const std::string& path);
    void opening() { ++m_runs; }
    void fetched() { ++m_rows; }

    [[nodiscard]] Timed preparation() { return Timed(m_timed, m_prepareTime); }
    [[nodiscard]] Timed serverWork() { return Timed(m_timed, m_runTime); }

private:
    const std::string& m_text;
    bool m_timed = false;
    Clock::duration m_prepareTime{};
    Clock::duration m_runTime{};
    std::size_t m_runs = 0;
    std::size_t m_rows = 0;
};

} // namespace engine::fb
