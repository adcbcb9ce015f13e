/*
 * Builds the five-step operation that moves line-separated codes from a text column into rows of a
 * link table. The run makes the link table, counts the source rows, reads every key and text into
 * memory, then clears and refills the link table in one write, and only then drops the text
 * column. Each step that succeeds adds one to the returned count, and a failure returns early with
 * the count so far.
 */
#include "packs/TableSplitColumn.h"

#include "engine/PackToolkit.h"
#include "engine/firebird/SqlText.h"
#include "engine/firebird/Statement.h"

#include <cstdint>
#include <vector>

namespace packs {

engine::Operation ft_TableSplitColumn(std::string SourceTable, std::string LinkTable, std::string KeyColumn,
                                      std::string ListColumn) {
    // Every name goes through plainIdentifier here, when the operation is built, because all four
    // are pasted unquoted into SQL text.
    for (const auto& name : {SourceTable, LinkTable, KeyColumn, ListColumn}) {
        engine::fb::plainIdentifier(name);
    }
    return {
        .steps = 5,
        .run =
            [=](engine::TDM1& dm) {
                struct TKindOpen {
                    std::int64_t NumberMaterial = 0;
                    std::string KindOpen;
                };
                int steps = dm.ft_TableAdd(LinkTable, KeyColumn + " INT, " + ListColumn + " INT", "", 0);
                const std::optional<int> counted = dm.ft_TableReadRecordCount(SourceTable, "");
                steps += counted ? 1 : 0;
                // A table with no rows, or a count that failed, skips the read and the write but
                // still counts both; with the table add counting 1, zero rows give 1 + 1 + 2 = 4
                // before the drop.
                if (counted.value_or(0) <= 0) {
                    steps += 2;
                } else {
                    std::vector<TKindOpen> lists;
                    const bool read = engine::readRows(
                        dm, dm.IBTrWrite,
                        {"SELECT", KeyColumn + ", " + engine::textColumnForReading(dm, SourceTable, ListColumn),
                         "FROM " + SourceTable},
                        [&](const engine::Row& row) {
                            lists.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
                        },
                        engine::OnFailure::Commit);
                    if (!read) {
                        return engine::Done{steps};
                    }
                    ++steps;
                    engine::gauge2_Show(static_cast<int>(lists.size()));
                    const bool written = engine::writeRows(
                        dm,
                        {"INSERT", "INTO " + LinkTable, "(" + KeyColumn + ", " + ListColumn + ")", "VALUES (:p0, :p1)"},
                        [&](engine::fb::Statement& insert) {
                            // Rows of a split cut short before its column was dropped are written anew.
                            engine::fb::Statement(dm.IBTrWrite, {"DELETE FROM " + LinkTable}).execute();
                            for (const auto& record : lists) {
                                engine::gauge2_Next();
                                for (const auto& line : engine::splitLines(record.KindOpen)) {
                                    const std::int64_t value = engine::lineAsInteger(line, -1);
                                    // Only values above zero become rows, so zero, negatives and
                                    // the fallback -1 give none, while a repeated code is inserted
                                    // once per line.
                                    if (value > 0) {
                                        insert.execute({record.NumberMaterial, value});
                                    }
                                }
                            }
                        });
                    engine::gauge2_Hide();
                    if (!written) {
                        return engine::Done{steps};
                    }
                    ++steps;
                }
                // This is the only place the text column is dropped, so the goal finds it gone
                // only after both the read and the write succeeded.
                return engine::Done{steps + dm.fc_ColumnDelete(SourceTable, ListColumn)};
            },
        .goal = engine::Goal::columnGone(SourceTable, ListColumn),
        .reformats = {SourceTable}};
}

} // namespace packs
