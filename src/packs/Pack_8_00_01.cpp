/*
 * Builds service pack 8.00.01, which replaces name columns with integer codes across the database
 * set. The Sorvin part reads the stock group names and the Base part reads the order attribute
 * names into one Lists object. pack_8_00_01 creates that object with make_shared and keeps it
 * alive through the table's working field. Later operations capture it by reference and code each
 * name by its 1-based position in the list. The Sorvin and Base slots must therefore run before
 * the Config and Orders slots that use the lists. The System part drops the workshop calendar
 * procedures and tables.
 */
#include "packs/Pack_8_00_01.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"
#include "packs/CodeFill.h"
#include "platform/UserInterface.h"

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

// What the pack carries from one database to the next, for one call.
struct Lists {
    // Stock group names of the Sorvin database in the order its rows came; a name's code is its position.
    std::vector<std::string> groups;
    // Order attribute names of the Base database, coded the same way.
    std::vector<std::string> attributes;
};

// Codes start at 1, not 0: names {"A","B","C"} give entries {1,"A"}, {2,"B"}, {3,"C"}. A name that
// occurs twice gets two entries with two codes. An empty list gives no entries.
std::vector<CodeEntry> positionsOf(const std::vector<std::string>& names) {
    std::vector<CodeEntry> entries;
    entries.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        entries.push_back({static_cast<std::int64_t>(i) + 1, names[i]});
    }
    return entries;
}

// Reads the first field of every row into a list; the pack cannot go on without it.
Operation nameRead(std::vector<std::string>& list, std::vector<std::string> lines) {
    // The operation declares 0 steps and reports 0 on both outcomes, so a read never moves the
    // step count.
    return {.steps = 0,
            .run =
                [&list, lines](TDM1& dm) {
                    // The list is cleared first, so a rerun replaces the names rather than
                    // appending to them, and positions match only the rows of this read.
                    list.clear();
                    // list is captured by reference and lines by value. The vector must outlive
                    // the operation, which is why pack_8_00_01 holds the Lists in a shared_ptr
                    // stored in the table.
                    const bool read = engine::readRows(
                        dm, dm.IBTrRead, lines, [&](const Row& row) { list.push_back(engine::textField(row, 0)); },
                        OnFailure::RollBack);
                    // A failed read rolls back and ends the whole pack, not just the part, because
                    // later databases would code their names with an empty or partial list.
                    return Done{0, read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

Operation groupRead(Lists& lists) {
    // The query has no ORDER BY, so each code is the position at which the server returned that
    // row.
    return nameRead(lists.groups, {"SELECT groupMain", "FROM stock_Group"});
}

Operation attributeRead(Lists& lists) {
    // Only the Base part runs this read. The Config and Orders parts use whatever it left in
    // lists.attributes.
    return nameRead(lists.attributes, {"SELECT Attribute", "FROM set_Config"});
}

// The code list is computed when the fill runs, not when the part is built. Parts are built while
// the lists are still empty, and the lambda reads lists.groups only after groupRead has filled it.
Operation groupFill(const Lists& lists, std::string table, std::string nameColumn) {
    return codeFill(std::move(table), "KodGroup", std::move(nameColumn),
                    [&lists] { return positionsOf(lists.groups); });
}

// The code column is a parameter because o_Attribute fills two code columns, KodAttribute and
// KodAttributeEnd, from one attribute list.
Operation attributeFill(const Lists& lists, std::string table, std::string codeColumn, std::string nameColumn) {
    return codeFill(std::move(table), std::move(codeColumn), std::move(nameColumn),
                    [&lists] { return positionsOf(lists.attributes); });
}

// The kit list of a fittings material, one kit material number a line, becomes
// rows of fur_MaterialKomplect. Lines that are no positive number are dropped.
// When the move fails the rest of the part is not run, so the lists stay. Rows that
// a run stopped before the lists were dropped had moved are written anew; once the
// lists are gone the move has been done.
Operation kitListMove() {
    // The operation declares one step and reports it only when the inserts succeed. Every failure
    // ends the part, so the Komplect column drop after it is not reached.
    return {
        .steps = 1,
        .run =
            [](TDM1& dm) {
                struct Kit {
                    std::int64_t NumberMaterial = 0;
                    std::string Komplect;
                };
                // A failed count ends the part with the Komplect column still in place.
                const auto count = engine::readInteger(dm, dm.IBTrRead, {"SELECT Count (*)", "FROM fur_Material"},
                                                       OnFailure::RollBack);
                if (!count) {
                    return Done{0, Flow::EndPart};
                }
                std::vector<Kit> kits;
                // With zero materials the read is skipped but the write below still runs. It
                // empties fur_MaterialKomplect and reports the step done.
                if (*count > 0 &&
                    !engine::readRows(
                        dm, dm.IBTrRead,
                        {"SELECT NumberMaterial, " + engine::textColumnForReading(dm, "fur_Material", "Komplect"),
                         "FROM fur_Material", "ORDER BY 1"},
                        [&](const Row& row) {
                            kits.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
                        },
                        OnFailure::RollBack)) {
                    return Done{0, Flow::EndPart};
                }
                // The gauge is sized by the material count and advances once per material in the
                // insert loop.
                engine::gauge2_Show(static_cast<int>(*count));
                const bool moved = engine::writeRows(
                    dm,
                    {"INSERT", "INTO fur_MaterialKomplect", "(NumberMaterial, NumberKomplect)", "VALUES (:p0, :p1)"},
                    [&](engine::fb::Statement& insert) {
                        // The table is emptied before the inserts, so rows left by a run that
                        // stopped before Komplect was dropped are replaced rather than doubled.
                        engine::fb::Statement(dm.IBTrWrite, {"DELETE FROM fur_MaterialKomplect"}).execute();
                        for (const auto& kit : kits) {
                            engine::gauge2_Next();
                            for (const auto& line : engine::splitLines(kit.Komplect)) {
                                // Komplect lines "12", "x", "-3" and "7" for material 40 give only
                                // the rows (40, 12) and (40, 7).
                                const std::int64_t number = engine::lineAsInteger(line, 0);
                                if (number > 0) {
                                    insert.execute({kit.NumberMaterial, number});
                                }
                            }
                        }
                    });
                // The gauge is hidden after both outcomes of the write. The earlier returns never
                // showed it.
                engine::gauge2_Hide();
                return moved ? Done{1} : Done{0, Flow::EndPart};
            },
        .goal = Goal::columnGone("fur_Material", "Komplect")};
}

// The two stored procedures of the workshop calendar go before their tables.
// The check failing ends the pack; so does the drop, whose reason is added to
// the run log as it is.
Operation workshopProceduresDrop() {
    // The operation declares 0 steps, and each outcome reports 0. Only the Flow value tells
    // success from an ended pack.
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    // RDB$PROCEDURES is a Firebird system table that stores unquoted names in
                    // upper case. The exact comparison therefore uses the upper-case names.
                    const std::vector<std::string> check = {"SELECT Count (*)", "FROM RDB$PROCEDURES",
                                                            "WHERE RDB$PROCEDURE_NAME = :p0"};
                    // c1 and c2 are optionals: an empty one means the count failed, which ends the
                    // pack before anything is dropped.
                    const auto c1 = engine::readInteger(dm, dm.IBTrWrite, check, OnFailure::RollBack, {"CALENDAR_CEH"});
                    if (!c1) {
                        return Done{0, Flow::EndPack};
                    }
                    const auto c2 = engine::readInteger(dm, dm.IBTrWrite, check, OnFailure::RollBack, {"PROC_ZEH_1"});
                    if (!c2) {
                        return Done{0, Flow::EndPack};
                    }
                    // When neither procedure exists there is nothing to drop, so a rerun after a
                    // successful drop passes straight through.
                    if (*c1 <= 0 && *c2 <= 0) {
                        return Done{};
                    }
                    // The scope is told each statement before it is sent and then either finish or
                    // failed, never both.
                    engine::WriteScope scope(dm, dm.IBTrWrite);
                    try {
                        // Each procedure is dropped only if its count was above zero, CALENDAR_CEH
                        // before PROC_ZEH_1. A failure on the first one skips the second.
                        for (const auto& [count, drop] : {std::pair{*c1, "DROP procedure CALENDAR_CEH"},
                                                          std::pair{*c2, "DROP procedure PROC_ZEH_1"}}) {
                            if (count > 0) {
                                scope.sending(drop);
                                engine::fb::Statement(dm.IBTrWrite, {drop}).execute();
                            }
                        }
                        scope.finish();
                        return Done{};
                    } catch (const std::exception& error) {
                        // The same error goes to the scope and, unchanged, to the run log before
                        // the pack ends.
                        scope.failed(error);
                        platform::ui().runLogLine(error.what());
                        return Done{0, Flow::EndPack};
                    }
                },
            .goal = Goal::runsAgain("drops only the procedures it finds")};
}

// The group list is read before the part changes anything: the parts of the databases after it
// code their names with it, so a failure here must not leave it unread.
Part sorvinPart(Lists& lists) {
    // The generator's value comes from a lambda evaluated at run time. It takes the number of
    // groups read, which equals the highest positional code given by the fill.
    return {
        groupRead(lists),
        op::fc_ColumnAdd("stock_Group", "KodGroup", "i", 1),
        op::ft_TableGeneratorAdd("stock_Group", "KodGroup", [&lists] { return static_cast<int>(lists.groups.size()); }),
        groupFill(lists, "stock_Group", "GroupMain"),
        op::ft_TableIndexAdd("StockMain", "KodMaterial", "UNIQUE"),
    };
}

Part pricePart() {
    // Uses neither list, so this part does not depend on what the Sorvin read found.
    return {
        op::fc_ColumnAdd("Price", "MinPriceSale", "i", 11),  op::fc_ColumnDelete("PRICE", "NDS"),
        op::fc_ColumnDelete("PRICE", "COSTBASENDS"),         op::fc_ColumnDelete("PRICEHISTORY", "NDS"),
        op::fc_ColumnDelete("PRICEHISTORY", "COSTBASENDS"),  op::ft_TableIndexAdd("PRICE", "KodMaterial", "UNIQUE"),
        op::ft_TableIndexAdd("PRICEHISTORY", "KodMaterial"),
    };
}

Part baseAndConfigPart(const Lists& lists) {
    // Shared by the Base and Config slots. For each table the order is: add the code column, fill
    // it from the name column, then drop the name column. For acc, KodGroup is added, filled by
    // matching Structure against the group list, and only then is Structure dropped. Reversing the
    // last two would lose the names.
    return {
        op::fc_ColumnAdd("stock_Group", "KodGroup", "i", 1),
        groupFill(lists, "stock_Group", "GroupMain"),
        op::fc_ColumnAdd("acc", "KodGroup", "i", 2),
        groupFill(lists, "acc", "Structure"),
        op::fc_ColumnDelete("acc", "Structure"),
        op::fc_ColumnAdd("FURNITURA", "KodGroup", "i", 3),
        groupFill(lists, "FURNITURA", "FURNITURA"),
        op::fc_ColumnDelete("FURNITURA", "FURNITURA"),
        op::fc_ColumnAdd("set_SubParameter", "KodGroup", "i", 2),
        // Written again after the fill, the 0 would take every row's code, and step 14 its row.
        engine::withGoal(Goal::columnGone("set_SubParameter", "PROFIL"),
                         op::ft_TableWriteColumnValue("set_SubParameter", "KodGroup", "0")),
        groupFill(lists, "set_SubParameter", "PROFIL"),
        op::fc_ColumnDelete("set_SubParameter", "PROFIL"),
        op::fc_ColumnDelete("set_SubParameter", "S1"),
        op::ft_TableRowNULL("set_SubParameter", "WHERE KodGroup = 0"),
        op::fc_ColumnAdd("COL_PROFIL", "KodGroup", "i", 2),
        groupFill(lists, "COL_PROFIL", "PROFIL"),
        op::fc_ColumnDelete("COL_PROFIL", "PROFIL"),
        op::fc_ColumnAdd("Template", "KodGroup", "i", 2),
        groupFill(lists, "Template", "Structure"),
        op::fc_ColumnDelete("Template", "Structure"),
        op::fc_ColumnAdd("stanok_Operation", "KodGroup", "i", 16),
        groupFill(lists, "stanok_Operation", "FURNITURA"),
        op::fc_ColumnDelete("stanok_Operation", "FURNITURA"),
        op::ft_TableDelete("stock_SizeFilling"),
        op::ft_TableDelete("STOCK_RISUNOK"),
        op::ft_TableAdd("STOCK_RISUNOK", "kodRis INT, numberRis INT, KodMaterial INT, Risunok BLOB SUB_TYPE 0",
                        "kodRis", 1),
        op::ft_TableDelete("SET_LOGISTIC_TRANSPORT"),
        op::ft_TableDelete("SET_FURNITURAPAZ"),
        op::fc_ColumnAdd("con_1", "KODMATERIAL0", "i", 3),
        op::fc_ColumnAdd("STOCK_SIZE", "MinLengthOtpil", "i", 9),
        op::fc_ColumnAdd("STOCK_SIZE", "KodLimit", "i", 10),
        op::fc_ColumnAdd("STOCK", "MinPriceSale", "i", 13),
        op::fc_ColumnAdd("set_Config", "KodAttribute", "i", 1),
        op::ft_TableGeneratorAdd("set_Config", "KodAttribute",
                                 [&lists] { return static_cast<int>(lists.attributes.size()); }),
        attributeFill(lists, "set_Config", "KodAttribute", "Attribute"),
        op::fc_ColumnDelete("stanok_mission", "name_Stanok"),
        op::fc_ColumnAdd("stanok_mission", "name_Stanok", "t255", 2),
        op::ft_TableAdd("StockMainDiler",
                        "COLUMN1 VARCHAR(255), COLUMN2 VARCHAR(255), COLUMN3 VARCHAR(255), COLUMN4 VARCHAR(255), "
                        "COLUMN5 VARCHAR(255), COLUMN6 VARCHAR(255), COLUMN7 VARCHAR(255)"),
        op::ft_TableIndexAdd("Stock", "KodMaterial", "UNIQUE"),
        op::fc_ColumnAdd("fur_Material", "KodGroup", "i", 2),
        groupFill(lists, "fur_Material", "Structure"),
        op::fc_ColumnDelete("fur_Material", "Structure"),
        op::ft_TableAdd("fur_MaterialKomplect", "NumberMaterial INT, NumberKomplect INT"),
        kitListMove(),
        op::fc_ColumnDelete("fur_Material", "Komplect"),
        op::ft_TableDelete("SET_WWW"),
    };
}

// The Base database reads the attribute list that it, the Config database and the Orders databases are coded with.
Part basePart(Lists& lists) {
    // attributeRead is placed before the shared operations, so the list is full when set_Config's
    // generator and attribute fill run later in this same part.
    return engine::joined({{attributeRead(lists)}, baseAndConfigPart(lists)});
}

Part ordersPart(const Lists& lists) {
    // Reads neither list. Both must already have been filled in this pack call by the Sorvin and
    // Base parts. On o_Attribute both code columns are added before either fill, and both fills
    // run before the two name columns are dropped.
    return {
        op::fc_ColumnAdd("Product", "KodGroup", "i", 2),
        groupFill(lists, "Product", "Structure"),
        op::fc_ColumnDelete("Product", "Structure"),
        op::fc_ColumnDelete("Product", "Attribute"),
        op::fc_ColumnAdd("Orders", "KodAttribute", "i", 5),
        attributeFill(lists, "Orders", "KodAttribute", "Attribute"),
        op::fc_ColumnDelete("Orders", "Attribute"),
        op::fc_ColumnAdd("o_Attribute", "KodAttribute", "i", 3),
        op::fc_ColumnAdd("o_Attribute", "KodAttributeEnd", "i", 4),
        attributeFill(lists, "o_Attribute", "KodAttribute", "Attribute"),
        attributeFill(lists, "o_Attribute", "KodAttributeEnd", "AttributeTransit"),
        op::fc_ColumnDelete("o_Attribute", "Attribute"),
        op::fc_ColumnDelete("o_Attribute", "AttributeTransit"),
        op::ft_TableDelete("O_LOGISTIC"),
        op::ft_TableDelete("O_MESSAGE"),
        op::ft_TableAdd("O_MESSAGE",
                        "kodMessage INT, NOM_GUID VARCHAR(36), numberDiler INT, DateTimeReport TIMESTAMP, "
                        "DateTimeReportBegin TIMESTAMP, MessageText VARCHAR(255), DateTimeReply TIMESTAMP, "
                        "ReplyText VARCHAR(255)",
                        "kodMessage", 1),
        op::ft_TableIndexAdd("Orders", "NOM", "UNIQUE"),
    };
}

Part systemPart() {
    // workshopProceduresDrop comes after the first three table drops and before SET_CEH,
    // SET_CALENDAR_CEH and LIST_CEH.
    return {
        op::ft_TableDelete("O_MESSAGEREAD"),     op::ft_TableDelete("SET_ARCHIVE"),
        op::ft_TableDelete("SET_DOPUSKMANAGER"), workshopProceduresDrop(),
        op::ft_TableDelete("SET_CEH"),           op::ft_TableDelete("SET_CALENDAR_CEH"),
        op::ft_TableDelete("LIST_CEH"),
    };
}

} // namespace

engine::PackTable pack_8_00_01() {
    // Every part below captures *lists by reference. Storing the shared_ptr as working keeps the
    // object alive as long as the table.
    const auto lists = std::make_shared<Lists>();
    // Pellix and Grelto get empty parts. Orders and OrdersServer get separate but identical parts
    // built from the same lists.
    return {.number = 1,
            .required = engine::RequiredStamp{8, 0, 0, -1},
            .databases =
                {
                    {Slot::Sorvin, sorvinPart(*lists)},
                    {Slot::Price, pricePart()},
                    {Slot::Base, basePart(*lists)},
                    {Slot::Config, baseAndConfigPart(*lists)},
                    {Slot::Orders, ordersPart(*lists)},
                    {Slot::OrdersServer, ordersPart(*lists)},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, systemPart()},
                },
            .working = lists};
}

} // namespace packs
