#pragma once
// The module's own parameter variables: one set for the whole process, shared by every procedure
// and thread, zero or blank at load and never reset; windows hand their parameters to the reports
// they start through them.
#include "platform/runtime/variable.h"

namespace dara::frame {

extern ByteVar GLO_SALTO;             // 1 = a page break after each break group
extern CStringVar GLO_CLASIFICA;      // selection mode of a launch window
extern ByteVar GLO_TODAS_CUE;         // 1 = the range entries are active
extern CStringVar GLO_DESDE;          // start of a code range ("glo:desde")
extern CStringVar GLO_HASTA;          // end of that range ("glo:hasta")
extern CStringVar GLO_TIP_INF;        // kind of report, "Resumido" or "Detallado"
extern CStringVar GLO_AGRUPACION;     // first grouping code
extern CStringVar GLO_AGRUPACION_FIN; // last grouping code
extern CStringVar GLO_ANO_INCIAL;     // first period, year (the name is spelled so)
extern CStringVar GLO_MES_INICIAL;    // first period, month
extern CStringVar GLO_ANO_FINAL;      // last period, year
extern CStringVar GLO_MES_FINAL;      // last period, month
extern LongVar GLO_F_D;               // start of a date range (day number)
extern LongVar GLO_F_H;               // end of that date range
extern CStringVar GLO_BDGD, GLO_BDGH; // warehouse range
extern CStringVar GLO_ARTD, GLO_ARTH; // article range
extern ByteVar GLO_LISTAD, GLO_LISTAH;// price-list range
extern ByteVar GLO_SUBPRODUCTO;       // 1 = print the sub-products of the formulas
extern CStringVar GLO_ARTICULO;       // the article of the lots-by-expiry listing
extern ByteVar GLO_INDTRANS;
extern ByteVar GLO_IND_CLASIFICA;
extern CStringVar GLO_LISTA_TRANS;    // transaction codes as SQL literals joined by ","
extern CStringVar GLO_DISTRIBUIDOR;
extern CStringVar GLO_TIPOWAD;
extern CStringVar GLO_ARCHIVORRU;
extern CStringVar GLO_FILTRADOPORE;
extern CStringVar GLO_ORDENPORE;
extern CStringVar GLO_PREFIJORMPTO;
extern StringVar GLO_NOMBREARCHIVO;   // file name of every report's local text file

}  // namespace dara::frame
