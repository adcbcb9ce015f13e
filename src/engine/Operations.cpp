/*
 * Builds pack-table rows. Each factory pairs a Goal with a lambda that calls the matching TDM1
 * change. The Goal is either a catalogue probe the frame asks before running, or a runsAgain note
 * when the change is harmless to repeat. Arguments are captured by value, so a row outlives the
 * strings the pack passed in. The tables listed in reformats are those whose record format the
 * change alters. Most rows go through oneStep and count one step.
 */
#include "engine/Operations.h"

namespace engine::op {
namespace {

// The change's int result becomes Done's step count. In runRow a result below this row's one step,
// with flow Next, ends the part.
Operation oneStep(Goal goal, std::function<int(TDM1&)> change, std::vector<std::string> reformats = {}) {
    return {.steps = 1,
            .run = [change = std::move(change)](TDM1& dm) { return Done{change(dm)}; },
            .goal = std::move(goal),
            .reformats = std::move(reformats)};
}

} // namespace

Operation fc_ColumnAdd(std::string NameTable, std::string ColName, std::string ColType, int NumberPos) {
    // Only the added column's table is listed, so reformatsOf counts one format change for
    // NameTable per add.
    return oneStep(Goal::columnPresent(NameTable, ColName),
                   [=](TDM1& dm) { return dm.addColumn(NameTable, ColName, ColType, NumberPos); }, {NameTable});
}

Operation fc_ColumnDelete(std::string NameTable, std::string ColName) {
    return oneStep(Goal::columnGone(NameTable, ColName), [=](TDM1& dm) { return dm.dropColumn(NameTable, ColName); },
                   {NameTable});
}

// The goal is the old name gone. A rerun therefore skips the row once the rename is done, and
// nothing is listed in reformats.
Operation fc_ColumnPereName(std::string NameTable, std::string ColNameOld, std::string ColNameNew) {
    return oneStep(Goal::columnGone(NameTable, ColNameOld),
                   [=](TDM1& dm) { return dm.renameColumn(NameTable, ColNameOld, ColNameNew); });
}

Operation fc_ColumnPereType(std::string NameTable, std::string ColName, std::string NewType) {
    // A column that has its new type already takes the same type again and keeps its values.
    return oneStep(Goal::columnGone(NameTable, ColName),
                   [=](TDM1& dm) { return dm.retypeColumn(NameTable, ColName, NewType); }, {NameTable});
}

Operation fc_ColumnPereNumber(std::string NameTable, std::string ColName, int NumberPos) {
    // With zero steps, KolvoSP counts nothing for this row and runRow's shortfall test never
    // fires. The row's own flow decides instead. EndPart stops this database's remaining rows,
    // whose steps are then missing from the total, so fw_Write_Result fails the pack.
    return {.steps = 0,
            .run =
                [=](TDM1& dm) {
                    return Done{0, dm.fc_ColumnPereNumber(NameTable, ColName, NumberPos) ? Flow::Next : Flow::EndPart};
                },
            .goal = Goal::runsAgain("moving a column again leaves it where it is")};
}

Operation ft_TableWriteColumnValue(std::string nameTable, std::string nameColumn, std::string cValue,
                                   std::string cWHERE) {
    // A runsAgain goal has no probe, so the frame runs this change on every run.
    return oneStep(Goal::runsAgain("writes the same value again"),
                   [=](TDM1& dm) { return dm.ft_TableWriteColumnValue(nameTable, nameColumn, cValue, cWHERE); });
}

Operation ft_TableReWriteColumn(std::string nameTable, std::string oldColumn, std::string newColumn,
                                std::string cWHERE) {
    return oneStep(Goal::runsAgain("copies the same values again"),
                   [=](TDM1& dm) { return dm.ft_TableReWriteColumn(nameTable, oldColumn, newColumn, cWHERE); });
}

Operation ft_TableAdd(std::string NameTable, std::string sqlText, std::string genText, int PositionGen) {
    return oneStep(Goal::tablePresent(NameTable),
                   [=](TDM1& dm) { return dm.createTable(NameTable, sqlText, genText, PositionGen); });
}

Operation ft_TableGeneratorAdd(std::string NameTable, std::string PoleGen, std::function<int()> PositionGen) {
    // PositionGen() is called inside the run lambda, so its value is read when the row runs rather
    // than when the table is built.
    return oneStep(Goal::runsAgain("finds its generator and trigger itself"),
                   [=](TDM1& dm) { return dm.ft_TableGeneratorAdd(NameTable, PoleGen, PositionGen()); });
}

Operation ft_TableDelete(std::string NameTable) {
    return oneStep(Goal::tableGone(NameTable), [=](TDM1& dm) { return dm.dropTable(NameTable); });
}

Operation ft_TableIndexAdd(std::string NameTable, std::string NameColumn, std::string sUNIQUE) {
    // The probe looks for the name TDM1::indexName derives from the table and column, so the probe
    // and the change must agree on that name.
    return oneStep(Goal::indexPresent(TDM1::indexName(NameTable, NameColumn)),
                   [=](TDM1& dm) { return dm.createIndex(NameTable, NameColumn, sUNIQUE); });
}

Operation ft_TableRowNULL(std::string NameTable, std::string cWHERE) {
    return oneStep(Goal::runsAgain("finds the rows it deletes gone"),
                   [=](TDM1& dm) { return dm.ft_TableRowNULL(NameTable, cWHERE); });
}

Operation fw_Write_Version(int VV, int SP, int BB) {
    // A rerun writes the same three values again.
    return oneStep(Goal::runsAgain("writes the same stamp again"),
                   [=](TDM1& dm) { return dm.fw_Write_Version(VV, SP, BB); });
}

} // namespace engine::op
