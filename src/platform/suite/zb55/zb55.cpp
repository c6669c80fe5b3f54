/*
 * Defines the context variables and the two global queues that exist once for the process,
 * together with the library's start, stop and result-file path. INIT and KILL act on one shared
 * state object, which state() hands out read-only.
 */
#include "platform/suite/zb55/zb55.h"

#include "platform/data/file.h"
#include "platform/data/schema.h"
#include "platform/suite/settings.h"

namespace dara::zb55 {

// The size of a CStringVar includes its terminator: GLO:ANO with 5 holds a four-digit year,
// GLO:MES with 3 a two-digit month.
CStringVar GLO_CIAUSR("GLO:CIAUSR", 21);
CStringVar GLO_BODEGA("GLO:BODEGA", 3);
CStringVar GLO_EMPRESA("GLO:EMPRESA", 101);
CStringVar GLO_USUARIO("GLO:USUARIO", 31);
LongVar GLO_FECHA("GLO:FECHA");
LongVar GLO_HORA("GLO:HORA");
CStringVar GLO_FILTRADO("GLO:FILTRADO", 10040);
LongVar GLO_F_INICIAL("GLO:F_INICIAL");
LongVar GLO_F_FINAL("GLO:F_FINAL");
CStringVar GLO_ORDEN("GLO:ORDEN", 10040);
CStringVar GLO_DRIVERPEGAR("GLO:DRIVERPEGAR", 11);
CStringVar GLO_RPMTO("GLO:RPMTO", 256);
CStringVar GLO_CAMRPMTO("GLO:CAMRPMTO", 256);
CStringVar GLO_DESCPMTO("GLO:DESCPMTO", 256);
CStringVar GLO_ANO("GLO:ANO", 5);
CStringVar GLO_MES("GLO:MES", 3);
CStringVar GLO_INDICE("GLO:INDICE", 21);
CStringVar GLO_STRING99("GLO:STRING99", 21);
CStringVar GLO_CAJA("GLO:CAJA", 17);
CStringVar GLO_TURNO("GLO:TURNO", 11);
CStringVar GLO_NOMCAJA("GLO:NOMCAJA", 61);

// The key reads CNSORDEN and NOMBREORDEN, not CNS and CLASIFICA, so code that changes a priority
// or label must set both copies or the entry keeps its old place. NOMBREORDEN keeps only 20
// characters, so labels that differ later tie.
GlobalQueue GLO_QCL("GLO:QCL", "QCL",
                    {{"CNS", Var::Type::Long},
                     {"CLASIFICA", Var::Type::CString, 61},
                     {"DESDE", Var::Type::CString, 21},
                     {"HASTA", Var::Type::CString, 21},
                     {"CAMPO", Var::Type::CString, 41},
                     {"CNSORDEN", Var::Type::Long},
                     {"NOMBREORDEN", Var::Type::String, 20},
                     {"TABLACIA", Var::Type::Byte}},
                    {"CNSORDEN", "NOMBREORDEN"});
// Without a key, add_by_key appends and sort_by_key changes nothing; an order comes only from
// sort_by.
GlobalQueue GLO_QPOCI("GLO:QPOCI", "QPOCI",
                      {{"CODIGO", Var::Type::CString, 21},
                       {"PRIORIDAD", Var::Type::Long},
                       {"CANTIDAD", Var::Type::Real},
                       {"UNIDAD", Var::Type::CString, 5}},
                      {});

namespace {
suite::SiblingState g_state{"ZB55"};
}

std::filesystem::path rru_file() {
  // A setting that is present but empty counts as not set.
  if (auto named = suite::setting("rru"); named && !named->empty()) return *named;
  return suite::data_folder() / "RRU.TXT";
}

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

void bind_error_manager(classes::ErrorManager* errors) {
  for (const auto* table : data::tables()) data::file(*table).set_error_manager(errors);
}

}  // namespace dara::zb55
