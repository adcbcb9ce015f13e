#include "packs/Pack_8_00_07.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"

namespace packs {
namespace {

using engine::Goal;
using engine::Operation;
using engine::Part;
using engine::Slot;
namespace op = engine::op;

// Whether a database that this pack finished before (stamped 8.0.7) has the pair's first
// column: its values are the user's by then, and the pair is left as it is. On a database
// still at 8.0.6 a pair found there is what a run that failed half-way through it left:
// the pair is made again, each column added only where it is missing, and filled.
Goal pairMade(const std::string& table, const std::string& first) {
    return Goal("column " + table + "." + first + " there, at 8.0.7", [=](engine::TDM1& dm) -> std::optional<bool> {
        const auto present = dm.columnPresent(table, first);
        const auto build =
            engine::readInteger(dm, dm.IBTrRead, {"SELECT Build", "FROM kv_Setting"}, engine::OnFailure::Commit);
        if (!present || !build) {
            return std::nullopt;
        }
        return *present && *build == 7;
    });
}

// A pair of limit columns, made and filled once.
Operation columnPair(std::string table, std::string first, std::string second, int firstPosition, int secondPosition) {
    return engine::group(pairMade(table, first), {
                                                     op::fc_ColumnAdd(table, first, "i", firstPosition),
                                                     op::fc_ColumnAdd(table, second, "i", secondPosition),
                                                     op::ft_TableWriteColumnValue(table, first, "0"),
                                                     op::ft_TableWriteColumnValue(table, second, "999999999"),
                                                 });
}

Part cataloguePart() {
    return {
        op::ft_TableAdd("set_Const", "IDConst INT, KodConst INT, nameConst VARCHAR(255)", "IDConst", 0),
        op::fc_ColumnAdd("SET_ELEMENT", "ArtikulMaterial", "t255", 4),
        op::fc_ColumnAdd("ACC_MATERIAL", "KodWork", "i", 15),
        op::fc_ColumnPereType("FURNITURA", "KOMPLECT", "t255"),
        op::fc_ColumnPereType("PR_STRUCTURE", "D", "i"),
        columnPair("W_OPERATION", "ValueMin", "ValueMax", 5, 6),
        columnPair("FUR_STRUCTURE", "S6", "S7", 99, 99),
        op::fc_ColumnDelete("STOCK", "MinPriceSale"),
    };
}

} // namespace

engine::PackTable pack_8_00_07() {
    return {.number = 7,
            .required = engine::RequiredStamp{8, 0, 6, 7},
            .databases =
                {
                    {Slot::Price, {op::fc_ColumnDelete("Price", "MinPriceSale")}},
                    {Slot::Base, cataloguePart()},
                    {Slot::Config, cataloguePart()},
                    {Slot::Orders, {op::fc_ColumnPereType("K_CAPITAL", "D", "i")}},
                    {Slot::OrdersServer, {op::fc_ColumnPereType("K_CAPITAL", "D", "i")}},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, {}},
                },
            // 8.00.03 moved the Sorvin catalogue into Base; a Sorvin file left behind keeps its stamp.
            .passedOver = {Slot::Sorvin}};
}

} // namespace packs
