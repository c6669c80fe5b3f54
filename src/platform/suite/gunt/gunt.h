#pragma once
// The suite's SQL and variables library: SQL literals and stored system variables.
#include <string>
#include <string_view>

#include "platform/suite/sibling.h"

namespace dara::gunt {

// The complete SQL text literal of `text`: in single quotes, every quote inside doubled.
std::string FNSQLFMT(std::string_view text);

// The value of stored system variable `id` (table VSV) as text, or `default_value` when none is
// stored. `flag`, `description` and `kind` ("Numerica", "Alfanumerica") describe the variable.
std::string LEERVSV(std::string_view id, int flag, std::string_view description, std::string_view kind,
                    std::string_view default_value);

// The type code the suite configures for `id` ("Tge:PafIDNAVEGACION"): the value stored in VSV
// under the id, read as LEERVSV reads it, cut to 20 characters; empty when none is stored. The two
// texts and the two flags are not read.
std::string VERTGE(std::string_view id, std::string_view text1 = {}, std::string_view text2 = {}, int flag1 = 0,
                   int flag2 = 0);

// The name of the code table with id `id` (the directory DTR), empty when none is defined. The
// table's DTR row is left in the record buffer (the buffer is cleared when there is none).
std::string VERDTR(std::string_view id, int flag);

// `text` with every `from` character replaced by `to` ("ART.GRUPOART", '.', ':' gives
// "ART:GRUPOART").
std::string OCHGCAMPO(std::string_view text, char from, char to);

// `text` followed by the engine's text concatenation operator (GLO:DRIVERPEGAR, clipped).
std::string ODRIVERPEGAR(std::string_view text);

// Fills GLO:QPOCI with the classifier priorities of GLO:CIAUSR stored in TRCP, in the order of
// the classifier ids: QPOCI:CODIGO the classifier's label as VERDTR names it (empty when its code
// table is not defined), QPOCI:PRIORIDAD the priority. The queue is emptied first.
void OBSCTREETRCP();

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::gunt
