/*
 * Implements the packs' read and write helpers on top of fb::Statement and the module's two
 * transactions. readRows and writeRows each wrap one statement in a ReadScope or WriteScope, so
 * that a failure is logged and ends the transaction by the caller's OnFailure rule. readInteger,
 * readCountedRows and countedRead are built on readRows. speedUps is read from the environment on
 * every call and decides three things: whether writeRows batches executions for a remote server,
 * whether writeRowsFilteredBy adds a temporary index, and whether textColumnForReading casts a
 * text blob to VARCHAR. Catalogue lookups pass names upper-cased and right-trimmed so that they
 * match the RDB$ columns.
 */
#include "engine/PackToolkit.h"

#include "engine/PackFrame.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/SqlText.h"
#include "platform/Switches.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The longest name temporaryIndexName may return; anything longer switches it to the digest form.
constexpr size_t kLongestName = 31;
// A VARCHAR read in place of a text blob: its text in the connection's UTF-8
// must stay within what a field may carry.
constexpr std::int64_t kLongestTextRead = 8191;
constexpr std::int64_t kBlobType = 261;
constexpr std::int64_t kTextSubType = 1;
// Parameter sets a per-row write sends in one round trip to a server.
constexpr size_t kRunsPerTrip = 64;

// A name as the catalogue keeps it: upper-cased, without the blanks at its end.
std::string catalogueName(const std::string& name) {
    std::string upper = platform::upperAscii(fb::plainIdentifier(name));
    // Example: "acc  " becomes "ACC". For an all-blank name find_last_not_of gives npos, npos + 1
    // wraps to 0, and the whole string is erased.
    upper.erase(upper.find_last_not_of(' ') + 1);
    return upper;
}

using Written = TDM1::Written;

// An active index of the table, other than `except`, whose first column is `column`.
bool otherIndexLeadsWith(TDM1& dm, const std::string& table, const std::string& column, const std::string& except) {
    // Counts the first segments (position 0) of the table's active indices, where a NULL inactive
    // flag counts as active. A failed read leaves the count empty and the answer false, so the
    // caller goes on to make its own index.
    const auto count = readInteger(
        dm, dm.IBTrRead,
        {"SELECT COUNT(*)", "FROM RDB$INDICES I", "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME",
         "WHERE I.RDB$RELATION_NAME = :p0 AND S.RDB$FIELD_NAME = :p1",
         "AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0", "AND I.RDB$INDEX_NAME <> :p2"},
        OnFailure::RollBack, {table, column, except});
    return count && *count > 0;
}

} // namespace

bool readRows(TDM1& dm, fb::Transaction& transaction, const std::vector<std::string>& lines,
              const std::function<void(const Row&)>& take, OnFailure onFailure,
              const std::vector<fb::SqlValue>& params) {
    try {
        // The scope is built before the statement, so on a throw the statement is destroyed first
        // and only then does the scope's destructor end the transaction.
        ReadScope read(transaction, onFailure);
        {
            fb::Statement statement(transaction, lines);
            statement.open(params);
            while (statement.fetch()) {
                take(statement.row());
            }
        }
        // finish commits. A failed commit throws and is logged here like any other failure.
        read.finish();
        return true;
    } catch (const std::exception& error) {
        // This also catches what `take` throws, so a failure in the caller's handler ends the
        // transaction and returns false as well.
        dm.logFailure(fb::joinLines(lines), error);
        return false;
    }
}

bool writeRows(TDM1& dm, const std::vector<std::string>& lines, const std::function<void(fb::Statement&)>& body,
               OnFailure onFailure) {
    // The scope lives outside the try so that the catch can still hand it the failure.
    WriteScope scope(dm, dm.IBTrWrite, onFailure);
    scope.sending(fb::joinLines(lines));
    try {
        {
            fb::Statement statement(dm.IBTrWrite, lines);
            // Batching is asked for only on a remote connection with the speed-ups on.
            // sendGathered then sends the runs still queued, e.g. the last 10 of a 64-run batch,
            // before the scope commits.
            if (speedUps() && dm.IBTrWrite.connection().remote()) {
                statement.gatherRuns(kRunsPerTrip);
            }
            body(statement);
            statement.sendGathered();
        }
        scope.finish();
        return true;
    } catch (const std::exception& error) {
        // The body may have shown the inner gauge; it is hidden here so that it does not stay up
        // after a failed write.
        gauge2_Hide();
        scope.failed(error);
        return false;
    }
}

std::optional<std::int64_t> readInteger(TDM1& dm, fb::Transaction& transaction, const std::vector<std::string>& lines,
                                        OnFailure onFailure, const std::vector<fb::SqlValue>& params) {
    std::optional<std::int64_t> value;
    const bool read = readRows(
        dm, transaction, lines,
        [&](const Row& row) {
            // Only the first row's first field is kept; later rows are fetched and ignored.
            if (!value) {
                value = integerField(row, 0);
            }
        },
        onFailure, params);
    if (!read) {
        return std::nullopt;
    }
    // A read that succeeds with no rows gives 0.
    return value.value_or(0);
}

CountedRead readCountedRows(TDM1& dm, const std::string& table, const std::string& condition,
                            const std::vector<std::string>& lines, const std::function<void(const Row&)>& take) {
    // An empty count means the count itself failed. The result is zero steps with `read` true:
    // countedRead then returns Next, and the missing step makes the row count as failed.
    const std::optional<int> count = dm.ft_TableReadRecordCount(table, condition);
    if (!count) {
        return {0, true};
    }
    // A count of zero or less skips the read and reports it as read. Example: count 0 gives {1,
    // true}, and count 5 with a failing read gives {1, false}.
    return {1, *count <= 0 || readRows(dm, dm.IBTrRead, lines, take, OnFailure::Commit)};
}

Operation countedRead(std::string table, std::string condition, std::vector<std::string> lines,
                      std::function<void()> clear, std::function<void(const Row&)> take) {
    return {.steps = 1,
            .run =
                [=](TDM1& dm) {
                    // The list is emptied on every run, so a second run does not add to the rows
                    // of an earlier attempt.
                    clear();
                    const CountedRead counted = readCountedRows(dm, table, condition, lines, take);
                    // A failed read ends the pack; a failed count only leaves the step uncounted.
                    return Done{counted.steps, counted.read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

std::int64_t FirstCodes::of(const std::string& name) const {
    // add uses emplace, so a later entry with a name already present leaves the first code in
    // place.
    const auto found = m_codes.find(name);
    return found == m_codes.end() ? 0 : found->second;
}

bool speedUps() {
    // The variable is read on every call. An unset variable, or any value other than "1", keeps
    // the speed-ups on.
    const char* literal = std::getenv(platform::switches::kLiteralStatements);
    return literal == nullptr || std::string(literal) != "1";
}

std::string temporaryIndexName(const std::string& table, const std::string& column) {
    const std::string t = catalogueName(table);
    const std::string c = catalogueName(column);
    std::string name = "TMP_" + t + "_" + c;
    // Example: table ACC and column CODE give TMP_ACC_CODE, 12 characters, which is kept as it is.
    if (name.size() <= kLongestName) {
        return name;
    }
    // FNV-1a: the same table and column give the same name in every run.
    std::uint32_t digest = 2166136261u;
    // The dot between table and column makes the split between them matter.
    for (const char ch : t + "." + c) {
        digest = (digest ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    char hex[9];
    // Eight hex digits, so a digest name is always 12 characters.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(digest));
    return "TMP_" + std::string(hex);
}

bool writeRowsFilteredBy(TDM1& dm, const std::string& table, const std::string& column,
                         const std::vector<std::string>& lines, const std::function<void(fb::Statement&)>& body,
                         OnFailure onFailure) {
    const std::string index = temporaryIndexName(table, column);
    // An empty answer means the catalogue could not be read, and the write is not attempted.
    const std::optional<bool> named = dm.indexPresent(index);
    if (!named) {
        return false;
    }
    bool indexed = *named;
    // With the speed-ups off, an index left by an earlier run is dropped first, so the write then
    // runs exactly as its statements are written.
    if (indexed && !speedUps()) {
        if (dm.writeStatement({"DROP INDEX " + index}) != Written::Done) {
            return false;
        }
        indexed = false;
    }
    // When another active index already leads with the column, no temporary index is made and
    // `indexed` stays false, so nothing is dropped afterwards.
    if (!indexed && speedUps() && !otherIndexLeadsWith(dm, catalogueName(table), catalogueName(column), index)) {
        // Without the index the write is only slower, so a refusal is no reason to stop.
        const Written created = dm.writeStatement(
            {"CREATE INDEX " + index + " ON " + catalogueName(table) + " (" + catalogueName(column) + ")"});
        if (created == Written::Failed) {
            return false;
        }
        // A Refused creation leaves `indexed` false and the write goes on without the index; only
        // Failed stops it (the check above).
        indexed = created == Written::Done;
    }
    // The write's outcome is held while the index is dropped, so the index goes whether or not the
    // write succeeded.
    const bool written = writeRows(dm, lines, body, onFailure);
    // An index left behind would stay in the database: the write counts as failed until it goes.
    if (indexed && dm.writeStatement({"DROP INDEX " + index}) != Written::Done) {
        return false;
    }
    return written;
}

std::string textColumnForReading(TDM1& dm, const std::string& table, const std::string& column) {
    if (!speedUps()) {
        return column;
    }
    std::vector<Row> found;
    const bool described =
        readRows(dm, dm.IBTrRead,
                 {"SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, TRIM(C.RDB$CHARACTER_SET_NAME)",
                  "FROM RDB$RELATION_FIELDS R", "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE",
                  "LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID",
                  "WHERE R.RDB$RELATION_NAME = :p0 AND R.RDB$FIELD_NAME = :p1"},
                 [&](const Row& row) { found.push_back(row); }, OnFailure::RollBack,
                 {catalogueName(table), catalogueName(column)});
    // Only a column found exactly once, of the blob type and the text subtype, is considered. A
    // failed catalogue read, or anything else, is read as it is.
    if (!described || found.size() != 1 || integerField(found[0], 0) != kBlobType ||
        integerField(found[0], 1) != kTextSubType) {
        return column;
    }
    const std::string characterSet = textField(found[0], 2);
    // Values in UTF-8, or without a character set, need no conversion.
    if (characterSet.empty() || characterSet == "UTF8" || characterSet == "NONE" || characterSet == "OCTETS") {
        return column;
    }
    // Scans the whole table for the longest value in bytes. An empty table gives a NULL maximum,
    // which reads as 0.
    const auto longest = readInteger(
        dm, dm.IBTrRead, {"SELECT MAX(OCTET_LENGTH(" + catalogueName(column) + "))", "FROM " + catalogueName(table)},
        OnFailure::RollBack);
    // Past the VARCHAR limit, or when the scan failed, the blob is read as it is. Otherwise the
    // cast uses the byte length, at least 1, so an empty table gives VARCHAR(1).
    if (!longest || *longest > kLongestTextRead) {
        return column;
    }
    // A character takes at least one byte, so the longest value in bytes bounds it in characters.
    return "CAST(" + catalogueName(column) + " AS VARCHAR(" + std::to_string(std::max<std::int64_t>(*longest, 1)) +
           ") CHARACTER SET " + fb::plainIdentifier(characterSet) + ")";
}

std::int64_t integerField(const Row& row, size_t index) {
    // row.at throws std::out_of_range for a missing field. Inside readRows' `take` that makes the
    // read fail and be logged.
    return fb::integerOf(row.at(index));
}

std::string textField(const Row& row, size_t index) {
    return fb::toText(row.at(index));
}

} // namespace engine
