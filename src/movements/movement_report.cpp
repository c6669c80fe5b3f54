/*
 * Gives the movement reports one read cycle over MVM: a statement is sent, its rows are stepped
 * through by day, and the current row's article is looked up. send_movements must come first,
 * since the stepping and the fetches dereference the optionals it fills. The fetches use the row
 * next_movement last stopped at.
 */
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

// Each send replaces the previous statement and line fields. `aborted` is written only on
// rejection.
bool InformeMovimientos::send_movements(const std::string& statement, bool* aborted) {
  movements_.emplace("MVM", report_frame::refusal::kCopiedStatementAndReason, this);
  linea_.emplace();
  if (movements_->send(rt::clip(statement), statement)) return true;
  if (aborted) *aborted = movements_->outcome().end == report_frame::End::Stopped;
  return false;
}

// Both ends count. A filter by whole months for 15.01 to 10.03 also returns a row of 12.01, which
// is skipped here.
bool InformeMovimientos::next_movement() {
  int64_t desde = zb55::GLO_F_INICIAL.integer();
  int64_t hasta = zb55::GLO_F_FINAL.integer();
  while (movements_->next()) {
    int64_t dia = linea_->f_trans.held().to_int();
    if (dia >= desde && dia <= hasta) return true;
  }
  return false;
}

void InformeMovimientos::fetch_article() {
  fetch_article_row();
  CamposLinea& l = *linea_;
  articulo_ = l.art_articulo.text() + "   " + l.art_descripcion.text() + "   " + l.art_presentacion.text();
  // The cut follows the join, so the presentation loses its tail first.
  articulo_ = rt::cut(articulo_, 80);
}

void InformeMovimientos::fetch_article_row() {
  linea_->art.fetch_or_clear({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), linea_->articulo.get()});
}

std::function<Value()> InformeMovimientos::empresa() const {
  return [this] { return Value(empresa_); };
}

bool InformeMovimientos::cancelled() { return progress() && progress()->record_done(); }

}  // namespace dara::movements
