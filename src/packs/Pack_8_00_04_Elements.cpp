#include "packs/Pack_8_00_04_Parts.h"

#include "engine/PackToolkit.h"
#include "engine/firebird/Statement.h"
#include "packs/BaseAsItStands.h"

#include <algorithm>
#include <map>

// The element dictionary of the Base database, and each order element of an Orders database
// coded with it.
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

Operation dictionaryRead(Lists_8_00_04& lists) {
    Operation read = engine::countedRead(
        "DE", "", {"SELECT", "KodElement, Structure, NameElement", "FROM de", "ORDER BY 1"},
        [&lists] {
            lists.dictionaryRead = false;
            lists.dictionary.clear();
        },
        [&lists](const Row& row) {
            lists.dictionary.push_back(
                {engine::integerField(row, 0), engine::textField(row, 1), engine::textField(row, 2)});
        });
    read.run = [&lists, count = std::move(read.run)](TDM1& dm) {
        const Done done = count(dm);
        lists.dictionaryRead = done.steps == 1 && done.flow == Flow::Next;
        return done;
    };
    return read;
}

Operation dictionaryMaxRead() {
    return {.steps = 0,
            .run =
                [](TDM1& dm) {
                    const auto read =
                        engine::readInteger(dm, dm.IBTrRead, {"SELECT Max (KodElement)", "FROM de"}, OnFailure::Commit);
                    return Done{0, read ? Flow::Next : Flow::EndPack};
                },
            .goal = Goal::runsAgain("a read")};
}

// When the Base database's part did not read the dictionary in this call, it is read
// from the Base database as it stands, provided that one is already past 8.0.3;
// otherwise the elements would all be coded 0 and their texts dropped.
bool dictionaryAtHand(Lists_8_00_04& lists, TDM1& dm) {
    if (lists.dictionaryRead) {
        return true;
    }
    lists.dictionaryRead = readFromBaseAsItStands(dm, 4, [&lists](TDM1& reader) {
        lists.dictionary.clear();
        return engine::readRows(
            reader, reader.IBTrRead, {"SELECT", "KodElement, Structure, NameElement", "FROM de", "ORDER BY 1"},
            [&lists](const Row& row) {
                lists.dictionary.push_back(
                    {engine::integerField(row, 0), engine::textField(row, 1), engine::textField(row, 2)});
            },
            OnFailure::Commit);
    });
    return lists.dictionaryRead;
}

// The codes of the dictionary's first entry of each (structure, name) and of each name.
struct DictionaryIndex {
    std::map<std::pair<std::string, std::string>, std::int64_t> byStructureAndName;
    engine::FirstCodes byName;

    explicit DictionaryIndex(const std::vector<TDEStructure>& dictionary)
        : byName(dictionary, &TDEStructure::NameDE, &TDEStructure::KodDE) {
        for (const auto& entry : dictionary) {
            byStructureAndName.emplace(std::pair{entry.Structure, entry.NameDE}, entry.KodDE);
        }
    }
};

// Whether an earlier run committed the codes: the texts go only after the codes have
// committed, so a text column is gone, and no element is left without its code (a table
// that lost a text column some other way is not taken as coded).
std::optional<bool> codedBefore(TDM1& dm) {
    const auto structure = dm.columnPresent("DE", "Structure");
    const auto element = dm.columnPresent("DE", "Element");
    if (!structure || !element) {
        return std::nullopt;
    }
    if (*structure && *element) {
        return false;
    }
    const auto uncoded =
        engine::readInteger(dm, dm.IBTrRead, {"SELECT FIRST 1 1", "FROM DE", "WHERE KodDE IS NULL"}, OnFailure::Commit);
    if (!uncoded) {
        return std::nullopt;
    }
    return *uncoded == 0;
}

} // namespace

Part dictionaryRead_8_00_04(Lists_8_00_04& lists) {
    return {dictionaryRead(lists), dictionaryMaxRead()};
}

// Each order element gets the code of the first dictionary entry of its
// structure and name, else of its name alone, else 0. A failed read or write
// ends the database's part with the texts kept.
Operation elementCoding(Lists_8_00_04& lists, std::string database) {
    return {
        .steps = 1,
        .run =
            [&lists, database](TDM1& dm) {
                if (!dictionaryAtHand(lists, dm)) {
                    return Done{0, Flow::EndPart};
                }
                lists.elements.clear();
                const std::optional<int> count = dm.ft_TableReadRecordCount("DE", "");
                if (!count) {
                    return Done{0, Flow::EndPart};
                }
                // The run's largest list, taken at its size at once: it never holds two copies while it grows.
                lists.elements.reserve(static_cast<size_t>(std::max(*count, 0)));
                if (*count > 0 &&
                    !engine::readRows(
                        dm, dm.IBTrRead,
                        {"SELECT", "NOM, NumberProduct, NumberElement, Structure, Element", "FROM de", "ORDER BY 1"},
                        [&lists](const Row& row) {
                            lists.elements.push_back({engine::integerField(row, 0), engine::integerField(row, 1),
                                                      engine::integerField(row, 2), engine::textField(row, 3),
                                                      engine::textField(row, 4), 0});
                        },
                        OnFailure::Commit)) {
                    return Done{1, Flow::EndPart};
                }
                engine::Stopwatch watch;
                const DictionaryIndex index(lists.dictionary);
                for (auto& element : lists.elements) {
                    const auto both = index.byStructureAndName.find({element.Structure, element.NameDE});
                    if (both != index.byStructureAndName.end()) {
                        element.KodDE = both->second;
                    }
                }
                for (auto& element : lists.elements) {
                    if (element.KodDE == 0) {
                        element.KodDE = index.byName.of(element.NameDE);
                    }
                }
                engine::stepTime(4, database + "-match", watch.lap());
                engine::gauge2_Show(static_cast<int>(lists.elements.size()));
                const bool written = engine::writeRows(
                    dm,
                    {"UPDATE de", "SET", "KodDE = :p0",
                     "WHERE (NOM = :p1) and (NumberProduct = :p2) and (NumberElement = :p3)"},
                    [&lists](engine::fb::Statement& update) {
                        for (const auto& element : lists.elements) {
                            engine::gauge2_Next();
                            update.execute({element.KodDE, element.NOM, element.NumberProduct, element.NumberElement});
                        }
                    });
                engine::gauge2_Hide();
                if (!written) {
                    return Done{1, Flow::EndPart};
                }
                engine::stepTime(4, database + "-update", watch.lap());
                return Done{1};
            },
        .goal = Goal("every element coded and DE.STRUCTURE or DE.ELEMENT gone", codedBefore)};
}

} // namespace packs
