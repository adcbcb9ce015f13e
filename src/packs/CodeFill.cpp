#include "packs/CodeFill.h"

#include "engine/PackToolkit.h"
#include "engine/firebird/SqlText.h"
#include "platform/Text.h"

#include <algorithm>
#include <span>

namespace packs {
namespace {

constexpr std::int64_t kCharType = 14;
constexpr std::int64_t kVarcharType = 37;
constexpr std::int64_t kNoCharacterSet = 0;
constexpr std::int64_t kOctets = 1;

// How long a value of a text column can be: in characters, or in bytes when
// the column has no character set.
struct Longest {
    std::int64_t length = 0;
    bool inBytes = false;
};

// None when the column is no text or the catalogue cannot tell.
std::optional<Longest> longestValue(engine::TDM1& dm, const std::string& table, const std::string& column) {
    std::optional<Longest> longest;
    engine::readRows(dm, dm.IBTrRead,
                     {"SELECT F.RDB$FIELD_TYPE, F.RDB$CHARACTER_SET_ID, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH",
                      "FROM RDB$RELATION_FIELDS R", "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE",
                      "WHERE R.RDB$RELATION_NAME = :p0 AND R.RDB$FIELD_NAME = :p1"},
                     [&](const engine::Row& row) {
                         const std::int64_t type = engine::integerField(row, 0);
                         if (type != kCharType && type != kVarcharType) {
                             return;
                         }
                         const std::int64_t characterSet = engine::integerField(row, 1);
                         const bool bytes = characterSet == kNoCharacterSet || characterSet == kOctets;
                         const std::int64_t length = engine::integerField(row, bytes ? 3 : 2);
                         if (length > 0) {
                             longest = Longest{length, bytes};
                         }
                     },
                     engine::OnFailure::RollBack, {platform::upperAscii(table), platform::upperAscii(column)});
    return longest;
}

// A name without the blanks at its end, which the database does not count
// when it compares texts.
std::string withoutEndBlanks(const std::string& name) {
    const size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// The length of a text as the database measures it against a column.
std::int64_t lengthIn(const std::string& text, const Longest& longest) {
    if (longest.inBytes) {
        return static_cast<std::int64_t>(text.size());
    }
    std::int64_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return characters;
}

// The text a name is compared as: the name itself while it fits the column,
// else without its end blanks; none when even that is longer than any value of
// the column, so that it equals none of them.
std::optional<std::string> comparable(const std::string& name, const std::optional<Longest>& longest) {
    if (!longest || lengthIn(name, *longest) <= longest->length) {
        return name;
    }
    std::string shorter = withoutEndBlanks(name);
    if (lengthIn(shorter, *longest) > longest->length) {
        return std::nullopt;
    }
    return shorter;
}

// The entries that can match a row, in list order, each with the text it is compared as.
std::vector<CodeEntry> matchable(const std::vector<CodeEntry>& list, const std::optional<Longest>& longest) {
    std::vector<CodeEntry> entries;
    for (const auto& entry : list) {
        if (entry.name) {
            if (auto name = comparable(*entry.name, longest)) {
                entries.push_back({entry.code, std::move(name)});
            }
        }
    }
    return entries;
}

// A list of more entries than this goes through the table in passes of at most this many.
constexpr size_t kEntriesPerPass = 200;
// What the names of one pass may take of the statement's parameters, well inside Firebird's limit.
constexpr std::int64_t kNameBytesPerPass = 48 * 1024;

size_t entriesPerPass(const Longest& longest) {
    // Four bytes a character at most, whatever the column's character set.
    const std::int64_t nameBytes = (longest.inBytes ? longest.length : 4 * longest.length) + 2;
    return static_cast<size_t>(std::max<std::int64_t>(1, kNameBytesPerPass / (nameBytes + 8)));
}

// One UPDATE for `count` entries: the rows of any of their names, found through the name column's
// index all at once and visited in the order they lie in the table, each get the code of the first
// WHEN it meets. The entries are bound latest first, so that of two entries that a row equals (one
// name twice, or two that compare equal) the later one codes it, as one UPDATE per entry in list
// order would leave it.
std::vector<std::string> onePassLines(const std::string& table, const std::string& codeColumn,
                                      const std::string& nameColumn, size_t count) {
    const std::string name = engine::fb::plainIdentifier(nameColumn);
    std::vector<std::string> lines = {"UPDATE " + engine::fb::plainIdentifier(table), "SET",
                                      engine::fb::plainIdentifier(codeColumn) + " = CASE"};
    std::string names;
    for (size_t i = 0; i < count; ++i) {
        const std::string code = ":p" + std::to_string(2 * i);
        const std::string text = ":p" + std::to_string(2 * i + 1);
        lines.push_back("WHEN " + name + " = " + text + " THEN CAST(" + code + " AS BIGINT)");
        names += (i == 0 ? "" : ", ") + text;
    }
    lines.push_back("END");
    lines.push_back("WHERE " + name + " IN (" + names + ")");
    return lines;
}

// The parameters of one pass over `entries` (in list order), latest first; a pass shorter than the
// statement repeats its earliest entry after it, where it changes nothing.
std::vector<engine::fb::SqlValue> onePassParameters(std::span<const CodeEntry> entries, size_t count) {
    std::vector<engine::fb::SqlValue> params;
    for (size_t i = 0; i < count; ++i) {
        const CodeEntry& entry = i < entries.size() ? entries[entries.size() - 1 - i] : entries.front();
        params.emplace_back(entry.code);
        params.emplace_back(*entry.name);
    }
    return params;
}

// The list in one pass (or a few, for a long one): the pages of the table are visited once per
// pass, where one UPDATE per entry visits them once per entry when each name's rows lie spread
// over the table.
bool fillInPasses(engine::TDM1& dm, const std::string& table, const std::string& codeColumn,
                  const std::string& nameColumn, const std::vector<CodeEntry>& entries, const Longest& longest) {
    const size_t perPass = std::min({kEntriesPerPass, entriesPerPass(longest), entries.size()});
    const size_t passes = (entries.size() + perPass - 1) / perPass;
    engine::gauge2_Show(static_cast<int>(passes));
    const bool filled = engine::writeRowsFilteredBy(
        dm, table, nameColumn, onePassLines(table, codeColumn, nameColumn, perPass),
        [&](engine::fb::Statement& update) {
            for (size_t at = 0; at < entries.size(); at += perPass) {
                engine::gauge2_Next();
                const std::span<const CodeEntry> pass(entries.begin() + static_cast<std::ptrdiff_t>(at),
                                                      std::min(perPass, entries.size() - at));
                update.execute(onePassParameters(pass, perPass));
            }
        },
        engine::OnFailure::RollBack, engine::Runs::EachAlone);
    engine::gauge2_Hide();
    return filled;
}

// One UPDATE per entry, in list order: the statements as written.
bool fillByEntry(engine::TDM1& dm, const std::string& table, const std::string& codeColumn,
                 const std::string& nameColumn, const std::vector<CodeEntry>& list,
                 const std::optional<Longest>& longest) {
    const std::vector<std::string> lines = {"UPDATE " + engine::fb::plainIdentifier(table), "SET",
                                            engine::fb::plainIdentifier(codeColumn) + " = :p0",
                                            "WHERE " + engine::fb::plainIdentifier(nameColumn) + " = :p1"};
    engine::gauge2_Show(static_cast<int>(list.size()));
    const bool filled = engine::writeRowsFilteredBy(dm, table, nameColumn, lines, [&](engine::fb::Statement& update) {
        for (const auto& entry : list) {
            engine::gauge2_Next();
            if (!entry.name) {
                continue;
            }
            if (const auto name = comparable(*entry.name, longest)) {
                update.execute({entry.code, *name});
            }
        }
    });
    engine::gauge2_Hide();
    return filled;
}

} // namespace

engine::Operation codeFill(std::string table, std::string codeColumn, std::string nameColumn,
                           std::function<std::vector<CodeEntry>()> entries) {
    return {.steps = 1,
            .run =
                [=](engine::TDM1& dm) {
                    const std::vector<CodeEntry> list = entries();
                    // Firebird refuses a parameter longer than its column, which
                    // would fail the whole fill; such a name equals none of its
                    // values and is passed over like one that matches nothing.
                    const auto longest = longestValue(dm, table, nameColumn);
                    const std::vector<CodeEntry> coded = matchable(list, longest);
                    const bool filled = engine::speedUps() && longest && coded.size() > 1
                                            ? fillInPasses(dm, table, codeColumn, nameColumn, coded, *longest)
                                            : fillByEntry(dm, table, codeColumn, nameColumn, list, longest);
                    return filled ? engine::Done{1} : engine::Done{0, engine::Flow::EndPart};
                },
            .goal = engine::Goal::columnGone(table, nameColumn)};
}

} // namespace packs
