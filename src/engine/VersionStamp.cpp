/*
 * Reads and writes the stamp of Version, ServicePack and Build kept in kv_Setting, and answers
 * catalogue questions about tables, columns and indexes. Every read goes through IBQueryRead and
 * IBTrRead under a ReadScope. A catalogue question that fails is logged and gives none, which the
 * control_ wrappers turn into false. read_Vers_SP_Build and control_Version work on the database
 * already open; read_VersionServicePackBuild opens and closes the named one itself;
 * read_miniServicePackBuild opens each present slot in turn and closes the last one at the end.
 */
#include "engine/DataModule.h"
#include "engine/DatabaseSlots.h"
#include "engine/ReadScope.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/SqlText.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

#include <climits>
#include <utility>

namespace engine {

// Gives 0 when the query yields no row and reads only the first column of the first row; an
// FbError from the query passes on to the caller.
std::int64_t TDM1::readOneInteger(const std::vector<std::string>& sql) {
    // Committed also when the read fails: the stamp readers go on with the next value.
    ReadScope read(IBQueryRead, IBTrRead, OnFailure::Commit);
    IBQueryRead.SQL = sql;
    IBQueryRead.Params.clear();
    IBQueryRead.open();
    const std::int64_t value = IBQueryRead.eof() ? 0 : IBQueryRead.fieldAsInteger(0);
    read.finish();
    return value;
}

std::optional<bool> TDM1::catalogueHas(std::vector<std::string> sql, std::vector<fb::SqlValue> params) {
    // The text is joined before `sql` is moved into the query, so the failure log still has the
    // statement.
    const std::string text = fb::joinLines(sql);
    try {
        // The read transaction ends all the same when the question cannot be answered.
        ReadScope read(IBQueryRead, IBTrRead, OnFailure::Commit);
        IBQueryRead.SQL = std::move(sql);
        IBQueryRead.Params = std::move(params);
        IBQueryRead.open();
        // Any count above zero counts as found.
        const bool found = IBQueryRead.fieldAsInteger(0) > 0;
        read.finish();
        return found;
    } catch (const fb::FbError& error) {
        logFailure(text, error);
        return std::nullopt;
    }
}

std::optional<bool> TDM1::columnPresent(const std::string& NameTable, const std::string& ColName) {
    return catalogueHas(
        {"SELECT Count (*)", "FROM RDB$RELATION_FIELDS", "WHERE RDB$RELATION_NAME = :p0 AND RDB$FIELD_NAME = :p1"},
        {platform::upperAscii(NameTable), platform::upperAscii(ColName)});
}

std::optional<bool> TDM1::tablePresent(const std::string& NameTable) {
    return catalogueHas({"SELECT COUNT (*)", "FROM RDB$RELATIONS", "WHERE (RDB$RELATION_NAME = :p0)"},
                        {platform::upperAscii(NameTable)});
}

std::optional<bool> TDM1::indexPresent(const std::string& index) {
    // The index name goes to the catalogue as given, without the upper-casing that table and
    // column names get.
    return catalogueHas({"SELECT Count (*)", "FROM RDB$INDICES", "WHERE RDB$INDEX_NAME = :p0"}, {index});
}

// A question that cannot be answered counts as "absent", as the stamp reads and the packs' own
// checks take it.
bool TDM1::control_Column(const std::string& NameTable, const std::string& ColName) {
    return columnPresent(NameTable, ColName).value_or(false);
}

bool TDM1::control_Tablel(const std::string& NameTable) {
    return tablePresent(NameTable).value_or(false);
}

// Outputs are set one by one: when ServicePack or Build is missing the unread ones become -1. A
// failed read keeps the values set so far and leaves the rest untouched. Nothing is touched when
// the database does not answer.
bool TDM1::read_Vers_SP_Build(int& Vers, int& SP, int& BB) {
    if (!databaseAnswers()) {
        return false;
    }
    try {
        Vers = static_cast<int>(readOneInteger({"SELECT Version", "FROM kv_Setting"}));
        if (!control_Column("kv_Setting", "ServicePack")) {
            SP = -1;
            BB = -1;
            return false;
        }
        SP = static_cast<int>(readOneInteger({"SELECT ServicePack", "FROM kv_Setting"}));
        if (!control_Column("kv_Setting", "Build")) {
            BB = -1;
            return false;
        }
        BB = static_cast<int>(readOneInteger({"SELECT Build", "FROM kv_Setting"}));
        return true;
    } catch (const fb::FbError&) {
        return false;
    }
}

// On success the outputs are zero when kv_Setting has no row; on failure they are untouched. The
// database is closed on both ways out.
bool TDM1::read_VersionServicePackBuild(const std::string& nameBase, int& Ver, int& SP, int& BB) {
    if (!OpenDataBase(nameBase)) {
        return false;
    }
    try {
        // Rolled back on failure, unlike the committed reads of readOneInteger.
        ReadScope read(IBQueryRead, IBTrRead, OnFailure::RollBack);
        IBQueryRead.SQL = {"SELECT", "Version, ServicePack, Build", "FROM kv_Setting"};
        IBQueryRead.Params.clear();
        IBQueryRead.open();
        int v = 0, s = 0, b = 0;
        if (!IBQueryRead.eof()) {
            v = static_cast<int>(IBQueryRead.fieldAsInteger(0));
            s = static_cast<int>(IBQueryRead.fieldAsInteger(1));
            b = static_cast<int>(IBQueryRead.fieldAsInteger(2));
        }
        read.finish();
        Ver = v;
        SP = s;
        BB = b;
        CloseDataBase();
        return true;
    } catch (const fb::FbError&) {
        CloseDataBase();
        return false;
    }
}

// True only when each part matches. A BB_New of 0 or more lets Build match either value: with BB
// 5, BB_New 6 and a stored 6 it is true, and with BB_New -1 only 5 passes.
bool TDM1::control_Version(int Vers, int SP, int BB, int BB_New) {
    if (!databaseAnswers()) {
        return false;
    }
    try {
        if (readOneInteger({"SELECT Version", "FROM kv_Setting"}) != Vers) {
            return false;
        }
        if (!control_Column("kv_Setting", "ServicePack")) {
            return false;
        }
        if (readOneInteger({"SELECT ServicePack", "FROM kv_Setting"}) != SP) {
            return false;
        }
        if (!control_Column("kv_Setting", "Build")) {
            return false;
        }
        const auto b = readOneInteger({"SELECT Build", "FROM kv_Setting"});
        if (BB_New < 0) {
            return b == BB;
        }
        return b == BB || b == BB_New;
    } catch (const fb::FbError& error) {
        platform::ui().showMessage(IBDatabase1.path() + "\r\r" + error.what());
        return false;
    }
}

// Updates every row of kv_Setting; 1 when committedWrite reports success, else 0.
int TDM1::fw_Write_Version(int VV, int SP, int BB) {
    const bool written = committedWrite([&](WriteScope& scope) {
        executeInWrite(scope, {"UPDATE kv_Setting", "SET", "Version = :p0,", "ServicePack = :p1,", "Build = :p2"},
                       {std::int64_t{VV}, std::int64_t{SP}, std::int64_t{BB}});
    });
    return written ? 1 : 0;
}

// With no database that qualifies, both the return value and vbb stay INT_MAX.
int TDM1::read_miniServicePackBuild(int& vbb) {
    int minSP = INT_MAX;
    int minBB = INT_MAX;
    for (const Slot slot : kMinimumStampOrder) {
        if (!m_context.paths().present(slot) || !OpenDataBase(m_context.paths().of(slot))) {
            continue;
        }
        // A value the read leaves untouched takes no part in the minimum. The pair of one database
        // decides: separate minima would call for a pack that no database is ready for.
        int v = 0;
        int sp = INT_MAX;
        int bb = INT_MAX;
        read_Vers_SP_Build(v, sp, bb);
        // The pairs compare ServicePack first: (2,50) beats (3,10).
        if (holdsTheChain(slot, v, sp, bb) && std::pair{sp, bb} < std::pair{minSP, minBB}) {
            minSP = sp;
            minBB = bb;
        }
    }
    // Closes the database the loop opened last.
    CloseDataBase();
    vbb = minBB;
    return minSP;
}

} // namespace engine
