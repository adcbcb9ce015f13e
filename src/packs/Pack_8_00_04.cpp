/*
 * Builds service pack 8.00.04 as a table of database parts, each a list of operations run against
 * one database. Base and Config both get the same fittings changes. Base then rebuilds its groups,
 * moves the Profil, FColor and Zvet list columns into link tables, and reads its DE element
 * dictionary into the shared lists. Config gets the same link tables created empty and drops those
 * columns. Orders and OrdersServer retype their order tables and code each DE element against that
 * dictionary. Price, Pellix, Grelto and System get empty parts.
 */
#include "packs/Pack_8_00_04.h"

#include "engine/Operations.h"
#include "packs/Pack_8_00_04_Parts.h"
#include "packs/TableSplitColumn.h"

#include <memory>

namespace packs {
namespace {

using engine::Part;
using engine::Slot;
namespace op = engine::op;

// Declared here because pack_8_00_04 calls these three builders before their definitions further
// down in this same unnamed namespace.
Part basePart(Lists_8_00_04& lists);
Part configPart();
Part ordersPart(Lists_8_00_04& lists, const std::string& database);

} // namespace

engine::PackTable pack_8_00_04() {
    // The lists are created once and kept alive by .working. The parts only take `*lists` by
    // reference, so without this the captured references would dangle once this function returns.
    // It is also how the Base part's dictionary reaches the Orders parts.
    const auto lists = std::make_shared<Lists_8_00_04>();
    // Runs only on databases stamped 8.0.3, the stamp that pack_8_00_03 leaves behind.
    return {.number = 4,
            .required = engine::RequiredStamp{8, 0, 3, -1},
            .databases =
                {
                    {Slot::Price, {}},
                    {Slot::Base, basePart(*lists)},
                    {Slot::Config, configPart()},
                    {Slot::Orders, ordersPart(*lists, "Orders")},
                    {Slot::OrdersServer, ordersPart(*lists, "OrdersServer")},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, {}},
                },
            // 8.00.03 moved the Sorvin catalogue into Base; a Sorvin file left behind keeps its stamp.
            .passedOver = {Slot::Sorvin},
            .working = lists};
}

namespace {

// The columns of a table given one new type each, in this order.
Part retyped(const std::string& table, std::initializer_list<const char*> columns, const std::string& type = "i") {
    // Builds one fc_ColumnPereType per column, in the order the columns are given; an empty list
    // gives an empty part. For example, retyped("k_Furnitura", {"FCOLOR"}, "t255") yields a single
    // operation giving FCOLOR type t255, while the default type is "i".
    Part part;
    for (const char* column : columns) {
        part.push_back(op::fc_ColumnPereType(table, column, type));
    }
    return part;
}

// Built anew for each of Base and Config. NumberHandle is renamed to NumberHandleIn before
// NUMBERHANDLEIN is retyped, because the retype names the column by its new name and would not
// find it before the rename. NumberHandleOut is added first and then set to -1 in every row, so no
// row is left with the column empty.
Part sharedFittingsChanges() {
    return {
        ft_TableSplitColumn("Furnitura", "fur_KomplectKindOpen", "NumberKomplect", "KindOpen"),
        ft_TableSplitColumn("Furnitura", "fur_KomplectHandle", "NumberKomplect", "FHandle"),
        ft_TableSplitColumn("Furnitura", "fur_KomplectLock", "NumberKomplect", "FLock"),
        ft_TableSplitColumn("Furnitura", "fur_KomplectHinge", "NumberKomplect", "FHinge"),
        ft_TableSplitColumn("FUR_MATERIAL", "fur_MaterialKindOpen", "NumberMaterial", "KindOpen"),
        op::fc_ColumnPereName("Furnitura", "NumberHandle", "NumberHandleIn"),
        op::fc_ColumnPereName("t_Furnitura", "NumberHandle", "NumberHandleIn"),
        op::fc_ColumnPereName("STANOK_OPERATION", "NumberHandle", "NumberHandleIn"),
        op::fc_ColumnAdd("t_Furnitura", "NumberHandleOut", "i", 6),
        op::fc_ColumnAdd("Furnitura", "NumberHandleOut", "i", 7),
        op::ft_TableWriteColumnValue("t_Furnitura", "NumberHandleOut", "-1"),
        op::ft_TableWriteColumnValue("Furnitura", "NumberHandleOut", "-1"),
        op::fc_ColumnPereType("Furnitura", "NUMBERELEMENT", "i"),
        op::fc_ColumnPereType("Furnitura", "KINDOPEN", "i"),
        op::fc_ColumnPereType("Furnitura", "NUMBERHANDLEIN", "i"),
        op::fc_ColumnPereType("Furnitura", "NUMBERHINGE", "i"),
        op::fc_ColumnPereType("Furnitura", "NUMBERLOCK", "i"),
        op::fc_ColumnAdd("t_Furnitura", "bChange", "t1", 99),
    };
}

Part basePart(Lists_8_00_04& lists) {
    // Each block is appended in the order shown. The dictionary read comes last and fills
    // lists.dictionary from Base's DE table. elementCoding in the Orders parts uses it when it is
    // set in the same call; otherwise it reads the dictionary from the Base database as it stands.
    return engine::joined({
        sharedFittingsChanges(),
        groupRebuild_8_00_04(lists),
        {
            linkTableMove(lists, {.source = "fur_Material",
                                  .key = "NumberMaterial",
                                  .listColumn = "Profil",
                                  .link = "fur_MaterialProfil",
                                  .columns = "NumberMaterial INT, KodGroupF INT",
                                  .linkKey = "NumberMaterial",
                                  .linkValue = "KodGroupF",
                                  .profile = true}),
            linkTableMove(lists, {.source = "fur_Material2",
                                  .key = "NumberMain",
                                  .listColumn = "Profil",
                                  .link = "fur_Material2Profil",
                                  .columns = "NumberMaterial2 INT, KodGroupF INT",
                                  .linkKey = "NumberMaterial2",
                                  .linkValue = "KodGroupF",
                                  .profile = true}),
            linkTableMove(lists, {.source = "Furnitura",
                                  .key = "NumberKomplect",
                                  .listColumn = "Profil",
                                  .link = "fur_KomplectProfil",
                                  .columns = "NumberKomplect INT, KodGroupF INT",
                                  .linkKey = "NumberKomplect",
                                  .linkValue = "KodGroupF",
                                  .profile = true}),
            linkTableMove(lists, {.source = "Furnitura",
                                  .key = "NumberKomplect",
                                  .listColumn = "FColor",
                                  .link = "fur_KomplectColor",
                                  .columns = "NumberKomplect INT, FColor VARCHAR(255)",
                                  .linkKey = "NumberKomplect",
                                  .linkValue = "FColor"}),
            linkTableMove(lists, {.source = "fur_Material",
                                  .key = "NumberMaterial",
                                  .listColumn = "Zvet",
                                  .link = "fur_MaterialColor",
                                  .columns = "NumberMaterial INT, FColor VARCHAR(255)",
                                  .linkKey = "NumberMaterial",
                                  .linkValue = "FColor"}),
            linkTableMove(lists, {.source = "fur_Material2",
                                  .key = "NumberMain",
                                  .listColumn = "Zvet",
                                  .link = "fur_Material2Color",
                                  .columns = "NumberMaterial2 INT, FColor VARCHAR(255)",
                                  .linkKey = "NumberMaterial2",
                                  .linkValue = "FColor"}),
        },
        dictionaryRead_8_00_04(lists),
    });
}

Part configPart() {
    // Unlike Base, Config gets no group rebuild and no link-table moves. fur_Group is deleted and
    // created anew, and the link tables are created empty. The list columns are then dropped, so
    // whatever they held in Config is not carried into the new tables.
    return engine::joined({sharedFittingsChanges(),
                           {
                               op::ft_TableDelete("fur_Group"),
                               op::ft_TableAdd("fur_Group", "KodGroupF INT, nameGroupF VARCHAR(255)", "KodGroupF", 1),
                               op::ft_TableAdd("fur_GroupStructure", "KodGroupF INT, KodGroupS INT"),
                               op::ft_TableAdd("fur_KomplectProfil", "NumberKomplect INT, KodGroupF INT"),
                               op::ft_TableAdd("fur_KomplectColor", "NumberKomplect INT, FColor VARCHAR(255)"),
                               op::ft_TableAdd("fur_MaterialProfil", "NumberMaterial INT, KodGroupF INT"),
                               op::ft_TableAdd("fur_MaterialColor", "NumberMaterial INT, FColor VARCHAR(255)"),
                               op::ft_TableAdd("fur_Material2Profil", "NumberMaterial2 INT, KodGroupF INT"),
                               op::ft_TableAdd("fur_Material2Color", "NumberMaterial2 INT, FColor VARCHAR(255)"),
                               op::fc_ColumnDelete("fur_Material", "Profil"),
                               op::fc_ColumnDelete("fur_Material2", "Profil"),
                               op::fc_ColumnDelete("Furnitura", "Profil"),
                               op::fc_ColumnDelete("Furnitura", "FColor"),
                               op::fc_ColumnDelete("fur_Material", "Zvet"),
                               op::fc_ColumnDelete("fur_Material2", "Zvet"),
                           }});
}

Part ordersPart(Lists_8_00_04& lists, const std::string& database) {
    // The database name labels elementCoding's timings, for example "Orders-match" and
    // "Orders-update". KodDE must be added before elementCoding writes into it. The Structure and
    // Element texts of DE are deleted only after the coding, because the coding reads them to find
    // each code. If the coding ends the part, the deletes never run and the texts stay for a later
    // run.
    return engine::joined({
        {
            op::fc_ColumnPereName("k_Furnitura", "NumberHandle", "NumberHandleIn"),
            op::fc_ColumnAdd("k_Furnitura", "NumberHandleOut", "i", 7),
            op::ft_TableWriteColumnValue("k_Furnitura", "NumberHandleOut", "-1"),
        },
        retyped("k_Furnitura", {"NUMBERPRODUCT", "NUMBERELEMENT", "NUMBERKOMPLECT", "KINDOPEN", "NUMBERHANDLEIN",
                                "NUMBERHINGE", "NUMBERLOCK"}),
        retyped("k_Furnitura", {"FCOLOR"}, "t255"),
        retyped("k_MaterialF", {"NUMBERPRODUCT", "NUMBERELEMENT", "NUMBERLIST"}),
        {op::fc_ColumnAdd("DE", "KodDE", "i", 5)},
        retyped("DE", {"NUMBERPRODUCT", "NUMBERELEMENT", "NUMBERELEMENT0", "COLORIN", "COLOROUT", "KOLVO",
                       "KOLVOPRODUCT", "CAPITAL"}),
        {
            elementCoding(lists, database),
            op::fc_ColumnDelete("DE", "Structure"),
            op::fc_ColumnDelete("DE", "Element"),
            op::fc_ColumnDelete("k_Furnitura", "Element"),
            op::fc_ColumnAdd("k_Furnitura", "bChange", "t1", 99),
            op::fc_ColumnAdd("k_Element", "NumberTemp", "i", 4),
        },
        retyped("k_Element", {"NUMBERPRODUCT", "NUMBERELEMENT", "ELEMENT", "PROEM", "CORRECTIONW", "CORRECTIONH",
                              "CAPITAL", "MADE"}),
        {op::fc_ColumnAdd("k_Filling", "NumberTemp", "i", 4)},
        retyped("k_Filling", {"NUMBERPRODUCT", "NUMBERELEMENT", "ELEMENT", "PROEM", "KOLVOST", "CAPITAL", "MADE"}),
        {op::fc_ColumnAdd("k_Razdel", "NumberTemp", "i", 4)},
        retyped("k_Razdel", {"NUMBERPRODUCT", "NUMBERELEMENT", "NEWPROEM", "STORONA1", "NUMBERELEMENT10",
                             "NUMBERSTORONA10", "STORONA2", "NUMBERELEMENT20", "NUMBERSTORONA20"}),
    });
}

} // namespace

} // namespace packs
