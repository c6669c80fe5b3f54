// winclaSAI, "Existencias y Costos de Articulos", and its query form FrmQCLSAI: the issues
// family on the shared classification window. The window offers the company's classifiers (the
// eleven balance columns a code table names and some balance uses) and the nine article fields,
// builds the balance reports' SQL filter and runs the report its kinds name.
#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "classification/classification_list.h"
#include "classification/classification_window.h"
#include "classification/form_lookups.h"
#include "classification/filter.h"
#include "frame/parameters.h"
#include "issues/family.h"
#include "issues/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "report_frame/procedure.h"
#include "report_frame/statements.h"

namespace dara::issues {

using namespace frame;
using namespace window;
using zb55::GLO_QCL;

namespace {

// The balance column of each classifier id the window offers.
struct Columna {
  // In kColumnas this is matched against the upper-cased, clipped INDICE of a classifier, so it
  // has to be written in capitals; in kArticulo it is the label put into the list as it stands.
  const char* id;
  // Goes unchanged into QCL:CAMPO and, for balances, into the count statement, so it carries its
  // table prefix, SAI or ART.
  const char* column;
};
// The id and the column name can differ: DEPTO reads SAI.DPTO and SUCURSAL reads SAI.SUC_CIA. A
// classifier whose id has no row here is left out of the list.
constexpr Columna kColumnas[] = {
    {"UBICACION", "SAI.UBICACION"}, {"AREA", "SAI.AREA"},         {"CCOSTO", "SAI.CCOSTO"},
    {"DEPTO", "SAI.DPTO"},          {"GRUPO", "SAI.GRUPO"},       {"SUBGRUPO", "SAI.SUBGRUPO"},
    {"SECCION", "SAI.SECCION"},     {"SUCURSAL", "SAI.SUC_CIA"},  {"OFICIO", "SAI.OFICIO"},
    {"NIVEL", "SAI.NIVEL"},         {"LOTENROINTERNO", "SAI.LOTENROINTERNO"},
};

// The nine article fields every issues list offers, in the order they are added.
constexpr Columna kArticulo[] = {
    {"Grupo Articulo", "ART.GRUPOART"},     {"SubGrupo Articulo", "ART.SUBGRUPOART"},
    {"Clase de Articulo", "ART.SINONIMO"},  {"Descripcion", "ART.DESCRIPCION"},
    {"Presentacion", "ART.PRESENTACION"},   {"Estantes", "ART.ESTANTE"},
    {"Marca", "ART.MARCA"},                 {"Unidades de Bodega", "ART.UND"},
    {"Unidades de Empaque", "ART.UND_EPQ"},
};

// Makes comparisons independent of case and trailing blanks: "Resumido  " becomes "RESUMIDO".
std::string upper_clipped(const Var& v) { return rt::upper(rt::clip(v.text())); }

// The dates, the ranges and the report type live in globals, while the kind of data is held only
// in tipo_datos_. ArmaFiltro and LlamaInforme both branch on that member, so the sort order and
// the report that is run agree.
class WinClaSAI : public classification::VentanaClasificacion {
 public:
  WinClaSAI()
      : VentanaClasificacion("winclaSAI",
                             {"?Glo:F_D", "?Button7", "?Glo:F_H", "?Button9", "?glo:bdgd", "?CallLookup:3", "?glo:bdgh",
                              "?CallLookup:4", "?glo:artd", "?CallLookup", "?glo:arth", "?CallLookup:2", "?Button2",
                              "?Button3", "?Close"},
                             {"ART", "ASBG", "ETN", "GRA", "LIP", "UEP", "UNI", "VSV", "WDUM", "DTR", "DTS", "DTX",
                              "RLP", "SAI", "BDG", "PORE", "TRC", "TRCP"}) {
    rangos_bodega_articulo();
    on_accepted("?GLO:TIP_INF", [this] {
      window().display();
      return NivelBenigno;
    });
    on_accepted("?Button7", [this] { return BotonCalendario(GLO_F_D); });
    on_accepted("?Button9", [this] { return BotonCalendario(GLO_F_H); });
  }

 private:
  // Holds the text of the chosen drop-list entry, "Por Bodega" or "Por Articulo". Renaming an
  // entry in declare() means changing the comparisons in ArmaFiltro and LlamaInforme and the start
  // value in inicio too.
  std::string tipo_datos_;  // LOC:TIPODATOS

  WindowResource declare() override {
    return {"Existencias y Costos de Articulos",
            "Dorp2:winclaART",
            {
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO))
                    .with_tip("Salto de Pagina por Rompimiento"),
                prompt("Tipo de Informe :"),
                drop_list("?GLO:TIP_INF", "Resumido|Detallado", bind(GLO_TIP_INF)).with_tip("Tipo de Informe"),
                prompt("Tipo de Datos :"),
                drop_list("?LOC:TIPODATOS", "Por Bodega|Por Articulo", bind(tipo_datos_)).with_tip("Tipo de Datos :"),
                prompt("Fecha :"),
                entry("?GLO:F_D", "@d6.", bind(GLO_F_D)).with_tip("Fecha Incial").calendar(),
                button("?Button7", "..."),
                entry("?GLO:F_H", "@d6.", bind(GLO_F_H)).calendar(),
                button("?Button9", "..."),
                label("Desde"),
                prompt("Hasta "),
                prompt("Bodega :"),
                entry("?GLO:BDGD", "@s2", bind(GLO_BDGD)).with_tip("Bodega :"),
                button("?CallLookup:3", "..."),
                entry("?GLO:BDGH", "@s2", bind(GLO_BDGH)).with_tip("Hasta"),
                button("?CallLookup:4", "..."),
                prompt("Articulo :"),
                entry("?GLO:ARTD", "@s16", bind(GLO_ARTD)).with_tip("Lista :"),
                button("?CallLookup", "..."),
                entry("?GLO:ARTH", "@s16", bind(GLO_ARTH)).with_tip("Hasta"),
                button("?CallLookup:2", "..."),
                sheet("?Sheet1"),
                tab("?Tab1", "Indicar Forma de Clasificacion"),
                ListaClasificaciones(),
                button("?Button2", "Indicar Clasificacion"),
                button("?Button3", "Continuar con Informe"),
                button("?Close", "Salir").with_icon("Exits.ico"),
            }};
  }

  // Both dates start as today and both warehouse limits as the current one. Since ArmaFiltro keeps
  // only year and month, the untouched window asks for the whole current month of one warehouse.
  void inicio() override {
    GLO_TIP_INF = "Resumido";
    tipo_datos_ = "Por Bodega";
    GLO_F_D = rt::today();
    GLO_F_H = rt::today();
    GLO_BDGD = zb55::GLO_BODEGA.get();
    GLO_BDGH = zb55::GLO_BODEGA.get();
  }

  // Empties the list before filling it, so a second call does not double the entries. The
  // company's classifiers go in first and the article fields after them.
  void LlenaClasificaciones() override {
    GLO_QCL.free();
    CargaClasificadores();
    // The queue buffer still holds the priority of the last classifier loaded. Without these zeros
    // the article fields would carry it, say 3, as their own.
    GLO_QCL["CNS"] = 0;
    GLO_QCL["CNSORDEN"] = 0;
    for (const Columna& c : kArticulo) {
      GLO_QCL["CLASIFICA"] = c.id;
      GLO_QCL["CAMPO"] = c.column;
      classification::AgregaClasificacion();
    }
  }

  void CargaClasificadores() {
    // When this setting reads 0, the priorities are ignored and every classifier is added with CNS
    // and CNSORDEN at 0.
    int flag = static_cast<int>(
        Value(gunt::LEERVSV("Dara4:VerTRCP", 0, "Ver Prioridades de Clasificadores", "Numerica", "1")).to_int());
    gunt::OBSCTREETRCP();
    // Sorted on CODIGO because the loop below finds each classifier's priority by that same field.
    zb55::GLO_QPOCI.sort_by({"CODIGO"});
    std::string statement =
        "SELECT * FROM TRC  WHERE  TRC.COMPANIA = " + report_frame::lit(zb55::GLO_CIAUSR) +
        " ORDER BY TRC.INDICE";
    // A rejected classifier statement: the statement goes to the clipboard and the stop prompt
    // shows why; the run goes on either way.
    report_frame::Statement trc("TRC", report_frame::refusal::kCopiedCodeTextStatement);
    static_cast<void>(trc.send(statement));
    while (trc.next()) {
      // Kept in the global because CampoSAI takes no argument and reads the index from there.
      zb55::GLO_INDICE = trc.record().get("INDICE");
      GLO_QCL["CLASIFICA"] = gunt::VERDTR(rt::clip(zb55::GLO_INDICE.text()), 0);
      // Read from the DTR buffer right after VERDTR has been asked for this index; a step in
      // between that loads another DTR record would change the value.
      GLO_QCL["TABLACIA"] = data::buffer("DTR").get("IND_COMPANIA");
      if (rt::clip(GLO_QCL["CLASIFICA"].text()).empty()) continue;
      // The call does two jobs: it fills QCL:CAMPO for the entry about to be added, and its count
      // drops a classifier that none of the company's balances use. It therefore has to come
      // before AgregaClasificacion.
      if (CampoSAI() == 0) continue;
      GLO_QCL["CNS"] = 0;
      GLO_QCL["CNSORDEN"] = 0;
      int64_t priority = 0;
      // The label is the search key and must be in the buffer before the match. A label without an
      // entry keeps priority 0.
      zb55::GLO_QPOCI["CODIGO"] = rt::clip(GLO_QCL["CLASIFICA"].text());
      if (zb55::GLO_QPOCI.get_matching("CODIGO") != 0) priority = zb55::GLO_QPOCI["PRIORIDAD"].integer();
      if (flag == 0) priority = 0;
      // Only priorities from 2 up are preset: 2 gives CNS and CNSORDEN the value 2, while 0 and 1
      // both leave them at 0.
      if (priority > 1) {
        GLO_QCL["CNS"] = priority;
        GLO_QCL["CNSORDEN"] = priority;
      }
      classification::AgregaClasificacion();
    }
    zb55::GLO_QPOCI.free();
  }

  // QCL:CAMPO from the classifier's id, and how many of the company's balances hold a value in it.
  int64_t CampoSAI() {
    std::string statement = " SELECT COUNT(*) FROM SAI  WHERE  SAI.COMPANIA = " +
                            report_frame::lit(zb55::GLO_CIAUSR);
    const Columna* found = nullptr;
    for (const Columna& c : kColumnas)
      if (upper_clipped(zb55::GLO_INDICE) == c.id) found = &c;
    // Leaves before QCL:CAMPO is touched, so the buffer still has the column of an earlier entry.
    // The caller skips the classifier on 0 and that column is never added under the wrong label.
    if (!found) return 0;
    GLO_QCL["CAMPO"] = found->column;
    statement += std::string(" AND ") + found->column + " > " + gunt::FNSQLFMT("");
    // Runs while the caller is still stepping through TRC, hence a buffer of its own, WDUM, for
    // the count.
    report_frame::Statement count("WDUM", report_frame::refusal::kCopiedCodeTextStatement);
    // A refused statement or one without a row counts as 0: that one classifier is missing from
    // the list and the loading goes on.
    if (!count.send(statement) || !count.next()) return 0;
    return Value(count.record().get("COLUMNA1").to_text()).to_int();
  }

  // Builds filter and order in local strings and hands them over in the globals at the end. The
  // order grows in steps: fixed columns by kind, then the chosen classifications, then the article
  // where still needed, then year and month.
  void ArmaFiltro() override {
    // The zero padding matters because year and month are joined and compared as text: "202403"
    // sorts before "202411", whereas an unpadded "20243" would sort after it.
    auto year = [](int64_t day) { return fmt::format("{:04}", rt::ymd(day).year); };
    auto month = [](int64_t day) { return fmt::format("{:02}", rt::ymd(day).month); };
    // The day is dropped here, so the range covers whole months: 15 March to 2 April 2024 selects
    // 202403 to 202404, both included.
    GLO_ANO_INCIAL = year(GLO_F_D.integer());
    GLO_MES_INICIAL = month(GLO_F_D.integer());
    GLO_ANO_FINAL = year(GLO_F_H.integer());
    GLO_MES_FINAL = month(GLO_F_H.integer());
    using report_frame::lit;
    std::string orden;
    std::string filtrado = "ART.COMPANIA   = " + lit(zb55::GLO_CIAUSR) + " AND " + "ART.BODEGA    >= " + lit(GLO_BDGD) +
                           " AND " + "ART.BODEGA   <= " + lit(GLO_BDGH) + " AND " + "ART.ARTICULO  >= " +
                           lit(GLO_ARTD) + " AND " + "ART.ARTICULO <= " + lit(GLO_ARTH);
    std::string kind = rt::upper(rt::clip(tipo_datos_));
    // By warehouse, the article is held back until the classifications are in; by article, it
    // comes ahead of them and the warehouse follows it.
    if (kind == "POR BODEGA") orden = "ART.COMPANIA,ART.BODEGA";
    else if (kind == "POR ARTICULO") orden = "ART.COMPANIA,ART.ARTICULO,ART.BODEGA";
    // This text goes between SAI.ANO and SAI.MES in both period conditions. It is copied before
    // the ODRIVERPEGAR call further down.
    std::string pegar = rt::clip(zb55::GLO_DRIVERPEGAR.text());
    filtrado = rt::clip(filtrado) + " AND " + "SAI.ANO " + pegar + " SAI.MES  >= " +
               report_frame::lit(rt::clip(GLO_ANO_INCIAL.text()) + rt::clip(GLO_MES_INICIAL.text())) + " AND " +
               "SAI.ANO " + pegar + " SAI.MES <= " +
               report_frame::lit(rt::clip(GLO_ANO_FINAL.text()) + rt::clip(GLO_MES_FINAL.text()));
    // Receives the filter and order built so far, so its position decides where the chosen
    // classifications sort: after the warehouse or article columns and before the ones appended
    // below.
    classification::CondicionesClasificacion(familia(), filtrado, orden);
    static_cast<void>(gunt::ODRIVERPEGAR(""));
    // Only the warehouse order still lacks the article. Added here, it sorts inside the chosen
    // classifications rather than above them.
    if (kind == "POR BODEGA") orden = rt::clip(orden) + ", ART.ARTICULO";
    // Year and month come last, so the balances of one article follow each other in time order.
    orden = rt::clip(orden) + ",SAI.ANO,SAI.MES";
    zb55::GLO_FILTRADO = filtrado;
    zb55::GLO_ORDEN = orden;
  }

  // Kind and report type together pick one of four reports. Any type other than "Resumido" runs
  // the detailed one, and a kind that is neither of the two runs nothing.
  void LlamaInforme() override {
    std::string kind = rt::upper(rt::clip(tipo_datos_));
    bool resumido = upper_clipped(GLO_TIP_INF) == "RESUMIDO";
    if (kind == "POR BODEGA") resumido ? RptSaiBDGr() : RptSaiBDG();
    else if (kind == "POR ARTICULO") resumido ? RptSaiARTr() : RptSaiART();
  }

  // Passes the position of the highlighted line, whereas the free FrmQCLSAI finds its position by
  // label.
  void Forma() override {
    size_t position = static_cast<size_t>(window().selected_item(control("?LIST1")));
    FrmQCLSAI(position);
  }

 public:
  // Static, so the free function of the same name can open the form without this window existing.
  static void FrmQCLSAI(size_t position);
};

// The form's lookups by label: the code tables through DTX or DTS, the article classifiers
// through their own tables.
std::map<std::string, classification::BusquedaForma> busquedas() {
  using report_frame::Lookup;
  // Keys are the labels in capitals, though kArticulo writes them in mixed case; a new entry has
  // to follow the same form.
  std::map<std::string, classification::BusquedaForma> m;
  m["SUBGRUPO ARTICULO"] = [](Var& v) {
    return Lookup{.variable = v, .prime = {{"ASBG:SUBGRUPOART"}}, .key = "ASBG:ASBGLLAVE",
                  .picked = "ASBG:SUBGRUPOART", .selection = tosk0::BRWASBG};
  };
  // These classifiers share one lookup function, so a change to it reaches all ten.
  for (const char* table : {"GRUPO", "SUBGRUPO", "UBICACION", "AREA", "CCOSTO", "DEPTO", "SECCION", "SUCURSAL",
                            "OFICIO", "NIVEL"})
    m[table] = classification::busqueda_tabla_codigos;
  auto here = classification::de_la_bodega;
  classification::agrega_busquedas_de_bodega(m);
  // Set after agrega_busquedas_de_bodega: an assignment to a label already in the map replaces its
  // lookup, so moving this above the call could change which one wins.
  m["GRUPO ARTICULO"] = [](Var& v) {
    // Only the group code is primed for the key; clearing first keeps fields of an earlier record
    // out of the search.
    data::file("GRA").clear();
    return Lookup{.variable = v, .prime = {{"GRA:GRUPOART"}}, .key = "GRA:GRALLAVE", .picked = "GRA:GRUPOART",
                  .selection = tosk0::BRWGRA};
  };
  m["CLASE DE ARTICULO"] = [here](Var& v) {
    // Cleared before here() primes the key, so nothing from the last class read remains in the
    // buffer.
    data::file("GSI").clear();
    return Lookup{.variable = v, .prime = here("GSI", "SINONIMO"), .key = "GSI:GSILLAVE", .picked = "GSI:SINONIMO",
                  .selection = tosk1::BRWGSI};
  };
  return m;
}

// The lookup map is built anew for each opening and handed to the form with the position of the
// entry to edit.
void WinClaSAI::FrmQCLSAI(size_t position) {
  report_frame::run_window<classification::FormaClasificacion>("FrmQCLSAI", "Dorp2:FrmQCLART", familia(),
                                                               busquedas(), position);
}

}  // namespace

void winclaSAI() { report_frame::run_window<WinClaSAI>(); }

// Called alone, the form edits the entry of the list that the buffer was loaded from, found by
// its label.
void FrmQCLSAI() { WinClaSAI::FrmQCLSAI(GLO_QCL.get_matching("CLASIFICA")); }

}  // namespace dara::issues
