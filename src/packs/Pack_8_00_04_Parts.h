#pragma once

#include "engine/PackFrame.h"

#include <cstdint>
#include <string>
#include <vector>

// What the parts of service pack 8.00.04 share: the lists the Base database's part reads and the
// Orders databases' parts use, the rebuild of the fittings groups and the coding of the order
// elements.
namespace packs {

// A stock group of kind "A".
struct TStockGroup {
    std::int64_t KodGroup = 0;
    std::string NameGroup;
};

// A fittings group: its new code, its name and its stock groups, one name a line.
struct TFurGroup {
    std::int64_t KodGroup = 0;
    std::string NameGroup;
    std::string Sostav;
};

// A record's list of profiles or colours, one a line.
struct TMatProfil {
    std::int64_t NumberMaterial = 0;
    std::string Profil;
};

// An entry of the element dictionary.
struct TDEStructure {
    std::int64_t KodDE = 0;
    std::string Structure;
    std::string NameDE;
};

// An order element and the dictionary code it receives.
struct TODEStructure {
    std::int64_t NOM = 0;
    std::int64_t NumberProduct = 0;
    std::int64_t NumberElement = 0;
    std::string Structure;
    std::string NameDE;
    std::int64_t KodDE = 0;
};

// What the pack carries from the Base database to the Orders databases; its table keeps it.
struct Lists_8_00_04 {
    std::vector<TStockGroup> stockGroups;
    std::vector<TFurGroup> furGroups;
    std::vector<TMatProfil> matProfil;
    std::vector<TDEStructure> dictionary;
    std::vector<TODEStructure> elements;
    // Whether the dictionary was read whole in this run of the table.
    bool dictionaryRead = false;
};

// The fittings groups of the Base database rebuilt with codes, and their stock groups moved into
// fur_GroupStructure. A run after one that stopped half-way does the rebuild again whole from the
// copy of the old groups it kept.
engine::Part groupRebuild_8_00_04(Lists_8_00_04& lists);

// One profile or colour list moved into its link table; a profile is written as the code of its
// fittings group.
struct LinkTable {
    std::string source;
    std::string key;
    std::string listColumn;
    std::string link;
    std::string columns;
    std::string linkKey;
    std::string linkValue;
    bool profile = false;
};

// The list's rows read (one step), the link table made (one step), the rows written, and the list
// column dropped (one step). Once the list column is gone the move has been done.
engine::Operation linkTableMove(Lists_8_00_04& lists, LinkTable t);

// The element dictionary of the Base database read (one step), and its highest code.
engine::Part dictionaryRead_8_00_04(Lists_8_00_04& lists);

// The elements of an Orders database coded with the dictionary (one step).
engine::Operation elementCoding(Lists_8_00_04& lists, std::string database);

} // namespace packs
