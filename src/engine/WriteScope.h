#pragma once

#include "engine/ReadScope.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"

#include <exception>
#include <string>
#include <vector>

namespace engine {

class TDM1;

// One write in a transaction of the data module: it ends with the transaction committed by
// finish() or, on any other way out, committed or rolled back as `onFailure` says, so that
// nothing of a failed write stays behind for the next one to commit. It knows the statement
// under way, so that a failure is recorded with the statement that met it.
class WriteScope {
public:
    // The `queries` of the transaction are closed before it ends.
    WriteScope(TDM1& dm, fb::Transaction& transaction, OnFailure onFailure = OnFailure::RollBack,
               std::vector<fb::Query*> queries = {});
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    // The statement sent from now on; until one is, a failure is the starting of the transaction.
    void sending(std::string statement) { m_statement = std::move(statement); }
    const std::string& statement() const { return m_statement; }

    // Closes the queries and commits; a failed commit is thrown (and rolled back).
    void finish();
    // Ends the transaction as the failure rule says, and records the failure with the statement
    // under way in the run and the event log; never fails itself.
    void failed(const std::exception& error) noexcept;

private:
    void end() noexcept;

    TDM1& m_dm;
    fb::Transaction& m_transaction;
    OnFailure m_onFailure;
    std::vector<fb::Query*> m_queries;
    std::string m_statement = "SET TRANSACTION";
    bool m_ended = false;
};

} // namespace engine
