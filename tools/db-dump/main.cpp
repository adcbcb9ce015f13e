// Prints a database's tables, their columns with their types and their rows, then its indexes,
// generators and triggers, in a stable order, so that two databases can be compared with diff:
// db-dump [--journal-aside] DATABASE [USER]. Columns that differ from run to run by nature
// (times, and GUIDs that each run generates) are printed only as there or not; with
// --journal-aside the rows of the upgrade journal and its generator are left out too, since a
// run that failed and went on adds rows of its own there.
// db-dump --count DATABASE [USER] prints only the number of rows of all its tables together.
#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"
#include "engine/firebird/Query.h"
#include "engine/firebird/Transaction.h"
#include "platform/Console.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

using engine::fb::Query;

struct Column {
    std::string name;
    std::string type; // field type, sub-type, length and scale as the catalogue keeps them
    bool varies;      // a time or a generated GUID
};

constexpr const char* kJournal = "LOG_UPGRADE";

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> tables(engine::fb::Transaction& read) {
    Query query(read);
    query.SQL = {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS",
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"};
    std::vector<std::string> names;
    for (query.open(); !query.eof(); query.next()) {
        names.push_back(trimmed(query.fieldAsString(0)));
    }
    return names;
}

std::vector<Column> columns(engine::fb::Transaction& read, const std::string& table) {
    Query query(read);
    query.SQL = {"SELECT R.RDB$FIELD_NAME, F.RDB$FIELD_TYPE,",
                 "COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || '.' || COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) || "
                 "'.' || COALESCE(F.RDB$FIELD_SCALE, 0)",
                 "FROM RDB$RELATION_FIELDS R", "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE",
                 "WHERE R.RDB$RELATION_NAME = :p0 ORDER BY R.RDB$FIELD_POSITION, 1"};
    query.Params = {table};
    std::vector<Column> result;
    for (query.open(); !query.eof(); query.next()) {
        const std::string name = trimmed(query.fieldAsString(0));
        const auto type = query.fieldAsInteger(1);
        const bool timestamp = type == 35 || type == 13;
        const bool guid = name.find("GUID") != std::string::npos;
        result.push_back({name, std::to_string(type) + "." + query.fieldAsString(2), timestamp || guid});
    }
    return result;
}

void dumpTable(engine::fb::Transaction& read, const std::string& table, bool rowsToo) {
    const std::vector<Column> cols = columns(read, table);
    std::cout << "table " << table << ":";
    std::string select;
    for (const auto& column : cols) {
        std::cout << ' ' << column.name << '[' << column.type << ']' << (column.varies ? "(varies)" : "");
        select += (select.empty() ? "" : ", ") + column.name;
    }
    std::cout << '\n';
    if (select.empty() || !rowsToo) {
        return;
    }
    Query query(read);
    query.SQL = {"SELECT " + select + " FROM " + table};
    std::vector<std::string> rows;
    for (query.open(); !query.eof(); query.next()) {
        std::string row;
        for (size_t i = 0; i < query.fieldCount(); ++i) {
            const bool null = engine::fb::isNull(query.field(i));
            // A value that differs by nature still counts by being there or not.
            row += (i ? "|" : "") + (null             ? std::string("<null>")
                                     : cols[i].varies ? std::string("<set>")
                                                      : query.fieldAsString(i));
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& row : rows) {
        std::cout << "  " << row << '\n';
    }
}

// A text of the catalogue on one line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return trimmed(text);
}

// Every line a query of the catalogue gives, its fields joined by blanks, in the order the query gives them.
void dumpCatalogue(engine::fb::Transaction& read, const std::string& what, const std::vector<std::string>& sql) {
    Query query(read);
    query.SQL = sql;
    for (query.open(); !query.eof(); query.next()) {
        std::string line = what;
        for (size_t i = 0; i < query.fieldCount(); ++i) {
            line += ' ' + oneLine(engine::fb::isNull(query.field(i)) ? "<null>" : query.fieldAsString(i));
        }
        std::cout << line << '\n';
    }
}

void dumpGenerators(engine::fb::Transaction& read, bool journalAside) {
    Query names(read);
    names.SQL = {"SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"};
    std::vector<std::string> generators;
    for (names.open(); !names.eof(); names.next()) {
        generators.push_back(trimmed(names.fieldAsString(0)));
    }
    for (const auto& generator : generators) {
        if (journalAside && generator == std::string("GEN_") + kJournal) {
            std::cout << "generator " << generator << " <varies>\n";
            continue;
        }
        Query value(read);
        value.SQL = {"SELECT GEN_ID(\"" + generator + "\", 0) FROM RDB$DATABASE"};
        value.open();
        std::cout << "generator " << generator << ' ' << value.fieldAsInteger(0) << '\n';
    }
}

std::int64_t rowCount(engine::fb::Transaction& read, const std::string& table) {
    Query query(read);
    query.SQL = {"SELECT COUNT(*) FROM \"" + table + "\""};
    query.open();
    return query.fieldAsInteger(0);
}

} // namespace

int main(int argc, char** argv) {
    const platform::Utf8Arguments utf8(argc, argv);
    // File names reach Firebird in the locale's character set: UTF-8 for a Cyrillic folder.
    platform::useUtf8Console();
    const bool countOnly = argc > 1 && std::string(argv[1]) == "--count";
    const bool journalAside = argc > 1 && std::string(argv[1]) == "--journal-aside";
    if (countOnly || journalAside) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: db-dump [--count | --journal-aside] DATABASE [USER]" << std::endl;
        return 2;
    }
    try {
        engine::fb::Connection connection;
        connection.attach(argv[1], argc == 3 ? std::vector<std::string>{std::string("user_name=") + argv[2]}
                                             : std::vector<std::string>{});
        engine::fb::Transaction read(connection, engine::fb::Transaction::readParameters());
        std::int64_t rows = 0;
        for (const auto& table : tables(read)) {
            if (countOnly) {
                rows += rowCount(read, table);
            } else {
                dumpTable(read, table, !(journalAside && table == kJournal));
            }
        }
        if (countOnly) {
            std::cout << rows << '\n';
        } else {
            dumpCatalogue(read, "index",
                          {"SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0),",
                           "COALESCE(I.RDB$INDEX_INACTIVE, 0), S.RDB$FIELD_POSITION, S.RDB$FIELD_NAME",
                           "FROM RDB$INDICES I",
                           "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME",
                           "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0", "ORDER BY 1, 5"});
            dumpGenerators(read, journalAside);
            dumpCatalogue(read, "trigger",
                          {"SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE,",
                           "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE", "FROM RDB$TRIGGERS",
                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"});
        }
        read.commit();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "db-dump: " << argv[1] << ": " << error.what() << std::endl;
        return 1;
    }
}
