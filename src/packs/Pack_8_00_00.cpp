/*
 * Builds the table of service pack 8.00.00, which asks for no earlier stamp. Each of the nine
 * database slots gets the same two operations: create the log_Upgrade journal, then write the
 * 8.0.0 version stamp. The System slot clears three layout tables between those two operations.
 */
#include "packs/Pack_8_00_00.h"

#include "engine/Operations.h"

namespace packs {
namespace {

using engine::Part;
using engine::Slot;
namespace op = engine::op;

// The journal has kodLog as the key passed to ft_TableAdd, with 0 as its last argument.
engine::Operation createJournal() {
    return op::ft_TableAdd("log_Upgrade", "kodLog INT, uTime TIMESTAMP, uVersion VARCHAR(255)", "kodLog", 0);
}

Part stampSet() {
    return {createJournal(), op::fw_Write_Version(8, 0, 0)};
}

// The System database also forgets the saved layouts of grids, buttons and document profiles.
Part systemStampSet() {
    return {
        createJournal(),
        op::ft_TableRowNULL("Set_Grid"),
        op::ft_TableRowNULL("Set_Button"),
        op::ft_TableRowNULL("SET_DOCPROFIL"),
        op::fw_Write_Version(8, 0, 0),
    };
}

} // namespace

// required is nullopt, so this pack's table demands no earlier stamp of the databases it runs on.
engine::PackTable pack_8_00_00() {
    return {.number = 0,
            .required = std::nullopt,
            .databases = {
                {Slot::Sorvin, stampSet()},
                {Slot::Price, stampSet()},
                {Slot::Base, stampSet()},
                {Slot::Config, stampSet()},
                {Slot::Orders, stampSet()},
                {Slot::OrdersServer, stampSet()},
                {Slot::Pellix, stampSet()},
                {Slot::Grelto, stampSet()},
                {Slot::System, systemStampSet()},
            }};
}

} // namespace packs
