#pragma once
// The suite's data library: its context variables (GLO:) and its start and stop. The tables,
// record buffers and file managers themselves are the data layer (data/).
#include <filesystem>

#include "platform/runtime/variable.h"
#include "platform/suite/sibling.h"
#include "platform/suite/zb55/global_queue.h"

namespace dara::zb55 {

extern CStringVar GLO_CIAUSR;      // company of the user
extern CStringVar GLO_BODEGA;      // current warehouse
extern CStringVar GLO_EMPRESA;     // company name for report headings
extern CStringVar GLO_USUARIO;     // user name for report headings
extern LongVar GLO_FECHA;          // print date (day number)
extern LongVar GLO_HORA;           // print time (hundredths of a second)
extern CStringVar GLO_FILTRADO;    // filter text from a window to its report
extern LongVar GLO_F_INICIAL;      // first day of the movements a report lists
extern LongVar GLO_F_FINAL;        // last day of those movements
extern CStringVar GLO_ORDEN;       // order text from a window to its report
extern CStringVar GLO_DRIVERPEGAR; // the engine's text concatenation operator
extern CStringVar GLO_RPMTO;       // break value
extern CStringVar GLO_CAMRPMTO;    // break field list
extern CStringVar GLO_DESCPMTO;    // break description
extern CStringVar GLO_ANO;         // year of a period, four digits
extern CStringVar GLO_MES;         // month of a period, two digits
extern CStringVar GLO_INDICE;      // a code table's id, for VERDTR and the code-table lists
extern CStringVar GLO_STRING99;    // "Definida" once a break has been computed
extern CStringVar GLO_CAJA;        // current cash box, set by the host
extern CStringVar GLO_TURNO;       // current shift of the cash box, set by the host
extern CStringVar GLO_NOMCAJA;     // the cash box's name, for report headings

// The classification list: label, priority, range and column of each classification field, kept
// in the order of its key (QCL:CNSORDEN, then QCL:NOMBREORDEN).
extern GlobalQueue GLO_QCL;
// Classifier priorities while a classification window fills its list (QPOCI:CODIGO the label,
// QPOCI:PRIORIDAD the priority), and the component tree of one formula.
extern GlobalQueue GLO_QPOCI;

// The daily movement report's result file (RRU), a file of the delimited-text driver: the
// setting "rru" (DARA4_RRU), else RRU.TXT in the data folder.
std::filesystem::path rru_file();

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

// Every file manager of this thread reports through `errors` from now on.
void bind_error_manager(classes::ErrorManager* errors);

}  // namespace dara::zb55
