#include "engine/firebird/BlockGatherer.h"

#include "engine/firebird/Query.h"
#include "engine/firebird/SqlText.h"
#include "engine/firebird/Statement.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace engine::fb {
namespace {

// A block's text and message stay well inside what Firebird takes (64 KB each).
constexpr size_t kLongestBlockText = 60000;
constexpr size_t kLongestBlockMessage = 60000;

bool writesRows(const std::string& sql) {
    const size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return false;
    }
    const std::string word = platform::upperAscii(sql.substr(start, 7));
    return word.starts_with("INSERT") || word.starts_with("UPDATE") || word.starts_with("DELETE");
}

std::string blockParameter(size_t occurrence, size_t copy) {
    return "B" + std::to_string(occurrence) + "_" + std::to_string(copy);
}

// A character set's name and the bytes its widest character takes.
std::pair<std::string, unsigned> characterSet(unsigned id, Transaction& transaction) {
    Statement lookup(transaction, {"SELECT TRIM(RDB$CHARACTER_SET_NAME), RDB$BYTES_PER_CHARACTER",
                                   "FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID = :p0"});
    lookup.execute({static_cast<std::int64_t>(id)});
    const auto& row = lookup.row();
    if (row.size() != 2 || isNull(row[0])) {
        throw FbError("the character set " + std::to_string(id) + " is not in the catalogue");
    }
    return {toText(row[0]), static_cast<unsigned>(std::max<std::int64_t>(integerOf(row[1]), 1))};
}

std::string numeric(const char* plain, int digits, int scale) {
    return scale == 0 ? std::string(plain) : "NUMERIC(" + std::to_string(digits) + "," + std::to_string(-scale) + ")";
}

// The type a block declares for a parameter so that it takes its values exactly as the
// statement's own parameter does; none for a type it cannot declare.
std::optional<std::string> declaredType(Firebird::IMessageMetadata& meta, unsigned i, Transaction& transaction) {
    Status status;
    const unsigned type = meta.getType(&status, i) & ~1u;
    const int scale = meta.getScale(&status, i);
    switch (type) {
    case SQL_SHORT:
        return numeric("SMALLINT", 4, scale);
    case SQL_LONG:
        return numeric("INTEGER", 9, scale);
    case SQL_INT64:
        return numeric("BIGINT", 18, scale);
    case SQL_FLOAT:
        return "FLOAT";
    case SQL_DOUBLE:
        return "DOUBLE PRECISION";
    case SQL_TYPE_DATE:
        return "DATE";
    case SQL_TYPE_TIME:
        return "TIME";
    case SQL_TIMESTAMP:
        return "TIMESTAMP";
    case SQL_BOOLEAN:
        return "BOOLEAN";
    case SQL_TEXT:
    case SQL_VARYING: {
        const auto [name, bytes] = characterSet(meta.getCharSet(&status, i) & 0xFFu, transaction);
        const unsigned characters = std::max(meta.getLength(&status, i) / bytes, 1u);
        return std::string(type == SQL_TEXT ? "CHAR(" : "VARCHAR(") + std::to_string(characters) + ") CHARACTER SET " +
               plainIdentifier(name);
    }
    case SQL_BLOB: {
        const int subType = meta.getSubType(&status, i);
        if (subType != 1) {
            return "BLOB SUB_TYPE " + std::to_string(subType);
        }
        return "BLOB SUB_TYPE 1 CHARACTER SET " +
               plainIdentifier(characterSet(meta.getCharSet(&status, i) & 0xFFu, transaction).first);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<BlockGatherer> BlockGatherer::over(Statement& statement, size_t perTrip) {
    const ParameterEncoder& in = *statement.m_input;
    const std::string& text = statement.m_text;
    if (perTrip < 2 || statement.m_output->metadata() || in.count() == 0 || !writesRows(text)) {
        return nullptr;
    }
    std::vector<std::string> types;
    size_t setBytes = 0;
    for (unsigned i = 0; i < in.count(); ++i) {
        auto type = guarded([&] { return declaredType(in.declared(), i, statement.m_transaction); });
        if (!type) {
            return nullptr;
        }
        types.push_back(std::move(*type));
        // What the encoder may put in the block's message for this parameter, with its null flag and alignment.
        setBytes += in.largestValueBytes(i) + 8;
    }
    const size_t copyBytes = text.size() + types.size() * 48;
    perTrip = std::min({perTrip, kLongestBlockText / copyBytes, kLongestBlockMessage / setBytes});
    if (perTrip < 2) {
        return nullptr;
    }

    const size_t count = types.size();
    std::vector<std::string> lines = {"EXECUTE BLOCK ("};
    for (size_t k = 0; k < perTrip; ++k) {
        for (size_t i = 0; i < count; ++i) {
            const bool last = k + 1 == perTrip && i + 1 == count;
            lines.push_back(blockParameter(i, k) + " " + types[i] + " = :p" + std::to_string(k * count + i) +
                            (last ? ")" : ","));
        }
    }
    lines.push_back("AS");
    lines.push_back("BEGIN");
    for (size_t k = 0; k < perTrip; ++k) {
        lines.push_back(
            replaceParameters(text, [k](int, size_t occurrence) { return ":" + blockParameter(occurrence, k); }) + ";");
    }
    lines.push_back("END");
    std::unique_ptr<Statement> block;
    try {
        block = std::make_unique<Statement>(statement.m_transaction, lines);
    } catch (const FbError&) {
        // A statement the block cannot carry still runs, one set at a time.
        return nullptr;
    }
    return std::unique_ptr<BlockGatherer>(new BlockGatherer(statement, perTrip, std::move(block)));
}

BlockGatherer::BlockGatherer(Statement& statement, size_t perTrip, std::unique_ptr<Statement> block)
    : m_statement(statement), m_perTrip(perTrip), m_block(std::move(block)) {}

BlockGatherer::~BlockGatherer() = default;

void BlockGatherer::add(const std::vector<SqlValue>& params) {
    m_runs.push_back(params);
    if (m_runs.size() == m_perTrip) {
        sendBlock();
    }
}

void BlockGatherer::sendAll() {
    runOneByOne();
}

void BlockGatherer::sendBlock() {
    const std::vector<int>& order = m_statement.m_input->parameterOrder();
    std::vector<SqlValue> sets;
    sets.reserve(m_perTrip * order.size());
    for (const auto& params : m_runs) {
        for (const int number : order) {
            if (number < 0 || static_cast<size_t>(number) >= params.size()) {
                // The run on its own says which value is missing.
                runOneByOne();
                return;
            }
            sets.push_back(params[static_cast<size_t>(number)]);
        }
    }
    try {
        m_block->execute(sets);
    } catch (const FbError& error) {
        // Without the server there is nothing to run again; a lock the block waited for in vain
        // would hold up each set as long again.
        if (error.kind() == FailureKind::ServerUnreachable || error.kind() == FailureKind::LockConflict) {
            throw;
        }
        // The block is undone as a whole; each set on its own writes what it would have written.
        runOneByOne();
        return;
    }
    m_runs.clear();
}

void BlockGatherer::runOneByOne() {
    const std::vector<std::vector<SqlValue>> pending = std::move(m_runs);
    m_runs.clear();
    for (const auto& params : pending) {
        m_statement.run(params);
    }
}

} // namespace engine::fb
