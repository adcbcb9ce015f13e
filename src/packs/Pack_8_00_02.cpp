/*
 * Builds service pack 8.00.02. In the Sorvin database each stock material gets a GUID. In the Base
 * and Config databases, the text pointer lists (Karta, KartaStorona) of the material tables become
 * pointer codes, and the text columns are then dropped. The pointer and service lists read there
 * live in a Lists_8_00_02 object, kept alive by the table's working field and handed to the Orders
 * parts. engine::speedUps() switches two paths: side-pointer lookup through an index built once
 * instead of a list scan, and a GUID fill over codes in use instead of every code in the range.
 */
#include "packs/Pack_8_00_02.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"
#include "engine/firebird/SqlText.h"
#include "environment/FileProcedures.h"
#include "packs/CodeFill.h"
#include "packs/Pack_8_00_02_Parts.h"

#include <algorithm>
#include <optional>

namespace packs {
namespace {

using engine::Done;
using engine::Flow;
using engine::Goal;
using engine::OnFailure;
using engine::Operation;
using engine::Part;
using engine::Row;
using engine::Slot;
using engine::TDM1;
namespace op = engine::op;

// A GUID of any other length is not written, so that material code keeps whatever MGUID it had.
constexpr size_t kGuidLength = 32;

// The side-pointer lookup for every line of a fill: by name in a table made
// once, or, with the speed-ups off, by scanning the list as written.
class SidePointers {
public:
    // Only pointers of kind "B" enter the index; kind "A" pointers feed the other fills. The
    // speed-up setting is read once here.
    explicit SidePointers(const std::vector<TUkazatel>& pointers)
        : m_pointers(pointers), m_indexed(engine::speedUps()) {
        if (m_indexed) {
            for (const auto& pointer : pointers) {
                if (pointer.Vid == "B") {
                    m_first.add(pointer.nameUkazatel, pointer.KodUkazatel);
                }
            }
        }
    }
    // With the index off, this returns the first kind "B" pointer whose name equals the line
    // exactly, or 0 when none does.
    std::int64_t code(const std::string& line) const {
        return m_indexed ? m_first.of(line) : sidePointerLookup(m_pointers, line);
    }

private:
    // Held by reference: the pointer list must outlive this object. Each fill builds the object
    // during its run from lists.pointers.
    const std::vector<TUkazatel>& m_pointers;
    bool m_indexed;
    engine::FirstCodes m_first;
};

// The separator goes only between items: {"A","B"} with ", " gives "A, B", and an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : separator) + item;
    }
    return text;
}

// The codes that materials have from 1 to `highest`, when the speed-ups are on.
// The MGUID fill as written goes through every code of that range; a code
// without a material takes a GUID and changes nothing, and below a code near the
// largest integer the whole range would take hours.
std::optional<std::vector<std::int64_t>> codesInUse(TDM1& dm, std::int64_t highest) {
    // DISTINCT gives each code once even when several StockMain rows share it. Codes below 1 or
    // above highest are left out.
    std::vector<std::int64_t> codes;
    if (!engine::readRows(
            dm, dm.IBTrRead, {"SELECT DISTINCT KodMaterial", "FROM StockMain", "WHERE KodMaterial BETWEEN 1 AND :p0"},
            [&](const Row& row) { codes.push_back(engine::integerField(row, 0)); }, OnFailure::Commit, {highest})) {
        return std::nullopt;
    }
    return codes;
}

// Whether every material code from 1 to the highest has its GUID: the fill gives
// them all in one transaction, so an earlier run that committed it gave every one.
std::optional<bool> everyMaterialHasItsGuid(TDM1& dm) {
    // Counts materials with a code of 1 or more whose MGUID is null or empty. The goal is met only
    // when that count is 0.
    const auto missing = engine::readInteger(
        dm, dm.IBTrRead,
        {"SELECT COUNT(*)", "FROM StockMain", "WHERE KodMaterial >= 1 AND (MGUID IS NULL OR MGUID = '')"},
        OnFailure::Commit);
    if (!missing) {
        return std::nullopt;
    }
    return *missing == 0;
}

// Every material code from 1 to the highest gets a GUID of its own. A run after
// one that gave them gives no new ones.
Operation mguidFill() {
    return {.steps = 1,
            .run =
                [](TDM1& dm) {
                    // A failed read ends the part and reports no step.
                    const auto highest = engine::readInteger(
                        dm, dm.IBTrRead, {"SELECT Max (KodMaterial)", "FROM StockMain"}, OnFailure::Commit);
                    if (!highest) {
                        return Done{0, Flow::EndPart};
                    }
                    // A highest code below 1 leaves nothing to fill, but the step still counts as
                    // done.
                    if (*highest < 1) {
                        return Done{1};
                    }
                    std::optional<std::vector<std::int64_t>> inUse;
                    // inUse is assigned inside the condition. With speed-ups off it stays empty,
                    // and the loop below walks every code.
                    if (engine::speedUps() && !(inUse = codesInUse(dm, *highest))) {
                        return Done{0, Flow::EndPart};
                    }
                    const bool filled = engine::writeRowsFilteredBy(
                        dm, "StockMain", "KodMaterial",
                        {"UPDATE StockMain", "SET", "MGUID = :p0", "WHERE KodMaterial = :p1"},
                        [&](engine::fb::Statement& update) {
                            // Each code gets one new GUID. Every StockMain row with that
                            // KodMaterial takes the same GUID, because the update matches on the
                            // code.
                            const auto giveGuid = [&](std::int64_t k) {
                                const std::string guid = environment::read_NewGUID();
                                if (guid.size() == kGuidLength) {
                                    update.execute({guid, k});
                                }
                            };
                            if (inUse) {
                                std::for_each(inUse->begin(), inUse->end(), giveGuid);
                            } else {
                                // Without speed-ups, a highest code of 5 with materials only at 2
                                // and 5 runs five updates, three of which match no row.
                                for (std::int64_t k = 1; k <= *highest; ++k) {
                                    giveGuid(k);
                                }
                            }
                        },
                        OnFailure::Commit);
                    return filled ? Done{1} : Done{0, Flow::EndPart};
                },
            .goal = Goal("every material with a GUID", everyMaterialHasItsGuid)};
}

// A reference list read whole when its table has rows; an empty table leaves
// the list as the previous database left it (2 steps: the count and the read). A
// list that cannot be read ends the pack: the Orders parts would code their rows
// with what it held and then drop the names.
template <typename Entry>
Operation referenceRead(std::vector<Entry>& list, std::string table, std::vector<std::string> lines,
                        std::function<Entry(const Row&)> entryOf) {
    // Reports 2 both after a successful read and when the table is empty. It reports 1 when the
    // count worked but the read failed.
    return {.steps = 2,
            .run =
                [&list, table, lines, entryOf](TDM1& dm) {
                    const std::optional<int> count = dm.ft_TableReadRecordCount(table, "");
                    if (!count) {
                        return Done{0, Flow::EndPack};
                    }
                    if (*count > 0) {
                        // The list is cleared only after a positive count, so an empty table in
                        // the Config database keeps the list that the Base database read.
                        list.clear();
                        if (!engine::readRows(
                                dm, dm.IBTrWrite, lines, [&](const Row& row) { list.push_back(entryOf(row)); },
                                OnFailure::Commit)) {
                            // A failed read leaves the list cleared or partial, and ending the
                            // pack keeps the Orders parts from coding with it.
                            return Done{1, Flow::EndPack};
                        }
                    }
                    return Done{2};
                },
            .goal = Goal::runsAgain("a read")};
}

Operation pointerRead(Lists_8_00_02& lists) {
    return referenceRead<TUkazatel>(
        lists.pointers, "set_Ukazatel", {"SELECT", "NUMBERMAIN, VID, UKAZATEL", "FROM set_Ukazatel"},
        [](const Row& row) {
            return TUkazatel{engine::integerField(row, 0), engine::textField(row, 1), engine::textField(row, 2)};
        });
}

Operation serviceRead(Lists_8_00_02& lists) {
    return referenceRead<TServiceList>(lists.services, "rab", {"SELECT", "KODRABOTA, NAMERABOTA", "FROM rab"},
                                       [](const Row& row) {
                                           return TServiceList{engine::integerField(row, 0), engine::textField(row, 1)};
                                       });
}

// Every pointer gets an entry with its code, but only kind "A" pointers carry a name. Input
// (3,"A","Top"), (4,"B","Left") gives (3,"Top") and (4, no name).
std::vector<CodeEntry> pointersOfKindA(const std::vector<TUkazatel>& pointers) {
    std::vector<CodeEntry> entries;
    entries.reserve(pointers.size());
    for (const auto& pointer : pointers) {
        entries.push_back({pointer.KodUkazatel,
                           pointer.Vid == "A" ? std::optional<std::string>(pointer.nameUkazatel) : std::nullopt});
    }
    return entries;
}

Operation sidePointerFill(const Lists_8_00_02& lists) {
    // Fills RAB_MATERIAL.KodUkazatelStorona from KartaStorona with the kind "A" list, not the kind
    // "B" names that SidePointers uses.
    return codeFill("RAB_MATERIAL", "KodUkazatelStorona", "KartaStorona",
                    [&lists] { return pointersOfKindA(lists.pointers); });
}

Part sorvinPart() {
    // The MGUID column is added before the fill writes into it.
    return {
        op::fc_ColumnAdd("STOCKMAIN", "MGUID", "t32", 2),
        mguidFill(),
    };
}

// The Base database reads the pointer and service lists; the Config database reads
// them again when its own tables have rows. Each reads them before it changes
// anything, so that a failure in its part never leaves the Orders parts a list
// unread (the columns they come from stay as they are until the part ends).
Part baseAndConfigPart(Lists_8_00_02& lists) {
    // Both reads come first. All code columns are added, then every fill runs while its Karta
    // column still exists, and only then are the Karta columns dropped. RAB_MATERIAL gets both of
    // its fills before KartaStorona and Karta go. t_Pro's new column is text because it holds
    // codes joined with "|".
    return {
        pointerRead(lists),
        serviceRead(lists),
        op::ft_TableDelete("TONIROVKA"),
        op::fc_ColumnAdd("SET_MANAGER", "KeyVisible", "t1", 8),
        op::ft_TableWriteColumnValue("SET_MANAGER", "KeyVisible", "T"),
        op::fc_ColumnDelete("FUR_MATERIAL", "GEOMETRY"),
        op::fc_ColumnAdd("fur_Material", "Geometry", "i", 17),
        op::fc_ColumnAdd("Rab", "CostMin", "i", 7),
        op::fc_ColumnAdd("STOCK", "MGUID", "t32", 2),
        op::ft_TableWriteColumnValue("ACC_MATERIAL", "UGOL1", "0"),
        op::ft_TableWriteColumnValue("ACC_MATERIAL", "UGOL2", "0"),
        op::fc_ColumnAdd("SET_UKAZATEL", "uVisible", "t1", 99),
        op::fc_ColumnAdd("ACC_MATERIAL", "KodUkazatel", "i", 15),
        op::fc_ColumnAdd("COL_MATERIAL", "KodUkazatel", "i", 7),
        op::fc_ColumnAdd("DE_MATERIAL", "KodUkazatel", "i", 16),
        op::fc_ColumnAdd("FUR_MATERIAL", "KodUkazatel", "i", 16),
        op::fc_ColumnAdd("FUR_MATERIAL2", "KodUkazatel", "i", 7),
        op::fc_ColumnAdd("PR_STRUCTURE", "KodUkazatel", "i", 12),
        op::fc_ColumnAdd("RAB_MATERIAL", "KodUkazatel", "i", 11),
        op::fc_ColumnAdd("RAB_MATERIAL", "KodUkazatelStorona", "i", 11),
        op::fc_ColumnAdd("T_MATERIAL", "KodUkazatel", "i", 9),
        pointerCodeFill(lists, "ACC_MATERIAL"),
        pointerCodeFill(lists, "COL_MATERIAL"),
        pointerCodeFill(lists, "DE_MATERIAL"),
        pointerCodeFill(lists, "FUR_MATERIAL"),
        pointerCodeFill(lists, "FUR_MATERIAL2"),
        pointerCodeFill(lists, "PR_STRUCTURE"),
        pointerCodeFill(lists, "T_MATERIAL"),
        pointerCodeFill(lists, "RAB_MATERIAL"),
        sidePointerFill(lists),
        op::fc_ColumnDelete("ACC_MATERIAL", "Karta"),
        op::fc_ColumnDelete("COL_MATERIAL", "Karta"),
        op::fc_ColumnDelete("DE_MATERIAL", "Karta"),
        op::fc_ColumnDelete("FUR_MATERIAL", "Karta"),
        op::fc_ColumnDelete("FUR_MATERIAL2", "Karta"),
        op::fc_ColumnDelete("PR_STRUCTURE", "Karta"),
        op::fc_ColumnDelete("T_MATERIAL", "Karta"),
        op::fc_ColumnDelete("RAB_MATERIAL", "Karta"),
        op::fc_ColumnDelete("RAB_MATERIAL", "KartaStorona"),
        op::fc_ColumnAdd("t_Pro", "KodUkazatelStorona", "t255", 5),
        sidePointerListFill(lists, "t_Pro", {"NUMBERPROEM", "NUMBERSTORONA"}),
        op::fc_ColumnDelete("t_Pro", "Karta"),
        op::fc_ColumnDelete("Rab", "RABNOTE"),
        op::fc_ColumnDelete("Rab", "KODCAPITAL"),
    };
}

} // namespace

engine::PackTable pack_8_00_02() {
    const auto lists = std::make_shared<Lists_8_00_02>();
    // The Config slot reruns both reads, which refresh the lists only where its tables have rows.
    // Price, Pellix, Grelto and System get empty parts.
    return {.number = 2,
            .required = engine::RequiredStamp{8, 0, 1, -1},
            .databases =
                {
                    {Slot::Sorvin, sorvinPart()},
                    {Slot::Price, {}},
                    {Slot::Base, baseAndConfigPart(*lists)},
                    {Slot::Config, baseAndConfigPart(*lists)},
                    {Slot::Orders, ordersPart_8_00_02(*lists)},
                    {Slot::OrdersServer, ordersPart_8_00_02(*lists)},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, {}},
                },
            .working = lists};
}

// A linear scan that returns the first match. 0 means no kind "B" pointer has that name, and
// callers keep only codes above 0.
std::int64_t sidePointerLookup(const std::vector<TUkazatel>& pointers, const std::string& line) {
    for (const auto& pointer : pointers) {
        if (pointer.Vid == "B" && pointer.nameUkazatel == line) {
            return pointer.KodUkazatel;
        }
    }
    return 0;
}

Operation pointerCodeFill(const Lists_8_00_02& lists, std::string table) {
    // The lambda reads lists.pointers when the fill runs, after this part's pointerRead has filled
    // it.
    return codeFill(std::move(table), "KodUkazatel", "Karta", [&lists] { return pointersOfKindA(lists.pointers); });
}

Operation sidePointerListFill(const Lists_8_00_02& lists, std::string table, std::vector<std::string> keys) {
    // The two declared steps are the count and the combined read and write.
    return {.steps = 2,
            .run =
                [&lists, table, keys](TDM1& dm) {
                    struct Side {
                        std::vector<engine::fb::SqlValue> key;
                        std::string KartaStorona;
                    };
                    // Whatever the way out, the inner gauge goes.
                    struct GaugeHider {
                        // The destructor hides the inner gauge on every return, and on an
                        // exception too.
                        ~GaugeHider() { engine::gauge2_Hide(); }
                    } gaugeHider;
                    const std::optional<int> counted = dm.ft_TableReadRecordCount(table, "");
                    const int countStep = counted ? 1 : 0;
                    const int count = counted.value_or(0);
                    if (count <= 0) {
                        return Done{countStep + 1};
                    }
                    // The gauge gets two ticks per row: one as the row is read and one as it is
                    // written.
                    engine::gauge2_Show(2 * count);
                    std::vector<std::string> where;
                    // Numbering starts at :p1 because :p0 carries the new value. Keys
                    // {NUMBERPROEM, NUMBERSTORONA} give "NUMBERPROEM = :p1" and "NUMBERSTORONA =
                    // :p2", joined by "and".
                    for (size_t i = 0; i < keys.size(); ++i) {
                        where.push_back(engine::fb::plainIdentifier(keys[i]) + " = :p" + std::to_string(i + 1));
                    }
                    // Built during the run, after pointerRead has filled lists.pointers in this
                    // part.
                    const SidePointers sidePointers(lists.pointers);
                    std::vector<Side> sides;
                    const std::string karta = engine::textColumnForReading(dm, table, "KARTA");
                    const bool read = engine::readRows(
                        dm, dm.IBTrRead,
                        {"SELECT", joined(keys, ", ") + ", " + karta, "FROM " + engine::fb::plainIdentifier(table)},
                        [&](const Row& row) {
                            engine::gauge2_Next();
                            Side side;
                            for (size_t i = 0; i < keys.size(); ++i) {
                                // Each key column is read as an integer and kept in SELECT order,
                                // the order the WHERE placeholders expect.
                                side.key.emplace_back(engine::integerField(row, i));
                            }
                            // The text sits at column keys.size(), right after the keys. Lines
                            // "Left", "X", "Right" with Left=5, Right=9 and X unknown give "5|9".
                            for (const auto& line : engine::splitLines(engine::textField(row, keys.size()))) {
                                const std::int64_t code = sidePointers.code(line);
                                if (code > 0) {
                                    side.KartaStorona += (side.KartaStorona.empty() ? "" : "|") + std::to_string(code);
                                }
                            }
                            // Rows whose lines gave no code are kept too, but the write skips
                            // them, so their KodUkazatelStorona is left unchanged.
                            sides.push_back(std::move(side));
                        },
                        OnFailure::Commit);
                    if (!read) {
                        return Done{countStep, Flow::EndPart};
                    }
                    const bool written = engine::writeRows(
                        dm, {"UPDATE " + table, "SET", "KODUKAZATELSTORONA = :p0", "WHERE " + joined(where, " and ")},
                        [&](engine::fb::Statement& update) {
                            for (const auto& side : sides) {
                                engine::gauge2_Next();
                                if (!side.KartaStorona.empty()) {
                                    // The new value comes first and the keys follow, matching :p0
                                    // and then :p1 onward.
                                    std::vector<engine::fb::SqlValue> params = {side.KartaStorona};
                                    params.insert(params.end(), side.key.begin(), side.key.end());
                                    update.execute(params);
                                }
                            }
                        },
                        OnFailure::Commit);
                    // A failed write reports only the count step and ends the part, so the KARTA
                    // drop after it does not run.
                    return written ? Done{countStep + 1} : Done{countStep, Flow::EndPart};
                },
            .goal = Goal::columnGone(table, "KARTA")};
}

} // namespace packs
