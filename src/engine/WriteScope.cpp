/*
 * Ends a write's transaction once: finish() closes the queries and commits, while failed() or the
 * destructor close them and leave the ending to endAfterFailure under the scope's rule.
 */
#include "engine/WriteScope.h"

#include "engine/DataModule.h"

namespace engine {

WriteScope::WriteScope(TDM1& dm, fb::Transaction& transaction, OnFailure onFailure, std::vector<fb::Query*> queries)
    : m_dm(dm), m_transaction(transaction), m_onFailure(onFailure), m_queries(std::move(queries)) {}

WriteScope::~WriteScope() {
    end();
}

void WriteScope::end() noexcept {
    if (m_ended) {
        return;
    }
    m_ended = true;
    for (fb::Query* query : m_queries) {
        query->close();
    }
    endAfterFailure(m_transaction, m_onFailure);
}

void WriteScope::finish() {
    for (fb::Query* query : m_queries) {
        query->close();
    }
    // Set before the commit, so the destructor does not end the transaction again when the commit
    // throws.
    m_ended = true;
    m_transaction.commit();
}

void WriteScope::failed(const std::exception& error) noexcept {
    end();
    m_dm.logFailure(m_statement, error);
}

} // namespace engine
