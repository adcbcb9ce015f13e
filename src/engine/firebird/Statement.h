#pragma once

#include "engine/firebird/BlockGatherer.h"
#include "engine/firebird/MessageCodec.h"
#include "engine/firebird/SqlValue.h"
#include "engine/firebird/StatementObserver.h"
#include "engine/firebird/Transaction.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::fb {

// A statement prepared once and run any number of times with new parameter
// values. Its text is a list of lines sent joined by line breaks, with
// positional parameters ":p0", ":p1", ... bound by their number; the values
// travel as ParameterEncoder lays them out and rows come back as RowDecoder
// reads them. Every failure is thrown as FbError.
class Statement {
public:
    // Prepares the lines in the transaction's attachment, starting the transaction when it is not active.
    Statement(Transaction& transaction, const std::vector<std::string>& lines);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs a statement that yields no rows (a singleton result is kept as the row).
    void execute(const std::vector<SqlValue>& params = {});
    // Opens the rows of a selecting statement; fetch() then steps through them.
    void open(const std::vector<SqlValue>& params = {});
    // Reads the next row; false when there is none (the cursor is then closed).
    bool fetch();
    void closeCursor() noexcept;
    bool cursorOpen() const;

    // From now on the runs of execute() travel `perTrip` at a time in one EXECUTE BLOCK
    // (see BlockGatherer); the answer says whether the statement can gather.
    bool gatherRuns(size_t perTrip);
    // Sends the runs still gathered; the writer calls it before its commit.
    void sendGathered();

    const std::vector<SqlValue>& row() const { return m_row; }
    // The lines as they were sent.
    const std::string& text() const { return m_text; }
    Transaction& transaction() const { return m_transaction; }

private:
    friend class BlockGatherer;

    // One execution with the server, never gathered.
    void run(const std::vector<SqlValue>& params);
    void encode(const std::vector<SqlValue>& params);
    void readRow();

    Transaction& m_transaction;
    std::string m_text;
    StatementObserver m_observer;
    StatementHandle m_statement;
    CursorHandle m_cursor;
    std::unique_ptr<ParameterEncoder> m_input;
    std::unique_ptr<RowDecoder> m_output;
    std::vector<SqlValue> m_row;
    std::unique_ptr<BlockGatherer> m_gatherer;
};

} // namespace engine::fb
