#include "engine/DataModule.h"
#include "engine/ReadScope.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/SqlText.h"
#include "platform/Text.h"

namespace engine {

std::optional<int> TDM1::ft_TableReadRecordCount(const std::string& NameTable, const std::string& cWhere) {
    fb::plainIdentifier(NameTable);
    try {
        ReadScope read(IBQueryRead, IBTrRead, OnFailure::RollBack);
        IBQueryRead.SQL = {"SELECT COUNT (*)", "FROM " + NameTable};
        if (!cWhere.empty()) {
            IBQueryRead.SQL.push_back("WHERE " + cWhere);
        }
        IBQueryRead.Params.clear();
        IBQueryRead.open();
        const int result = static_cast<int>(IBQueryRead.fieldAsInteger(0));
        read.finish();
        return result;
    } catch (const fb::FbError& error) {
        logFailure("SELECT COUNT (*) FROM " + NameTable + (cWhere.empty() ? "" : " WHERE " + cWhere), error);
        return std::nullopt;
    }
}

std::optional<int> TDM1::ft_TableReadValueGenerator(const std::string& nameTable) {
    fb::plainIdentifier(nameTable);
    const std::string generator = "GEN_" + platform::upperAscii(nameTable);
    try {
        ReadScope read(IBQueryRead, IBTrRead, OnFailure::RollBack);
        IBQueryRead.SQL = {"SELECT COUNT(*)", "FROM RDB$GENERATORS", "WHERE RDB$GENERATOR_NAME = :p0"};
        IBQueryRead.Params = {generator};
        IBQueryRead.open();
        const auto count = IBQueryRead.fieldAsInteger(0);
        IBQueryRead.close();
        if (count == 0) {
            return std::nullopt;
        }
        IBQueryRead.SQL = {"SELECT", "GEN_ID (" + generator + ",0)", "FROM RDB$DATABASE"};
        IBQueryRead.Params.clear();
        IBQueryRead.open();
        const auto value = IBQueryRead.fieldAsInteger(0);
        read.finish();
        return static_cast<int>(value);
    } catch (const fb::FbError& error) {
        logFailure("GEN_ID (" + generator + ",0)", error);
        return std::nullopt;
    }
}

int TDM1::ft_TableRowNULL(const std::string& NameTable, const std::string& cWHERE) {
    fb::plainIdentifier(NameTable);
    std::vector<std::string> sql = {"DELETE", "FROM " + NameTable};
    if (!cWHERE.empty()) {
        sql.push_back(cWHERE);
    }
    // Counted also when Firebird refuses the deletion (a table that is not there): callers rely on
    // the fixed weight. A passing failure (a full disk, a lock) leaves the rows there and counts
    // nothing, so that the pack fails and a run after it deletes them.
    return write([&](WriteScope& scope) { executeInWrite(scope, sql); }) == Written::Failed ? 0 : 1;
}

} // namespace engine
