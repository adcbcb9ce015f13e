/*
 * Ties a transaction's start and end to a ReadScope's lifetime. Construction starts the
 * transaction, and finish closes the query and commits. A destructor reached without finish closes
 * the query and ends the transaction through endAfterFailure.
 */
#include "engine/ReadScope.h"

namespace engine {

void endAfterFailure(fb::Transaction& transaction, OnFailure onFailure) noexcept {
    if (onFailure == OnFailure::Commit) {
        try {
            transaction.commit();
        } catch (const fb::FbError&) {
            // A failed commit rolled the transaction back already.
        }
    } else {
        transaction.rollback();
    }
}

ReadScope::ReadScope(fb::Query& query, fb::Transaction& transaction, OnFailure onFailure)
    : m_query(&query), m_transaction(transaction), m_onFailure(onFailure) {
    m_query->close();
    m_transaction.start();
}

ReadScope::ReadScope(fb::Transaction& transaction, OnFailure onFailure)
    : m_query(nullptr), m_transaction(transaction), m_onFailure(onFailure) {
    m_transaction.start();
}

ReadScope::~ReadScope() {
    if (m_finished) {
        return;
    }
    if (m_query) {
        m_query->close();
    }
    endAfterFailure(m_transaction, m_onFailure);
}

void ReadScope::finish() {
    if (m_query) {
        m_query->close();
    }
    // The scope is marked finished before the commit, so a commit that throws is not ended a
    // second time by the destructor.
    m_finished = true;
    m_transaction.commit();
}

} // namespace engine
