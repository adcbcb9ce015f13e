/*
 * Prepares, runs and reads one SQL statement through the Firebird interfaces within a Transaction.
 * The constructor turns the ":pN" parameters into SQL plus the order they take, prepares that
 * text, and builds a ParameterEncoder and a RowDecoder from the statement's metadata. execute and
 * open encode the values into the encoder's buffer. They call the server inside waitingForLocks
 * and answered, so lock timeouts can be tried again and a lost server abandons the attachment.
 * Rows land in the decoder's buffer and readRow turns them into m_row. Blobs travel through
 * readBlob and writeBlob in the same transaction. With gathering on, execute hands its values to a
 * BlockGatherer instead.
 */
#include "engine/firebird/Statement.h"

#include "engine/firebird/SqlText.h"

#include <algorithm>
#include <utility>

namespace engine::fb {
namespace {

// Blobs move in pieces of at most this many bytes: 70000 bytes are written as 32768, 32768 and
// 4464.
constexpr unsigned kBlobSegment = 32768;

// A call to the server; when the server has ended the attachment, its side of the
// attachment is closed before the failure goes on.
template <typename Call> decltype(auto) answered(Transaction& transaction, Call&& call) {
    try {
        return guarded(std::forward<Call>(call));
    } catch (const FbError& error) {
        // Only a server that can no longer be reached abandons the attachment. Other failures,
        // lock timeouts among them, go on unchanged for waitingForLocks and the caller.
        if (error.kind() == FailureKind::ServerUnreachable) {
            transaction.connection().abandon();
        }
        throw;
    }
}

std::string readBlob(Transaction& transaction, ISC_QUAD id) {
    return guarded([&] {
        Status status;
        BlobHandle blob(transaction.connection().handle()->openBlob(&status, transaction.handle(), &id, 0, nullptr));
        std::string bytes;
        std::vector<char> chunk(kBlobSegment);
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&status, static_cast<unsigned>(chunk.size()), chunk.data(), &length);
            // Any result other than a full or a partial segment stops the read, the end of the
            // blob among them.
            if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) {
                break;
            }
            bytes.append(chunk.data(), length);
        }
        endWith(blob, [](Firebird::IBlob* b, Firebird::ThrowStatusWrapper* s) { b->close(s); });
        return bytes;
    });
}

ISC_QUAD writeBlob(Transaction& transaction, const std::string& bytes) {
    return guarded([&] {
        Status status;
        ISC_QUAD id{};
        BlobHandle blob(transaction.connection().handle()->createBlob(&status, transaction.handle(), &id, 0, nullptr));
        for (size_t at = 0; at < bytes.size(); at += kBlobSegment) {
            const size_t length = std::min<size_t>(kBlobSegment, bytes.size() - at);
            blob->putSegment(&status, static_cast<unsigned>(length), bytes.data() + at);
        }
        endWith(blob, [](Firebird::IBlob* b, Firebird::ThrowStatusWrapper* s) { b->close(s); });
        return id;
    });
}

} // namespace

Statement::Statement(Transaction& transaction, const std::vector<std::string>& lines)
    : m_transaction(transaction), m_text(joinLines(lines)), m_observer(m_text) {
    // Rewriting and preparing both count as preparation time. m_text is declared before
    // m_observer, so it is already built when the observer keeps its reference to it.
    const auto timed = m_observer.preparation();
    const PreparedText prepared = rewriteParameters(m_text);
    // Preparing needs the transaction's handle, so the transaction is started here when it is not
    // active.
    m_transaction.start();
    m_observer.preparing();
    guarded([&] {
        Status status;
        m_statement.reset(m_transaction.connection().handle()->prepare(
            &status, m_transaction.handle(), 0, prepared.sql.c_str(), SQL_DIALECT_V6,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        m_input = std::make_unique<ParameterEncoder>(MetadataHandle(m_statement->getInputMetadata(&status)),
                                                     prepared.parameterOrder, m_text);
        const MetadataHandle output(m_statement->getOutputMetadata(&status));
        m_output = std::make_unique<RowDecoder>(*output, m_text);
    });
}

Statement::~Statement() = default;

void Statement::encode(const std::vector<SqlValue>& params) {
    m_input->encode(params, [this](const std::string& bytes) { return writeBlob(m_transaction, bytes); });
}

void Statement::readRow() {
    m_row = m_output->decode([this](ISC_QUAD id) { return readBlob(m_transaction, id); });
}

void Statement::execute(const std::vector<SqlValue>& params) {
    // The run is counted before any gathering, and the fault seam may throw here, so gathered runs
    // pass the same check as direct ones.
    m_observer.executing(m_transaction.connection().path());
    if (m_gatherer) {
        m_gatherer->add(params);
        return;
    }
    run(params);
}

void Statement::run(const std::vector<SqlValue>& params) {
    const auto timed = m_observer.serverWork();
    // A cursor that open() left open is dropped first. The transaction starts again when a commit
    // or rollback has ended it.
    closeCursor();
    m_transaction.start();
    encode(params);
    // The row is cleared before the call, so a failed run leaves no row from an earlier one.
    m_row.clear();
    // Lock timeouts are tried again outside answered, so each try that loses the server still
    // abandons the attachment.
    m_transaction.waitingForLocks([&] {
        answered(m_transaction, [&] {
            Status status;
            m_statement->execute(&status, m_transaction.handle(), m_input->metadata(), m_input->buffer(),
                                 m_output->metadata(), m_output->buffer());
        });
    });
    // A statement with output columns returns its singleton row in the output buffer, which is
    // read into m_row here.
    if (m_output->metadata()) {
        readRow();
    }
}

bool Statement::gatherRuns(size_t perTrip) {
    // The gatherer is made only once, and later calls keep the first perTrip. BlockGatherer::over
    // can answer null, and the result is then false.
    if (!m_gatherer) {
        m_gatherer = BlockGatherer::over(*this, perTrip);
    }
    return m_gatherer != nullptr;
}

void Statement::sendGathered() {
    if (m_gatherer) {
        m_gatherer->sendAll();
    }
}

void Statement::open(const std::vector<SqlValue>& params) {
    const auto timed = m_observer.serverWork();
    m_observer.opening();
    closeCursor();
    m_transaction.start();
    encode(params);
    m_row.clear();
    m_transaction.waitingForLocks([&] {
        answered(m_transaction, [&] {
            Status status;
            m_cursor.reset(m_statement->openCursor(&status, m_transaction.handle(), m_input->metadata(),
                                                   m_input->buffer(), m_output->metadata(), 0));
        });
    });
}

bool Statement::fetch() {
    const auto timed = m_observer.serverWork();
    // The row is emptied first, so row() is empty once the rows are over or when no cursor is
    // open.
    m_row.clear();
    if (!m_cursor) {
        return false;
    }
    const bool found = answered(m_transaction, [&] {
        Status status;
        return m_cursor->fetchNext(&status, m_output->buffer()) == Firebird::IStatus::RESULT_OK;
    });
    // Any answer but a row ends the rows. The cursor is closed so that cursorOpen() turns false.
    if (!found) {
        closeCursor();
        return false;
    }
    readRow();
    m_observer.fetched();
    return true;
}

void Statement::closeCursor() noexcept {
    m_cursor.reset();
}

bool Statement::cursorOpen() const {
    return m_cursor != nullptr;
}

} // namespace engine::fb
