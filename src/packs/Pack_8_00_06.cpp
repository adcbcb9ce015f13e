#include "packs/Pack_8_00_06.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"
#include "engine/firebird/Statement.h"

namespace packs {
namespace {

using engine::Done;
using engine::Flow;
using engine::Goal;
using engine::Operation;
using engine::Part;
using engine::Slot;
using engine::TDM1;
namespace op = engine::op;

// The text code of a fittings material becomes a number: 0 first for every row,
// then 1, 2 and 3 for r, s and rs. Once the text column is gone an earlier run has
// coded the rows, and the writes only count. The text column goes only when every
// write went through: a write that failed keeps it, and the next run codes the
// rows again from the texts.
Part elementCoding(const std::string& table, int position) {
    return {
        op::fc_ColumnAdd(table, "nElement", "i", position),
        engine::group(Goal::columnGone(table, "Element"),
                      {
                          op::ft_TableWriteColumnValue(table, "nElement", "0"),
                          op::ft_TableWriteColumnValue(table, "nElement", "1", "WHERE Element = 'r'"),
                          op::ft_TableWriteColumnValue(table, "nElement", "2", "WHERE Element = 's'"),
                          op::ft_TableWriteColumnValue(table, "nElement", "3", "WHERE Element = 'rs'"),
                          op::fc_ColumnDelete(table, "Element"),
                      }),
    };
}

Part cataloguePart() {
    return engine::joined({
        elementCoding("fur_Material", 16),
        elementCoding("fur_Material2", 6),
        {
            op::fc_ColumnAdd("kv_Setting", "numberBase7", "i", 99),
            op::ft_TableReWriteColumn("kv_Setting", "numberBase", "numberBase7"),
            op::ft_TableAdd("Change_ProfilMaterial",
                            "kodProfil Int, kodMaterial INT, kodChangeProfil INT, kodChangeMaterial INT"),
            op::ft_TableAdd("Change_ProfilAccess",
                            "kodProfil Int, kodAccess INT, kodChangeProfil INT, kodChangeAccess INT"),
            op::fc_ColumnAdd("set_Manager", "DateChange", "p", 8),
            op::fc_ColumnAdd("set_Manager", "Setting5", "b1", 99),
            op::fc_ColumnDelete("set_Manager", "tBegin"),
            op::fc_ColumnAdd("set_Manager", "tBegin", "d", 8),
            op::ft_TableWriteColumnValue("set_Manager", "tBegin", "0"),
        },
    });
}

// Copies the rows of a column that the part drops next into its archive table.
// The archive is filled anew each time, so a run after a failure does not copy
// the rows twice; once the column is gone an earlier run has archived it.
Operation archive(std::string archiveTable, std::string source, std::string column, std::string columns) {
    return {.steps = 1,
            .run =
                [=](TDM1& dm) {
                    const bool copied =
                        engine::writeRows(dm, {"DELETE FROM " + archiveTable}, [&](engine::fb::Statement& clear) {
                            clear.execute();
                            engine::fb::Statement(dm.IBTrWrite, {"INSERT", "INTO " + archiveTable, "(" + columns + ")",
                                                                 "SELECT " + columns, "FROM " + source})
                                .execute();
                        });
                    return copied ? Done{1} : Done{0, Flow::EndPart};
                },
            .goal = Goal::columnGone(source, column)};
}

Part ordersPart() {
    return {
        op::ft_TableAdd("p_Parameter_Old_712", "NOM Int, NumberProduct INT, p_Parameter BLOB SUB_TYPE 1"),
        archive("p_Parameter_Old_712", "Product", "p_Parameter", "NOM, NumberProduct, p_Parameter"),
        op::fc_ColumnDelete("Product", "p_Parameter"),
        op::ft_TableAdd("k_Furnitura_Old_712", "NOM Int, NumberProduct INT, NumberElement INT, FColor VARCHAR(255)"),
        archive("k_Furnitura_Old_712", "k_Furnitura", "FColor", "NOM, NumberProduct, NumberElement, FColor"),
        op::fc_ColumnDelete("k_Furnitura", "FColor"),
        op::ft_TableAdd("p_Parameter", "NOM Int, NumberProduct INT, KodParameter INT, KodSubParameter INT"),
        op::ft_TableAdd("k_Parameter",
                        "NOM Int, NumberProduct INT, NumberElement INT, KodParameter INT, KodSubParameter INT"),
    };
}

} // namespace

engine::PackTable pack_8_00_06() {
    return {.number = 6,
            .required = engine::RequiredStamp{8, 0, 5, -1},
            .databases =
                {
                    {Slot::Price, {}},
                    {Slot::Base, cataloguePart()},
                    {Slot::Config, cataloguePart()},
                    {Slot::Orders, ordersPart()},
                    {Slot::OrdersServer, ordersPart()},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, {}},
                },
            // 8.00.03 moved the Sorvin catalogue into Base; a Sorvin file left behind keeps its stamp.
            .passedOver = {Slot::Sorvin}};
}

} // namespace packs
