#pragma once
// What the movement reports share: the company heading, a statement sent over MVM and its
// rejection, the days of the range, the article text and the progress window's cancel.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/value.h"
#include "report_frame/bands.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::movements {

// The clipped text of a field of this thread's buffer of `table`.
std::string texto(std::string_view table, std::string_view field);
// A field of this thread's MVM buffer.
Value mvm(std::string_view field);

// A field of this thread's buffer of a table, found once: a report reads the same few fields of
// every line.
class Campo {
 public:
  explicit Campo(std::string_view qualified);  // "MVM:COSTO"
  data::Record& record() const { return *record_; }
  int index() const { return index_; }
  const Value& held() const { return record_->held(index_); }
  Value get() const { return record_->get(index_); }
  std::string texto() const;  // clipped, as movements::texto gives it

 private:
  data::Record* record_;
  int index_;
};

// A related row fetched as report_frame::fetch_or_clear fetches it, its file and key fields found
// once.
class Relacion {
 public:
  Relacion(std::string_view table, std::string key, std::initializer_list<std::string_view> prime);
  // The buffer cleared, the key fields primed with `values` (in the order given above) and the row
  // fetched; cleared again when there is none. A fetch the database failed ends the report as
  // failed.
  data::Record& fetch_or_clear(std::initializer_list<Value> values);

 private:
  data::File* file_;
  data::Record* record_;
  std::string key_;
  std::vector<int> prime_;
};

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
    Campo f_trans{"MVM:F_TRANS"};
    Campo articulo{"MVM:ARTICULO"};
    Relacion art{"ART", "ART:ARTLLAVE", {"ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO"}};
    Campo art_articulo{"ART:ARTICULO"};
    Campo art_descripcion{"ART:DESCRIPCION"};
    Campo art_presentacion{"ART:PRESENTACION"};
  };
  std::optional<CamposLinea> linea_;
};

}  // namespace dara::movements
