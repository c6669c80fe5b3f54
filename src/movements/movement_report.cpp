#include "movements/movement_report.h"

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/page_heading.h"

namespace dara::movements {

std::string texto(std::string_view table, std::string_view field) { return rt::clip(data::buffer(table).text(field)); }
Value mvm(std::string_view field) { return data::buffer("MVM").get(field); }

window::Level InformeMovimientos::init() {
  window::Level level = GestorReporte::init();
  if (level == window::NivelBenigno) empresa_ = report_frame::company_heading();
  return level;
}

bool InformeMovimientos::envia(const std::string& statement, bool* aborted) {
  data::File& f = data::file("MVM");
  if (f.set_sql(rt::clip(statement)) == Level::Benign && f.error_text().empty()) return true;
  window::copy_to_clipboard(statement);
  bool ended = SentenciaRechazada(f, "MVM", statement);
  if (aborted) *aborted = ended;
  return false;
}

bool InformeMovimientos::siguiente() {
  data::File& f = data::file("MVM");
  int64_t desde = zb55::GLO_F_INICIAL.integer();
  int64_t hasta = zb55::GLO_F_FINAL.integer();
  while (f.next().row()) {
    int64_t dia = mvm("F_TRANS").to_int();
    if (dia >= desde && dia <= hasta) return true;
  }
  return false;
}

void InformeMovimientos::trae_articulo() {
  report_frame::fetch_or_clear("ART", "ART:ARTLLAVE",
                               {{"ART:COMPANIA", zb55::GLO_CIAUSR.get()}, {"ART:BODEGA", zb55::GLO_BODEGA.get()},
                                {"ART:ARTICULO", mvm("ARTICULO")}});
  articulo_ = texto("ART", "ARTICULO") + "   " + texto("ART", "DESCRIPCION") + "   " + texto("ART", "PRESENTACION");
  if (articulo_.size() > 80) articulo_.resize(80);
}

std::function<Value()> InformeMovimientos::empresa() const {
  return [this] { return Value(empresa_); };
}

bool InformeMovimientos::cancelado() { return progress() && progress()->record_done(); }

}  // namespace dara::movements
