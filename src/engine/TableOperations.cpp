/*
 * Implements TDM1's schema changes: tables, their key generators and triggers, and indexes. Each
 * ft_ entry point first asks the catalogue whether its goal already holds. It returns 0 when the
 * catalogue cannot tell, 1 when the goal holds, and otherwise the result of the change. Every
 * change goes through write, which runs the given statements in one write transaction under a
 * WriteScope that rolls back on failure. write sorts an FbError into Failed or Refused. The
 * statement helpers share IBQueryWrite and close it before each use.
 */
#include "engine/DataModule.h"
#include "engine/WriteScope.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/SqlText.h"
#include "environment/RunLog.h"
#include "platform/Text.h"

namespace engine {

using platform::upperAscii;

// Refused and Failed both give false here; a caller that must tell them apart uses write.
bool TDM1::committedWrite(const std::function<void(WriteScope&)>& statements) {
    return write(statements) == Written::Done;
}

TDM1::Written TDM1::write(const std::function<void(WriteScope&)>& statements) {
    // Rollback is the failure rule, so a write that fails keeps none of its statements. A table,
    // for instance, does not outlive its failed generator.
    WriteScope scope(*this, IBTrWrite, OnFailure::RollBack, {&IBQueryWrite, &IBSqlWrite});
    try {
        // The start is inside the try, so a failure to start is classified like any other.
        IBTrWrite.start();
        statements(scope);
        scope.finish();
        return Written::Done;
    } catch (const fb::FbError& error) {
        scope.failed(error);
        if (error.kind() == fb::FailureKind::LockConflict) {
            // A lock conflict also passes a message naming the database path to ZapisMemo3,
            // besides the scope's own record of the failure.
            environment::ZapisMemo3("База данных занята другим подключением: " + IBDatabase1.path());
        }
        // A passing cause, which a later run may get past, gives Failed; any other failure counts
        // as the server's refusal.
        return error.passing() ? Written::Failed : Written::Refused;
    }
}

TDM1::Written TDM1::writeStatement(std::vector<std::string> sql, std::vector<fb::SqlValue> params) {
    return write([&](WriteScope& scope) { executeInWrite(scope, std::move(sql), std::move(params)); });
}

void TDM1::executeInWrite(WriteScope& scope, std::vector<std::string> sql, std::vector<fb::SqlValue> params) {
    // The query is closed before and after the statement, so each statement finds it closed and
    // leaves it so.
    IBQueryWrite.close();
    scope.sending(fb::joinLines(sql));
    IBQueryWrite.SQL = std::move(sql);
    IBQueryWrite.Params = std::move(params);
    IBQueryWrite.execute();
    IBQueryWrite.close();
}

void TDM1::executeIgnoringRefusal(WriteScope& scope, std::vector<std::string> sql) {
    try {
        executeInWrite(scope, std::move(sql));
    } catch (const fb::FbError& error) {
        // The server undoes a refused statement alone and the transaction goes on; a full disk or a
        // lost server fails the whole write, so that a run after it does the work again.
        if (error.passing()) {
            throw;
        }
    }
}

const fb::Query& TDM1::openInWrite(WriteScope& scope, std::vector<std::string> sql, std::vector<fb::SqlValue> params) {
    IBQueryWrite.close();
    scope.sending(fb::joinLines(sql));
    IBQueryWrite.SQL = std::move(sql);
    IBQueryWrite.Params = std::move(params);
    // Unlike executeInWrite, this leaves the query open so the caller can read its fields. The
    // next openInWrite or executeInWrite closes it.
    IBQueryWrite.open();
    return IBQueryWrite;
}

bool TDM1::keyGeneratorExists(WriteScope& scope, std::vector<std::string> sql, const std::string& table) {
    // The parameter is GEN_ plus the table. A first field above 0 in the count means the generator
    // exists.
    return openInWrite(scope, std::move(sql), {"GEN_" + table}).fieldAsInteger(0) > 0;
}

bool TDM1::keyTriggerBelongsTo(WriteScope& scope, std::vector<std::string> sql, const std::string& table,
                               const std::string& column) {
    const auto& trigger = openInWrite(scope, std::move(sql), {"BI_" + table});
    // With no trigger row the source is empty and the check is false. The match is a substring
    // search that ignores case, so column CODE also matches a trigger that only mentions CODE_OLD.
    const std::string source = trigger.eof() ? std::string() : trigger.fieldAsString(0);
    return upperAscii(source).find(upperAscii(column)) != std::string::npos;
}

void TDM1::createKeyGenerator(WriteScope& scope, const std::string& table, const std::string& column,
                              std::int64_t start) {
    // Runs three statements in the caller's transaction: the generator, its start value, and a
    // before-insert trigger that fills the column only when it is NULL. Example: table ACC, column
    // ID and start 100 make the first insert without an ID get 101.
    executeInWrite(scope, {"CREATE GENERATOR GEN_" + table});
    executeInWrite(scope, {"SET GENERATOR GEN_" + table + " TO " + std::to_string(start)});
    executeInWrite(scope,
                   {"CREATE TRIGGER BI_" + table + " FOR " + table, "ACTIVE BEFORE INSERT POSITION 0", "AS", "BEGIN",
                    "IF (NEW." + column + " IS NULL) THEN NEW." + column + " = GEN_ID(GEN_" + table + ",1);", "END"});
}

int TDM1::ft_TableAdd(const std::string& NameTable, const std::string& sqlText, const std::string& genText,
                      int PositionGen) {
    fb::plainIdentifier(NameTable);
    // When the catalogue cannot tell, this returns 0 without touching the database.
    const auto present = tablePresent(NameTable);
    if (!present) {
        return 0;
    }
    return *present ? 1 : createTable(NameTable, sqlText, genText, PositionGen);
}

int TDM1::createTable(const std::string& NameTable, const std::string& sqlText, const std::string& genText,
                      int PositionGen) {
    fb::plainIdentifier(NameTable);
    if (!genText.empty()) {
        fb::plainIdentifier(genText);
    }
    // The table name is upper-cased, and the generator and trigger names are built from it.
    const std::string table = upperAscii(NameTable);
    // The table and its key generator go in one transaction: a table left without its generator
    // would count as made, and no later run would give it one.
    const bool created = committedWrite([&](WriteScope& scope) {
        // The whole column list is upper-cased, literals included.
        executeInWrite(scope, {"CREATE TABLE " + table + " (" + upperAscii(sqlText) + ")"});
        if (!genText.empty()) {
            createKeyGenerator(scope, table, upperAscii(genText), PositionGen);
        }
    });
    return created ? 1 : 0;
}

int TDM1::ft_TableGeneratorAdd(const std::string& NameTable, const std::string& PoleGen, int PositionGen) {
    fb::plainIdentifier(NameTable);
    if (!platform::trimmed(PoleGen).empty()) {
        fb::plainIdentifier(PoleGen);
    }
    const auto present = tablePresent(NameTable);
    if (!present) {
        return 0;
    }
    // A missing table, or a blank PoleGen (no key column), counts as done and returns 1.
    if (!*present || platform::trimmed(PoleGen).empty()) {
        return 1;
    }
    const std::string table = upperAscii(NameTable);
    const std::string column = upperAscii(PoleGen);
    const bool done = committedWrite([&](WriteScope& scope) {
        // When the generator exists and its trigger's source mentions the column, nothing is
        // written. Otherwise the generator and trigger are created.
        if (keyGeneratorExists(scope, {"SELECT COUNT (*)", "FROM RDB$GENERATORS", "WHERE RDB$GENERATOR_NAME = :p0"},
                               table) &&
            keyTriggerBelongsTo(scope,
                                {"SELECT RDB$TRIGGER_SOURCE", "FROM RDB$TRIGGERS", "WHERE RDB$TRIGGER_NAME = :p0"},
                                table, column)) {
            return;
        }
        // A generator whose trigger fills another column makes this fail: it is never replaced.
        createKeyGenerator(scope, table, column, PositionGen);
    });
    return done ? 1 : 0;
}

int TDM1::ft_TableDelete(const std::string& NameTable) {
    fb::plainIdentifier(NameTable);
    const auto present = tablePresent(NameTable);
    if (!present) {
        return 0;
    }
    return *present ? dropTable(NameTable) : 1;
}

int TDM1::dropTable(const std::string& NameTable) {
    fb::plainIdentifier(NameTable);
    const std::string table = upperAscii(NameTable);
    // The trigger and the generator are dropped in a transaction of their own, before the table. A
    // refused drop of either, say one already gone, is ignored, so a partly removed key does not
    // hold the table back.
    const bool keyGone = committedWrite([&](WriteScope& scope) {
        if (keyGeneratorExists(scope, {"SELECT COUNT (*)", "FROM RDB$GENERATORS", "WHERE RDB$GENERATOR_NAME = :p0"},
                               table)) {
            executeIgnoringRefusal(scope, {"DROP TRIGGER BI_" + table});
            executeIgnoringRefusal(scope, {"DROP GENERATOR GEN_" + table});
        }
    });
    // The table is dropped only after the key's transaction committed. If the table's drop then
    // fails, the result is 0, and a later run finds no generator and drops the table alone.
    return keyGone && committedWrite([&](WriteScope& scope) { executeInWrite(scope, {"DROP TABLE " + table}); }) ? 1
                                                                                                                 : 0;
}

// Example: acc and code give ACC_CODE. The same name is used to check for the index and to create
// it, so the two agree.
std::string TDM1::indexName(const std::string& NameTable, const std::string& NameColumn) {
    return upperAscii(NameTable) + "_" + upperAscii(NameColumn);
}

int TDM1::ft_TableIndexAdd(const std::string& NameTable, const std::string& NameColumn, const std::string& sUNIQUE) {
    fb::plainIdentifier(NameTable);
    fb::plainIdentifier(NameColumn);
    // An index of that name counts as done whatever its columns or uniqueness.
    const auto present = indexPresent(indexName(NameTable, NameColumn));
    if (!present) {
        return 0;
    }
    return *present ? 1 : createIndex(NameTable, NameColumn, sUNIQUE);
}

int TDM1::createIndex(const std::string& NameTable, const std::string& NameColumn, const std::string& sUNIQUE) {
    fb::plainIdentifier(NameTable);
    fb::plainIdentifier(NameColumn);
    const std::string table = upperAscii(NameTable);
    const std::string column = upperAscii(NameColumn);
    const bool created = committedWrite([&](WriteScope& scope) {
        // This uses IBSqlWrite rather than IBQueryWrite, and clears its parameters so that nothing
        // from an earlier statement is sent.
        IBSqlWrite.close();
        // sUNIQUE goes into the text as it is: an empty string makes a plain index, "UNIQUE" a
        // unique one.
        IBSqlWrite.SQL = {"CREATE " + sUNIQUE + " INDEX " + indexName(NameTable, NameColumn), "ON " + table,
                          "(" + column + ")"};
        scope.sending(fb::joinLines(IBSqlWrite.SQL));
        IBSqlWrite.Params.clear();
        IBSqlWrite.execute();
    });
    return created ? 1 : 0;
}

} // namespace engine
