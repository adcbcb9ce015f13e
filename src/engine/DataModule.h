#pragma once

#include "engine/DatabaseSlots.h"
#include "engine/RunContext.h"
#include "engine/WriteScope.h"
#include "engine/firebird/Connection.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The data module: the one database connection with its read and write
// transactions and queries, and every operation the service packs build on.
// Operations never throw to their callers: each answers the steps it counted, 1 when
// it reached its goal, and the frame adds them to the run's count.
class TDM1 {
public:
    // Creating a module runs DataModuleCreate.
    explicit TDM1(RunContext& context);
    ~TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    RunContext& context() const { return m_context; }

    // Session and version stamp.
    bool OpenDataBase(const std::string& name_Base);
    // Why the last OpenDataBase of an existing file failed, in words for the user; empty after a success.
    const std::string& openFailure() const { return m_openFailure; }
    // Tells the run log and the event log that an existing database would not open, and why.
    void reportOpenFailure(const std::string& path) noexcept;
    void CloseDataBase() noexcept;
    bool read_Vers_SP_Build(int& Vers, int& SP, int& BB);
    bool read_VersionServicePackBuild(const std::string& nameBase, int& Ver, int& SP, int& BB);
    bool control_Version(int Vers, int SP, int BB, int BB_New);
    int fw_Write_Version(int VV, int SP, int BB);
    int read_miniServicePackBuild(int& vbb);
    bool control_FileOrdersServer() const;
    bool control_Column(const std::string& NameTable, const std::string& ColName);

    // What the catalogue holds, as the probes before every change ask it; empty when the
    // database cannot tell (the read failed), and an operation then counts nothing.
    std::optional<bool> columnPresent(const std::string& NameTable, const std::string& ColName);
    std::optional<bool> tablePresent(const std::string& NameTable);
    std::optional<bool> indexPresent(const std::string& index);

    // Catalogue probes.
    bool control_Tablel(const std::string& NameTable);
    // The row count, which counts one step; empty (no step) when it could not be read.
    std::optional<int> ft_TableReadRecordCount(const std::string& NameTable, const std::string& cWhere);
    // The generator's value, which counts one step; empty (-1, no step) when the table has
    // no generator or it could not be read.
    std::optional<int> ft_TableReadValueGenerator(const std::string& nameTable);
    int ft_TableRowNULL(const std::string& NameTable, const std::string& cWHERE);

    // Table operations: the catalogue probe, then the change when the goal is not reached.
    int ft_TableAdd(const std::string& NameTable, const std::string& sqlText, const std::string& genText,
                    int PositionGen);
    int ft_TableGeneratorAdd(const std::string& NameTable, const std::string& PoleGen, int PositionGen);
    int ft_TableDelete(const std::string& NameTable);
    int ft_TableIndexAdd(const std::string& NameTable, const std::string& NameColumn, const std::string& sUNIQUE);
    // The changes alone: a pack's row states the probe as its goal, which the frame asks first.
    int createTable(const std::string& NameTable, const std::string& sqlText, const std::string& genText,
                    int PositionGen);
    int dropTable(const std::string& NameTable);
    int createIndex(const std::string& NameTable, const std::string& NameColumn, const std::string& sUNIQUE);
    // The name of the index ft_TableIndexAdd makes: table and column upper-cased, joined by "_".
    static std::string indexName(const std::string& NameTable, const std::string& NameColumn);

    // Column operations, and their changes alone.
    int fc_ColumnAdd(const std::string& NameTable, const std::string& ColName, const std::string& ColType,
                     int NumberPos);
    int fc_ColumnDelete(const std::string& NameTable, const std::string& ColName);
    int fc_ColumnPereName(const std::string& NameTable, const std::string& ColNameOld, const std::string& ColNameNew);
    // Throws std::invalid_argument for an empty type, the one failure that reaches the caller.
    int fc_ColumnPereType(const std::string& NameTable, const std::string& ColName, const std::string& NewType);
    // Counts no step; false when the move failed.
    bool fc_ColumnPereNumber(const std::string& NameTable, const std::string& ColName, int NumberPos);
    int ft_TableWriteColumnValue(const std::string& nameTable, const std::string& nameColumn, const std::string& cValue,
                                 const std::string& cWHERE);
    int ft_TableReWriteColumn(const std::string& nameTable, const std::string& oldColumn, const std::string& newColumn,
                              const std::string& cWHERE);
    int addColumn(const std::string& NameTable, const std::string& ColName, const std::string& ColType, int NumberPos);
    int dropColumn(const std::string& NameTable, const std::string& ColName);
    int renameColumn(const std::string& NameTable, const std::string& ColNameOld, const std::string& ColNameNew);
    int retypeColumn(const std::string& NameTable, const std::string& ColName, const std::string& NewType);

    // Upgrade journal. It stamps only the databases that the running pack processed.
    int fw_Write_ServicePack_Log(int SP, int BB);
    void fw_Write_Log(int SP, int BB);
    void fw_Write_Log_Error(int SP, int BB, const std::string& cMsgError);
    bool fw_Write_Result(int sp, int build, int KolvoSP);

    fb::Connection IBDatabase1;
    fb::Transaction IBTrRead;
    fb::Transaction IBTrWrite;
    fb::Query IBQueryRead;
    fb::Query IBQueryWrite;
    fb::Query IBSqlWrite;

    // The write side of the engine operations: runs the statements in IBTrWrite
    // and commits them; on a failure rolls them back, writes the statement and
    // Firebird's text to the event log, and answers false, so that the caller
    // leaves its step uncounted. The statements name themselves to the scope they are given.
    bool committedWrite(const std::function<void(WriteScope&)>& statements);
    // How a write ended: done, refused by Firebird for what the statement asks (met again
    // at every run), or failed for a passing cause (a full disk, a lock, a lost server).
    enum class Written { Done, Refused, Failed };
    Written write(const std::function<void(WriteScope&)>& statements);
    // One statement in a write transaction of its own, as committedWrite runs it.
    Written writeStatement(std::vector<std::string> sql, std::vector<fb::SqlValue> params = {});
    // Writes a failed statement of the open database to the event log and keeps it as the
    // run's first failure; the log's own failure is not the caller's.
    void logFailure(const std::string& statement, const std::exception& error) noexcept;

    // How long one lock wait of a write lasts before the module looks again, at most; the
    // session's lockWaitSeconds bound all of them together.
    static constexpr int kLockWaitSlice = 2;
    static int lockWaitSlice(const Session& session);
    // What the run log and the progress line say while a write waits for a lock.
    static constexpr const char* kLockWaitText = "ожидание: база занята другим подключением";

private:
    void DataModuleCreate();
    bool waitForLockAgain(int timesWaited);
    void removeTemporaryOrderFiles();
    bool databaseAnswers();
    // Runs a one-value reading query on IBQueryRead; the query is closed and
    // the read transaction committed whatever happens.
    std::int64_t readOneInteger(const std::vector<std::string>& sql);
    // A catalogue question: the count the statement reads is above 0; empty when it cannot be answered.
    std::optional<bool> catalogueHas(std::vector<std::string> sql, std::vector<fb::SqlValue> params);

    void executeInWrite(WriteScope& scope, std::vector<std::string> sql, std::vector<fb::SqlValue> params = {});
    // For drops of objects that may legitimately be missing: Firebird's refusal is let go,
    // a passing failure is not.
    void executeIgnoringRefusal(WriteScope& scope, std::vector<std::string> sql);
    // Opens a reading statement on IBQueryWrite, inside the write transaction.
    const fb::Query& openInWrite(WriteScope& scope, std::vector<std::string> sql,
                                 std::vector<fb::SqlValue> params = {});
    // Key-generator probes in the write transaction; each operation passes its own statement.
    bool keyGeneratorExists(WriteScope& scope, std::vector<std::string> sql, const std::string& table);
    // The trigger BI_<table> belongs to a column when its source mentions the column.
    bool keyTriggerBelongsTo(WriteScope& scope, std::vector<std::string> sql, const std::string& table,
                             const std::string& column);
    // Generator GEN_<table> set to `start` and trigger BI_<table> filling `column`;
    // the caller commits or rolls back all of it together.
    void createKeyGenerator(WriteScope& scope, const std::string& table, const std::string& column, std::int64_t start);
    // Drops the key generator and trigger of a table when they serve `column`
    // and answers the generator's value then, to re-create it after a rename.
    std::optional<std::int64_t> detachKeyGenerator(WriteScope& scope, const std::string& NameTable,
                                                   const std::string& column);
    // The value ft_TableWriteColumnValue binds: a day number converted for a
    // date or time column, any other text as it is for Firebird to convert;
    // empty when a day number lies outside the dates Firebird keeps.
    std::optional<fb::SqlValue> columnValue(const std::string& nameTable, const std::string& nameColumn,
                                            const std::string& cValue);
    // Which databases a walk over the slots writes: the stamps go only where the pack
    // processed the database; a failure row goes wherever the file is there.
    enum class SlotChoice { Processed, Present };
    // Visits the nine database slots in their fixed order, counting each slot's steps as it
    // goes; a slot that is not chosen counts one step instead of being written; a processed
    // one that no longer opens counts nothing, so the pack fails.
    void walkDatabaseSlots(const std::function<int()>& writeSlot, SlotChoice choice);
    void insertJournalRow(WriteScope& scope, const std::string& text);

    RunContext& m_context;
    std::vector<std::string> m_loginLines;
    std::string m_openFailure;
    std::string m_labelBeforeTheWait;
};

} // namespace engine
