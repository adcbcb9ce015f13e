#include "packs/Pack_8_00_04_Parts.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"
#include "engine/firebird/Statement.h"
#include "packs/KeptRows.h"

#include <unordered_map>

// The rebuild of the fittings groups in the Base database, and the profile and colour lists moved
// into link tables with the groups' new codes.
namespace packs {
namespace {

using engine::Done;
using engine::Flow;
using engine::Goal;
using engine::OnFailure;
using engine::Operation;
using engine::Part;
using engine::Row;
using engine::TDM1;
namespace op = engine::op;

// The old fittings groups are copied here before their table is dropped and
// kept until the new groups and their structure rows have committed: a failure
// in between loses nothing, and the next run reads the groups from the copy.
const std::string kKeptGroups = "FUR_GROUP_KEPT";

Operation stockGroupsRead(Lists_8_00_04& lists) {
    return engine::countedRead(
        "StockMain_Group", "SubGroup = 'A'",
        {"SELECT", "KodGroup, GroupMain", "FROM Stockmain_Group", "WHERE SubGroup = 'A'", "ORDER BY 1"},
        [&lists] { lists.stockGroups.clear(); },
        [&lists](const Row& row) {
            lists.stockGroups.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
        });
}

// Whether an earlier run finished the rebuild of the fittings groups: the table has its
// new shape and the copy of the old groups, kept until the rebuild has committed, is gone.
std::optional<bool> groupsRebuilt(TDM1& dm) {
    const auto newShape = dm.columnPresent("fur_Group", "KodGroupF");
    const auto kept = dm.tablePresent(kKeptGroups);
    if (!newShape || !kept) {
        return std::nullopt;
    }
    return *newShape && !*kept;
}

Goal rebuilt() {
    return Goal("fittings groups rebuilt", groupsRebuilt);
}

// The groups as a finished rebuild left them: their names in code order, which
// is the order they were written in, so that learning the codes again gives
// each name the code the rebuild gave it.
engine::CountedRead rebuiltGroupsRead(Lists_8_00_04& lists, TDM1& dm) {
    return engine::readCountedRows(dm, "fur_Group", "",
                                   {"SELECT", "nameGroupF", "FROM fur_Group", "ORDER BY KodGroupF"},
                                   [&lists](const Row& row) {
                                       lists.furGroups.push_back({0, engine::textField(row, 0), {}});
                                   });
}

// The old groups, from the table while it has its old shape, else from the kept copy;
// after a finished rebuild, the new groups as the rebuild left them.
Operation furGroupsRead(Lists_8_00_04& lists) {
    return {.steps = 1,
            .run =
                [&lists](TDM1& dm) {
                    lists.furGroups.clear();
                    const auto done = groupsRebuilt(dm);
                    if (!done) {
                        return Done{0, Flow::EndPack};
                    }
                    if (*done) {
                        const engine::CountedRead counted = rebuiltGroupsRead(lists, dm);
                        return Done{counted.steps, counted.read ? Flow::Next : Flow::EndPack};
                    }
                    const std::string source = oldRowsOf(dm, "fur_Group", kKeptGroups, "FURGROUP");
                    const std::optional<int> count = dm.ft_TableReadRecordCount(source, "");
                    if (count.value_or(0) <= 0) {
                        return Done{count ? 1 : 0};
                    }
                    const bool read = engine::readRows(
                        dm, dm.IBTrRead,
                        {"SELECT", "FURGROUP, " + engine::textColumnForReading(dm, source, "SOSTAV"), "FROM " + source,
                         "ORDER BY 1"},
                        [&lists](const Row& row) {
                            lists.furGroups.push_back({0, engine::textField(row, 0), engine::textField(row, 1)});
                        },
                        OnFailure::Commit);
                    return Done{1, read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

// Copies the old groups before their table goes, unless a copy is there already;
// then the structure rows an earlier run may have written from it are dropped,
// since this run writes them again.
Operation oldGroupsKeep() {
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    const bool resumed = tableExists(dm, kKeptGroups);
                    if (!keepRows(dm, "fur_Group", kKeptGroups, "FURGROUP, SOSTAV",
                                  "FURGROUP VARCHAR(60), SOSTAV BLOB SUB_TYPE 1")) {
                        return Done{0, Flow::EndPack};
                    }
                    if (resumed && tableExists(dm, "FUR_GROUPSTRUCTURE") &&
                        !engine::writeRows(dm, {"DELETE FROM fur_GroupStructure"},
                                           [](engine::fb::Statement& statement) { statement.execute(); })) {
                        return Done{0, Flow::EndPack};
                    }
                    return Done{};
                },
            .goal = Goal::runsAgain("keeps the old groups once")};
}

Operation oldGroupsRelease() {
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    return Done{0, releaseRows(dm, kKeptGroups) ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("drops the kept groups when they are there")};
}

Operation groupNamesWrite(const Lists_8_00_04& lists) {
    return engine::listWrite<TFurGroup>(
        lists.furGroups, {"INSERT", "INTO fur_Group", "(nameGroupF)", "VALUES (:p0)"},
        [](engine::fb::Statement& insert, const TFurGroup& group) { insert.execute({group.NameGroup}); },
        Goal::runsAgain("runs with the table made anew"));
}

// The new code of a name goes to the first old group of that name; a later row
// of the same name overwrites it there.
Operation groupCodesRead(Lists_8_00_04& lists) {
    return {.steps = 0,
            .run =
                [&lists](TDM1& dm) {
                    std::unordered_map<std::string, size_t> firstOfName;
                    for (size_t i = lists.furGroups.size(); i-- > 0;) {
                        firstOfName[lists.furGroups[i].NameGroup] = i;
                    }
                    const bool read = engine::readRows(
                        dm, dm.IBTrRead, {"SELECT", "kodGroupF, nameGroupF", "FROM fur_Group", "ORDER BY 1"},
                        [&](const Row& row) {
                            const auto first = firstOfName.find(engine::textField(row, 1));
                            if (first != firstOfName.end()) {
                                lists.furGroups[first->second].KodGroup = engine::integerField(row, 0);
                            }
                        },
                        OnFailure::Commit);
                    return Done{0, read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

Operation groupStructureWrite(const Lists_8_00_04& lists) {
    return {.steps = 0,
            .run =
                [&lists](TDM1& dm) {
                    const engine::FirstCodes stockCodes(lists.stockGroups, &TStockGroup::NameGroup,
                                                        &TStockGroup::KodGroup);
                    auto write = engine::listWrite<TFurGroup>(
                        lists.furGroups,
                        {"INSERT", "INTO fur_GroupStructure", "(KodGroupF, KodGroupS)", "VALUES (:p0, :p1)"},
                        [&stockCodes](engine::fb::Statement& insert, const TFurGroup& group) {
                            if (group.KodGroup < 1) {
                                return;
                            }
                            for (const auto& line : engine::splitLines(group.Sostav)) {
                                const std::int64_t code = stockCodes.of(line);
                                if (code > 0) {
                                    insert.execute({group.KodGroup, code});
                                }
                            }
                        },
                        Goal::runsAgain("runs after the old rows are dropped"));
                    return write.run(dm);
                },
            .goal = Goal::runsAgain("runs after the old rows are dropped")};
}

} // namespace

Part groupRebuild_8_00_04(Lists_8_00_04& lists) {
    return {
        stockGroupsRead(lists),
        furGroupsRead(lists),
        // The groups' rebuild, done again whole from the kept copy while that is there.
        engine::group(rebuilt(),
                      {oldGroupsKeep(), op::ft_TableDelete("fur_Group"),
                       op::ft_TableAdd("fur_Group", "KodGroupF INT, nameGroupF VARCHAR(255)", "KodGroupF", 0),
                       op::ft_TableAdd("fur_GroupStructure", "KodGroupF INT, KodGroupS INT"), groupNamesWrite(lists)}),
        groupCodesRead(lists),
        engine::group(rebuilt(), {groupStructureWrite(lists), oldGroupsRelease()}),
    };
}

// A list moved into its link table: its rows read, the table made, the rows written (an
// earlier run's rows, written before it was stopped, go first) and the list column dropped.
// Once the list column is gone the move has been done.
Operation linkTableMove(Lists_8_00_04& lists, LinkTable t) {
    const Operation read = {
        .steps = 1,
        .run =
            [&lists, t](TDM1& dm) {
                lists.matProfil.clear();
                const engine::CountedRead counted = engine::readCountedRows(
                    dm, t.source, "",
                    {"SELECT", t.key + ", " + engine::textColumnForReading(dm, t.source, t.listColumn),
                     "FROM " + t.source, "ORDER BY 1"},
                    [&lists](const Row& row) {
                        lists.matProfil.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
                    });
                return Done{counted.steps, counted.read ? Flow::Next : Flow::EndPack};
            },
        .goal = Goal::runsAgain("a read")};
    const Operation write = {
        .steps = 0,
        .run =
            [&lists, t](TDM1& dm) {
                if (!engine::writeRows(dm, {"DELETE FROM " + t.link},
                                       [](engine::fb::Statement& clear) { clear.execute(); })) {
                    return Done{0, Flow::EndPack};
                }
                const engine::FirstCodes groupCodes(lists.furGroups, &TFurGroup::NameGroup, &TFurGroup::KodGroup);
                auto rows = engine::listWrite<TMatProfil>(
                    lists.matProfil,
                    {"INSERT", "INTO " + t.link, "(" + t.linkKey + ", " + t.linkValue + ")", "VALUES (:p0, :p1)"},
                    [&](engine::fb::Statement& insert, const TMatProfil& record) {
                        for (const auto& line : engine::splitLines(record.Profil)) {
                            if (!t.profile) {
                                insert.execute({record.NumberMaterial, line});
                            } else if (const std::int64_t code = groupCodes.of(line); code > 0) {
                                insert.execute({record.NumberMaterial, code});
                            }
                        }
                    },
                    Goal::runsAgain("writes the rows anew"));
                return rows.run(dm);
            },
        .goal = Goal::runsAgain("writes the rows anew")};
    return engine::group(Goal::columnGone(t.source, t.listColumn), {read, op::ft_TableAdd(t.link, t.columns), write,
                                                                    op::fc_ColumnDelete(t.source, t.listColumn)});
}

} // namespace packs
