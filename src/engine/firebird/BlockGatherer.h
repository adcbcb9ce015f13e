#pragma once

#include "engine/firebird/SqlValue.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::fb {

class Statement;

// Gathers the runs of a writing statement and sends `perTrip` of them at a time as one EXECUTE
// BLOCK, prepared once, that carries their parameter sets; for attachments where every run is a
// round trip. A block that fails is run again one set at a time, so that the rows before the
// failing set are written and the failure is the one that set gives on its own; a block that
// fails because the server is gone, or on a lock another transaction holds, fails as it is.
class BlockGatherer {
public:
    // None when the statement cannot gather: only a writing statement (INSERT, UPDATE, DELETE)
    // without a result, whose parameter types a block can declare, does.
    static std::unique_ptr<BlockGatherer> over(Statement& statement, size_t perTrip);
    ~BlockGatherer();
    BlockGatherer(const BlockGatherer&) = delete;
    BlockGatherer& operator=(const BlockGatherer&) = delete;

    // Keeps one run; a full trip is sent.
    void add(const std::vector<SqlValue>& params);
    // Sends the runs still gathered.
    void sendAll();

private:
    BlockGatherer(Statement& statement, size_t perTrip, std::unique_ptr<Statement> block);
    void sendBlock();
    void runOneByOne();

    Statement& m_statement;
    size_t m_perTrip;
    std::unique_ptr<Statement> m_block;
    std::vector<std::vector<SqlValue>> m_runs;
};

} // namespace engine::fb
