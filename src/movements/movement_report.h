#pragma once
// What the movement reports share: the company heading, a statement sent over MVM and its
// rejection, the days of the range, the article text and the progress window's cancel.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::movements {

// The clipped text of a field of this thread's buffer of `table`.
std::string texto(std::string_view table, std::string_view field);
// A field of this thread's MVM buffer.
Value mvm(std::string_view field);

class InformeMovimientos : public report_frame::GestorReporte {
 public:
  using GestorReporte::GestorReporte;

  window::Level init() override;

 protected:
  std::string empresa_;   // LOC:EMPRESA
  std::string articulo_;  // LOC:ARTICULO
  // The values the report's columns name.
  report_frame::Names names_{{"LOC:ARTICULO", [this] { return Value(articulo_); }}};

  // Sends `statement` through MVM; false when it was rejected: the statement goes to the
  // clipboard and two stop prompts show it and why. `aborted` tells whether Abort ended the report.
  bool send_movements(const std::string& statement, bool* aborted = nullptr);

  // The next row of the statement whose day lies in the range; false at the end. A read the
  // database failed ends the report as failed.
  bool next_movement();

  // The movement's article fetched (or cleared), and its code, description and presentation in
  // articulo_, cut at 80 characters.
  void fetch_article();
  // The movement's article fetched (or cleared) alone.
  void fetch_article_row();

  // The company of the page heading: LOC:EMPRESA.
  std::function<Value()> empresa() const;

  bool cancelled();

 private:
  std::optional<report_frame::Statement> movements_;
  // What every line reads, found when the statement is sent.
  struct CamposLinea {
    report_frame::BufferField f_trans{"MVM:F_TRANS"};
    report_frame::BufferField articulo{"MVM:ARTICULO"};
    report_frame::RelatedRow art{"ART", "ART:ARTLLAVE", {"ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO"}};
    report_frame::BufferField art_articulo{"ART:ARTICULO"};
    report_frame::BufferField art_descripcion{"ART:DESCRIPCION"};
    report_frame::BufferField art_presentacion{"ART:PRESENTACION"};
  };
  std::optional<CamposLinea> linea_;
};

}  // namespace dara::movements
