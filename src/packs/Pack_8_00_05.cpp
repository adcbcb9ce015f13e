/*
 * Turns the free-text sub-parameters of elements into keyed rows. The Base part reads the
 * parameters and the old sub-parameters, keeps copies of both sub-parameter tables, and remakes
 * Set_SubParameterDE without the key in its inserts; it then reads back the keys the table holds
 * and remakes set_SubParameter from its copy. The Config part only remakes the same tables, empty.
 * Each Orders part adds KodSubParameter to DE, fills it by matching parameter and text against the
 * Base keys, and then drops the text column. One Lists object carries the parameters and keys from
 * the Base part to the Orders parts; when the Base part did not supply them in the same call,
 * keysAtHand reads them from the Base database directly.
 */
#include "packs/Pack_8_00_05.h"

#include "engine/Operations.h"
#include "engine/PackToolkit.h"
#include "engine/firebird/Statement.h"
#include "packs/BaseAsItStands.h"
#include "packs/KeptRows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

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

// A parameter of Set_ParameterDE; only its code is used, to build the set of known parameters in
// subParameterCoding.
struct TADEParameter {
    std::int64_t KodParameter = 0;
    std::string NameParameter;
};

// A sub-parameter row: KodSubParameter stays 0 while the rows come from the old table, and holds
// the table's key once readNewKeys has read them back.
struct TADESubParameter {
    std::int64_t KodSubParameter = 0;
    std::int64_t KodParameter = 0;
    std::string NameSubParameter;
    std::string PValue;
};

// A row of set_SubParameter held between its read and its write-back; NumberParameter is written
// back into the KodParameter column of the remade table.
struct TAParameter {
    std::int64_t NumberParameter = 0;
    std::int64_t KodGroup = 0;
    std::string SubParameter;
    std::string PValue;
};

// A row of DE in an Orders database; KodSubParameter starts at 0 and changes only when the
// element's parameter and text find a key.
struct TADE {
    std::int64_t NOM = 0;
    std::int64_t NumberProduct = 0;
    std::int64_t NumberElement = 0;
    std::int64_t KodDE = 0;
    std::int64_t KodParameter = 0;
    std::string NameSubParameter;
    std::int64_t KodSubParameter = 0;
};

// Filled by the Base part and read by the Orders parts through the one shared instance made in
// pack_8_00_05.
struct Lists {
    std::vector<TADEParameter> parameters;
    std::vector<TADESubParameter> subParameters;
    std::vector<TAParameter> groupParameters;
    std::vector<TADE> elements;
    // Whether the Base database's part read the element parameters, and then the new keys, in this call.
    bool parametersRead = false;
    // True only when both the parameters and the new keys were read, either by newKeysRead or by
    // keysAtHand; the Orders coding does nothing without it.
    bool baseRead = false;
};

// The old rows of both sub-parameter tables are kept in copies from before the
// first drop until both write-backs have committed; a run that finds them takes
// the old rows from there and redoes both tables.
const std::string kKeptDE = "SET_SUBPARAMETERDE_KEPT";
const std::string kKeptGroup = "SET_SUBPARAMETER_KEPT";

// Reports the steps counted by readCountedRows plus one when the read succeeded. A failed read
// does not stop the part; it only leaves parametersRead false, which later keeps baseRead false.
Operation parametersRead(Lists& lists) {
    return {.steps = 2,
            .run =
                [&lists](TDM1& dm) {
                    lists.parameters.clear();
                    const engine::CountedRead counted = engine::readCountedRows(
                        dm, "Set_ParameterDE", "", {"SELECT", "NUMBERMAIN, NAMEPARAMETER", "FROM Set_ParameterDE"},
                        [&lists](const Row& row) {
                            lists.parameters.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
                        });
                    lists.parametersRead = counted.read;
                    return Done{counted.steps + (counted.read ? 1 : 0)};
                },
            .goal = Goal::runsAgain("a read")};
}

// The old element sub-parameters. When they cannot be read, the Base part
// stops before it drops their table.
Operation oldSubParametersRead(Lists& lists) {
    // The rows carry no key yet, so KodSubParameter is 0 and the old NumberParameter becomes
    // KodParameter.
    return {.steps = 2,
            .run =
                [&lists](TDM1& dm) {
                    lists.subParameters.clear();
                    // The rows come from the live table or from the kept copy, whichever oldRowsOf
                    // names, so a resumed run writes back what the first run saved.
                    const std::string source = oldRowsOf(dm, "Set_SubParameterDE", kKeptDE, "NumberParameter");
                    const engine::CountedRead counted = engine::readCountedRows(
                        dm, source, "", {"SELECT", "NumberParameter, SubParameter, PVALUE", "FROM " + source},
                        [&lists](const Row& row) {
                            lists.subParameters.push_back({0, engine::integerField(row, 0), engine::textField(row, 1),
                                                           engine::textField(row, 2)});
                        });
                    return counted.read ? Done{counted.steps + 1} : Done{counted.steps, Flow::EndPart};
                },
            .goal = Goal::runsAgain("a read")};
}

// The && means the group table is copied only after the element table was copied. If either copy
// fails, the whole pack ends before any table is dropped.
Operation oldRowsKeep() {
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    const bool kept =
                        keepRows(dm, "Set_SubParameterDE", kKeptDE, "NumberParameter, SubParameter, PVALUE",
                                 "NumberParameter INT, SubParameter VARCHAR(255), PVALUE VARCHAR(1)") &&
                        keepRows(dm, "set_SubParameter", kKeptGroup, "NumberParameter, KodGroup, SubParameter, PValue",
                                 "NumberParameter INT, KodGroup INT, SubParameter VARCHAR(255), PValue VARCHAR(1)");
                    return Done{0, kept ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("keeps the old rows once")};
}

Operation oldRowsRelease() {
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    // The element copy goes first, and rebuilt() looks only at that copy; once it
                    // is dropped, later runs skip both rebuild groups.
                    const bool released = releaseRows(dm, kKeptDE) && releaseRows(dm, kKeptGroup);
                    return Done{0, released ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("drops the kept rows when they are there")};
}

// Shared by the Base and Config parts: the element table is dropped and made anew with
// KodSubParameterDE, and the two material link tables are added.
Part subParameterTables() {
    return {
        op::ft_TableDelete("Set_SubParameterDE"),
        op::ft_TableAdd("Set_SubParameterDE",
                        "KodSubParameterDE Int, KodParameter Int, SubParameter VARCHAR(255), PVALUE VARCHAR(1)",
                        "KodSubParameterDE", 1),
        op::ft_TableAdd("fur_MaterialParameter", "NumberMaterial Int, KodParameter Int, KodSubParameter Int"),
        op::ft_TableAdd("fur_Material2Parameter", "NumberMaterial2 Int, KodParameter Int, KodSubParameter Int"),
    };
}

// KodSubParameterDE is left out of the insert; the values the table gives it are learnt afterwards
// by newKeysRead. A failed write ends the pack while the copies remain, so the next run redoes the
// rebuild.
Operation subParametersWrite(const Lists& lists) {
    return {.steps = 0,
            .run =
                [&lists](TDM1& dm) {
                    const bool written =
                        engine::writeRows(dm,
                                          {"INSERT", "INTO Set_SubParameterDE", "(KodParameter, SubParameter, PVALUE)",
                                           "VALUES (:p0, :p1, :p2)"},
                                          [&lists](engine::fb::Statement& insert) {
                                              for (const auto& sub : lists.subParameters) {
                                                  insert.execute({sub.KodParameter, sub.NameSubParameter, sub.PValue});
                                              }
                                          });
                    return Done{0, written ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("writes into the table made anew")};
}

// Reports its outcome through read and steps, so that both newKeysRead and keysAtHand can use it.
// The table is read without an order, so the rows come in whatever order the database returns.
void readNewKeys(TDM1& dm, const std::string& table, std::vector<TADESubParameter>& into, bool& read, int& steps) {
    into.clear();
    const engine::CountedRead counted = engine::readCountedRows(
        dm, table, "", {"SELECT", "KodSubParameterDE, KodParameter, SubParameter, PVALUE", "FROM " + table},
        [&into](const Row& row) {
            into.push_back({engine::integerField(row, 0), engine::integerField(row, 1), engine::textField(row, 2),
                            engine::textField(row, 3)});
        });
    read = counted.read;
    steps = counted.steps;
}

// Runs even when the rebuild groups are skipped, so a rerun after a finished rebuild still has the
// keys at hand for the Orders parts.
Operation newKeysRead(Lists& lists) {
    return {.steps = 2,
            .run =
                [&lists](TDM1& dm) {
                    bool read = false;
                    int steps = 0;
                    readNewKeys(dm, "Set_SubParameterDE", lists.subParameters, read, steps);
                    // Without the parameters every element would miss its key and then lose its text.
                    lists.baseRead = read && lists.parametersRead;
                    return Done{steps + (read ? 1 : 0)};
                },
            .goal = Goal::runsAgain("a read")};
}

// Unlike the element read, a failure here ends the whole pack, because the next step drops
// set_SubParameter.
Operation groupParametersRead(Lists& lists) {
    return {.steps = 1,
            .run =
                [&lists](TDM1& dm) {
                    lists.groupParameters.clear();
                    const std::string source = oldRowsOf(dm, "set_SubParameter", kKeptGroup, "NumberParameter");
                    const engine::CountedRead counted = engine::readCountedRows(
                        dm, source, "", {"SELECT", "NumberParameter, KodGroup, SubParameter, PValue", "FROM " + source},
                        [&lists](const Row& row) {
                            lists.groupParameters.push_back({engine::integerField(row, 0), engine::integerField(row, 1),
                                                             engine::textField(row, 2), engine::textField(row, 3)});
                        });
                    return Done{counted.steps, counted.read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

// Inserts the rows in their read order; KodSubParameter is left out of the insert, and
// NumberParameter fills KodParameter.
Operation groupParametersWrite(const Lists& lists) {
    return {.steps = 0,
            .run =
                [&lists](TDM1& dm) {
                    const bool written = engine::writeRows(
                        dm,
                        {"INSERT", "INTO set_SubParameter", "(KodParameter, KodGroup, SubParameter, PVALUE)",
                         "VALUES (:p0, :p1, :p2, :p3)"},
                        [&lists](engine::fb::Statement& insert) {
                            for (const auto& p : lists.groupParameters) {
                                insert.execute({p.NumberParameter, p.KodGroup, p.SubParameter, p.PValue});
                            }
                        });
                    return Done{0, written ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("writes into the table made anew")};
}

// Used by the Base part after its rows were saved, and by the Config part on a table with nothing
// kept.
Operation groupTableRemake() {
    return op::ft_TableAdd("set_SubParameter",
                           "KodSubParameter INT, KodParameter INT, KodGroup INT, SubParameter VARCHAR(255), PValue "
                           "VARCHAR(1)",
                           "KodSubParameter", 0);
}

// Both tables in their new shape without the copy of the element sub-parameters: an earlier
// run wrote both back and then failed later on. Their keys stand and are not made again.
Goal rebuilt() {
    return Goal("sub-parameter tables rebuilt", [](TDM1& dm) -> std::optional<bool> {
        const auto elementTable = dm.columnPresent("Set_SubParameterDE", "KodSubParameterDE");
        const auto groupTable = dm.columnPresent("set_SubParameter", "KodSubParameter");
        const auto kept = dm.tablePresent(kKeptDE);
        // If any of the three checks cannot be answered, the goal is unknown rather than false.
        if (!elementTable || !groupTable || !kept) {
            return std::nullopt;
        }
        return *elementTable && *groupTable && !*kept;
    });
}

// The rebuild of the two tables is done again whole from the kept copies while those are there.
Part basePart(Lists& lists) {
    // Each group runs unless rebuilt() reports true. On a first run, the first group leaves the
    // element copy in place, so rebuilt() is still false when the second group is reached, and
    // set_SubParameter is rebuilt too before the copies are released.
    return engine::joined({
        {parametersRead(lists)},
        {engine::group(rebuilt(), engine::joined({{oldSubParametersRead(lists), oldRowsKeep()},
                                                  subParameterTables(),
                                                  {subParametersWrite(lists)}}))},
        {newKeysRead(lists)},
        {engine::group(rebuilt(), {groupParametersRead(lists), op::ft_TableDelete("set_SubParameter"),
                                   groupTableRemake(), groupParametersWrite(lists), oldRowsRelease()})},
    });
}

Part configPart() {
    // No rows are read or kept here: both tables are dropped and made again empty.
    return engine::joined({subParameterTables(), {op::ft_TableDelete("set_SubParameter"), groupTableRemake()}});
}

// When the Base database did not run its part in this call, its parameters and
// keys are read as they stand, provided it is already past 8.0.4; otherwise no
// element could get its key and the texts would be dropped.
bool keysAtHand(Lists& lists, TDM1& dm) {
    // A true value from an earlier database in the same call, or from the Base part, avoids
    // reading the Base database again.
    if (lists.baseRead) {
        return true;
    }
    // The reader refills the parameters, and only if that read succeeded does it read the keys.
    // The result is stored in baseRead, so later Orders databases in this call reuse it.
    lists.baseRead = readFromBaseAsItStands(dm, 5, [&lists](TDM1& reader) {
        lists.parameters.clear();
        bool read = engine::readRows(
            reader, reader.IBTrRead, {"SELECT", "NUMBERMAIN, NAMEPARAMETER", "FROM Set_ParameterDE"},
            [&lists](const Row& row) {
                lists.parameters.push_back({engine::integerField(row, 0), engine::textField(row, 1)});
            },
            OnFailure::Commit);
        if (read) {
            int steps = 0;
            // read is overwritten with the outcome of the key read, so the reader reports true
            // only when both reads succeeded.
            readNewKeys(reader, "Set_SubParameterDE", lists.subParameters, read, steps);
        }
        return read;
    });
    return lists.baseRead;
}

// An element takes the key of the first sub-parameter of its parameter and text,
// when its parameter is a known one; otherwise it keeps 0 and gets no update. The text
// column goes only after the keys have committed: once it is gone the coding has been done.
Operation subParameterCoding(Lists& lists) {
    // Ending the part here also skips the drop of SubParameter that follows in ordersPart, so the
    // texts remain for a later run. Because the goal is the column's absence, a finished coding is
    // not repeated.
    return {
        .steps = 2,
        .run =
            [&lists](TDM1& dm) {
                if (!keysAtHand(lists, dm)) {
                    return Done{0, Flow::EndPart};
                }
                lists.elements.clear();
                const std::optional<int> count = dm.ft_TableReadRecordCount("DE", "");
                // An unknown count ends the part. A negative count reserves nothing, because
                // std::max clamps it to 0.
                if (!count) {
                    return Done{0, Flow::EndPart};
                }
                // The run's largest list, taken at its size at once: it never holds two copies while it grows.
                lists.elements.reserve(static_cast<size_t>(std::max(*count, 0)));
                if (!engine::readRows(
                        dm, dm.IBTrRead,
                        {"SELECT", "NOM, NumberProduct, NumberElement, KodDE, KodParameter, SubParameter", "FROM DE"},
                        [&lists](const Row& row) {
                            lists.elements.push_back({engine::integerField(row, 0), engine::integerField(row, 1),
                                                      engine::integerField(row, 2), engine::integerField(row, 3),
                                                      engine::integerField(row, 4), engine::textField(row, 5), 0});
                        },
                        OnFailure::Commit)) {
                    return Done{1, Flow::EndPart};
                }
                std::set<std::int64_t> known;
                for (const auto& parameter : lists.parameters) {
                    known.insert(parameter.KodParameter);
                }
                // emplace keeps the first key for a pair. For example, with rows (7, "Oak") keyed
                // 12 and then 15, every element with parameter 7 and text "Oak" gets 12.
                std::map<std::pair<std::int64_t, std::string>, std::int64_t> keys;
                for (const auto& sub : lists.subParameters) {
                    keys.emplace(std::pair{sub.KodParameter, sub.NameSubParameter}, sub.KodSubParameter);
                }
                for (auto& element : lists.elements) {
                    // An element whose parameter is not among the known ones keeps 0, even if a
                    // key for its pair exists.
                    if (known.count(element.KodParameter)) {
                        const auto key = keys.find({element.KodParameter, element.NameSubParameter});
                        if (key != keys.end()) {
                            element.KodSubParameter = key->second;
                        }
                    }
                }
                engine::gauge2_Show(static_cast<int>(lists.elements.size()));
                const bool written = engine::writeRows(
                    dm,
                    {"UPDATE DE", "SET", "KodSubParameter = :p0",
                     "WHERE (NOM = :p1) and (NumberProduct = :p2) and (NumberElement = :p3) and (KodDE = :p4)"},
                    [&lists](engine::fb::Statement& update) {
                        for (const auto& e : lists.elements) {
                            // Elements still at 0 are not updated, so their text is lost once
                            // SubParameter is dropped.
                            if (e.KodSubParameter > 0) {
                                update.execute({e.KodSubParameter, e.NOM, e.NumberProduct, e.NumberElement, e.KodDE});
                                engine::gauge2_Next();
                            }
                        }
                    });
                engine::gauge2_Hide();
                // Two steps when the updates committed; one step and the end of the part when they
                // did not, which leaves the text column in place.
                return written ? Done{2} : Done{1, Flow::EndPart};
            },
        .goal = Goal::columnGone("DE", "SubParameter")};
}

// The order matters: the new column must exist before the coding runs, and the text column is
// dropped only after the coding ends without stopping the part. Orders and OrdersServer share the
// same lists.
Part ordersPart(Lists& lists) {
    return {
        op::fc_ColumnPereNumber("DE", "KODPARAMETER", 6),
        op::fc_ColumnAdd("DE", "KodSubParameter", "i", 8),
        subParameterCoding(lists),
        op::fc_ColumnDelete("DE", "SubParameter"),
    };
}

} // namespace

engine::PackTable pack_8_00_05() {
    // The parts hold *lists by reference, and the same pointer is handed over in .working. Price,
    // Pellix, Grelto and System get empty parts.
    const auto lists = std::make_shared<Lists>();
    return {.number = 5,
            .required = engine::RequiredStamp{8, 0, 4, -1},
            .databases =
                {
                    {Slot::Price, {}},
                    {Slot::Base, basePart(*lists)},
                    {Slot::Config, configPart()},
                    {Slot::Orders, ordersPart(*lists)},
                    {Slot::OrdersServer, ordersPart(*lists)},
                    {Slot::Pellix, {}},
                    {Slot::Grelto, {}},
                    {Slot::System, {}},
                },
            // 8.00.03 moved the Sorvin catalogue into Base; a Sorvin file left behind keeps its stamp.
            .passedOver = {Slot::Sorvin},
            .working = lists};
}

} // namespace packs
