// RptMVMdia, "Movimiento Diario de Inventarios": the movement lines of the user's company and
// warehouse for a range of days, each joined with its article, grouped by the break of the
// classification chosen and, on request, merged into one line per warehouse, article and break
// value with its amounts summed. Subtotals per group, a running count and totals at the foot of
// every page. The daily result file is emptied before the run and opened with its program after
// it when something filled it meanwhile.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/abre_documento.h"
#include "frame/parameters.h"
#include "movements/movement_report.h"
#include "movements/procedures.h"
#include "platform/ascii/ascii_file.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/row_spool.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::movements {

using namespace frame;
using report_frame::caption;
using report_frame::column_title;
using report_frame::Piece;
using report_frame::field_value;
using report_frame::line_at;
using report_frame::shown;
using report_frame::variable_value;
using report_frame::width_of;

namespace {

constexpr const char* kRompimiento = "GLO:RPMTO";
constexpr const char* kDetalle = "RPT:DETAIL";
// The numbers: right-aligned, thousands grouped, a negative with its leading minus.
constexpr const char* kCosto = "@n-_18.2";
constexpr const char* kCantidad = "@n-_10.2";
constexpr const char* kGranTotal = "@n-_21.2";
constexpr size_t kDocumento = 16;  // what the line's document field holds

// Where each column stands; the numbers by their right edge.
constexpr int kArticulo = 0, kDescripcion = 720, kFecha = 3280, kTrans = 3860, kDocto = 4200, kCostoR = 6010,
              kCantidadR = 6670, kTotalR = 8000;

// A number right-aligned at `right`, as wide as `chars` characters of its picture.
report::Control numero(std::function<Value()> value, const char* picture, size_t chars, int right, int y) {
  int w = width_of(chars);
  return report::field(std::move(value), picture, line_at({right - w, y}, w)).aligned(report::Align::right);
}

// A line's texts beside its movement record: the article's and the line's break.
struct Linea {
  std::string dsc_art;       // QMVM:DSC_ART, 60 characters
  std::string presentacion;  // QMVM:PRESENTACION, 30 characters, kept and not printed
  std::string rpmto, camrpmto, descpmto;
};


// A general variable of the "Transacciones" use.
struct VariableUso {
  std::string uso, identificador, idvariable, dato, complemento;
};

class RptMVMdiaReport : public InformeMovimientos {
 public:
  RptMVMdiaReport()
      : InformeMovimientos({.name = "RptMVMdia",
                            .view = report_frame::ViewKind::Logo,
                            .progress_title = "Generando Reporte...",
                            .geometry = "#REPORT,AT(250,1531,8000,8344),PAPER(PAPER:LETTER)#DETAIL,AT(,,,198)",
                            .export_title = "Report the VSV",
                            .relations = {"ART", "VGSD", "VSV"},
                            .files = {"ASBG", "GRA", "BDG", "MVI", "MVM", "EPR", "DTR", "DTS", "DTX", "PRO"},
                            .break_group = kRompimiento,
                            .names = {{"loc:filter", [this] { return Value(statement_); }},
                                      {"glo:ano_incial"},
                                      {"glo:ano_final"},
                                      {"glo:mes_inicial"},
                                      {"glo:mes_final"},
                                      {"glo:desde"},
                                      {"glo:hasta"},
                                      {"loc:articulo", [this] { return Value(articulo_); }},
                                      {"LOC:DOCTO", [this] { return Value(docto_); }}}}) {}

  Level init() override {
    Level level = InformeMovimientos::init();
    if (level != window::NivelBenigno) return level;
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", zb55::GLO_CIAUSR.get()}, {"BDG:BODEGA", zb55::GLO_BODEGA.get()}});
    habilita_doc_ =
        Value(gunt::LEERVSV("Vlem4:RptMVMDiaHA", 0, "Habilitar impresion de Documentos ", "Numerica", "0")).to_int();
    formato_fecha_ =
        rt::cut(rt::clip(gunt::LEERVSV("SYS:FormatFecha", 0, "Fecha MSSQL @D12, ORACLE @D10", "Alfanumerica", "@D12")), 10);
    return level;
  }

 private:
  // The MVM fields a printed line reads, found when the statement is sent.
  struct Campos {
    report_frame::BufferField docto{"MVM:DOCTO"};
    report_frame::BufferField articulo{"MVM:ARTICULO"};
    report_frame::BufferField costo_total{"MVM:COSTO_TOTAL"};
    report_frame::BufferField costo{"MVM:COSTO"};
    report_frame::BufferField cantidad{"MVM:Q_MVMES"};
  };
  std::optional<Campos> campos_;
  std::string docto_;            // LOC:DOCTO
  std::string descart_;          // LOC:DESCART
  double costo_total_ = 0;       // LOC:COSTO_TOTAL
  double costo_mvm_ = 0;         // LOC:COSTO_MVM
  double cant_mvm_ = 0;          // LOC:CANT_MVM
  double total_ = 0;             // LOC:TOTAL
  int64_t habilita_doc_ = 0;     // LOC:HABILITA_DOC
  std::string formato_fecha_;    // LOC:FORMATOFECHA
  std::string statement_;        // the statement over MVM and ART
  // QMVM, the merged lines only: a row is the movement record (its document text in its document
  // field, its amounts summed) and the texts of its first line, found by warehouse, article and
  // break. Kept in a file: a run merges every line of its period.
  std::optional<data::RowSpool> qmvm_;
  std::vector<size_t> sumas_;  // the summed fields' places in the record, ascending
  std::vector<VariableUso> qvgsd_;                     // QVGSD
  ascii::AsciiFile rru_;                               // the daily result file

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {250, 1531, 8000, 8344};
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    l.add(report_frame::page_heading({.title = "Movimiento Diario de Inventarios ",
                                      .ref = "Ref - Dara4:RptMVMdia",
                                      .items = {Piece::company,
                                                Piece::system,
                                                {Piece::page_number, {6900, 0}},
                                                Piece::title,
                                                {Piece::logo, {5600, 180}},
                                                {Piece::date_label, {6500, 180}},
                                                {Piece::date, {7050, 180}},
                                                {Piece::time_label, {6500, 360}},
                                                {Piece::time, {7050, 360}},
                                                {Piece::warehouse_label, {0, 560}},
                                                {Piece::warehouse_code, {650, 560}},
                                                Piece::warehouse_name,
                                                caption("Del :", {4300, 560}),
                                                shown(variable_value(GLO_ANO_INCIAL), "@s4", {4700, 560}),
                                                shown(variable_value(GLO_MES_INICIAL), "@s2", {5050, 560}),
                                                caption("Al :", {5500, 560}),
                                                shown(variable_value(GLO_ANO_FINAL), "@s4", {5850, 560}),
                                                shown(variable_value(GLO_MES_FINAL), "@s2", {6200, 560}),
                                                Piece::user,
                                                Piece::ref,
                                                column_title("Articulo", {kArticulo, 1100}),
                                                column_title("Fecha", {kFecha, 1100}),
                                                column_title("Trans", {kTrans, 1100}),
                                                column_title("Docto", {kDocto, 1100}),
                                                column_title("Costo", {kCostoR - 380, 1100}),
                                                column_title("Cantidad", {kCantidadR - 560, 1100}),
                                                column_title("Costo Total", {kTotalR - 760, 1100})},
                                      .band = {250, 150},
                                      .height = 1330,
                                      .company = empresa(),
                                      .italic_title = true,
                                      .warehouse_code = variable_value(zb55::GLO_BODEGA)}));
    l.add(report_frame::break_header());
    l.add(report::detail(kDetalle, 198,
                         {shown([this] { return Value(articulo_); }, "@s16", {kArticulo, 0}),
                          shown([this] { return Value(descart_); }, "@s60", {kDescripcion, 0}),
                          shown(field_value("MVM:F_TRANS"), "@d6.", {kFecha, 0}),
                          shown(field_value("MVM:TRANS"), "@s2", {kTrans, 0}),
                          shown([this] { return Value(docto_); }, "@s12", {kDocto, 0}),
                          numero(field_value("MVM:COSTO"), kCosto, 18, kCostoR, 0),
                          numero(field_value("MVM:Q_MVMES"), kCantidad, 10, kCantidadR, 0),
                          numero([this] { return Value(costo_total_); }, kCosto, 18, kTotalR, 0)}));
    auto suma = [](std::function<Value()> v, const char* picture, size_t chars, int right) {
      int w = width_of(chars);
      return report::sum(std::move(v), kDetalle, picture, line_at({right - w, 40}, w))
          .reset_on_group(kRompimiento)
          .aligned(report::Align::right);
    };
    l.add(report::group_footer(kRompimiento, 280,
                               {shown(field_value("MVM:CRONOLOGIA"), "@s8", {0, 40}),
                                caption("SubTotal ... ", {kDescripcion, 40}),
                                suma(field_value("MVM:COSTO"), kCosto, 18, kCostoR),
                                suma(field_value("MVM:Q_MVMES"), kCantidad, 10, kCantidadR),
                                suma([this] { return Value(costo_total_); }, kCosto, 18, kTotalR)}));
    l.add(report::page_footer(
              250, {caption("Total de Registros ... ", {0, 20}),
                    report::count(kDetalle, "@n7", line_at({1700, 20}, width_of(7))),
                    caption("Totales ... ", {kDescripcion + 2000, 20}),
                    // The running totals count a line before it prints: a footer that its
                    // overflow prints already includes it.
                    numero([this] { return Value(costo_mvm_); }, kCosto, 18, kCostoR - 10, 20).shown_when_printed(),
                    numero([this] { return Value(cant_mvm_); }, kCantidad, 10, kCantidadR - 10, 20).shown_when_printed(),
                    numero([this] { return Value(total_); }, kGranTotal, 21, kTotalR - 10, 20).shown_when_printed()})
              .at({260, 9906}));
    return l;
  }

  void ProcesaInforme() override {
    VaciaResultado();
    bool aborted = false;
    Procesa(aborted);
    if (!aborted) AbreResultado();
  }

  std::string nombre_resultado() const { return rt::utf8_to_cp1252(zb55::rru_file().string()); }

  // The result file emptied: closed, removed, created and opened again. It is opened to be read,
  // sharing it with whatever fills it.
  void VaciaResultado() {
    std::string name = nombre_resultado();
    rru_.close();
    rru_.remove(name);
    rru_.create(name);
    rru_.open(name, ascii::Access::ReadOnly, ascii::Share::DenyNone);
  }

  // Opened with its program when something wrote into it; emptied again otherwise.
  void AbreResultado() {
    int64_t size = rru_.is_open() ? rru_.size() : -1;
    if (size <= 0) {
      VaciaResultado();
      return;
    }
    GLO_ARCHIVORRU = rt::clip(rru_.name());
    std::string name = rt::clip(GLO_ARCHIVORRU.text());
    std::error_code ec;
    if (!std::filesystem::exists(rt::cp1252_to_utf8(name), ec)) return;
    rru_.close();
    AbreDocumento(0, name);
    rru_.open(name, ascii::Access::ReadOnly, ascii::Share::DenyNone);
  }

  void Procesa(bool& aborted) {
    if (archivo())
      write_header("ROMPIMIENTO|ARTICULO|DESCRIPCION|FECHA|TRANS|DOCTO|COSTO|CANTIDAD|COSTO TOTAL|");
    LimpiaTotales();
    CargaVariablesUso();
    std::string s = "SELECT * FROM MVM,ART ";
    std::string filtro = rt::clip(zb55::GLO_FILTRADO.text());
    if (!filtro.empty()) s += " WHERE " + filtro;
    s += " AND MVM.F_TRANS <= " + gunt::FNSQLFMT(rt::format_picture(formato_fecha_, zb55::GLO_F_FINAL.get())) +
         " AND MVM.F_TRANS >= " + gunt::FNSQLFMT(rt::format_picture(formato_fecha_, zb55::GLO_F_INICIAL.get())) +
         " ORDER BY " + rt::clip(zb55::GLO_ORDEN.text());
    statement_ = s;
    ProcesaMovimientos(aborted);
  }

  void LimpiaTotales() {
    qmvm_.reset();
    qvgsd_.clear();
    total_ = costo_mvm_ = cant_mvm_ = 0;
  }

  // The general variables of the report's transactions; a refused statement is told and the run
  // goes on.
  void CargaVariablesUso() {
    std::string s = "SELECT * FROM VGSD WHERE VGSD.USO = " + gunt::FNSQLFMT("Transacciones") + " AND " +
                    "VGSD.IDVARIABLE = " + gunt::FNSQLFMT("TRA:Valida_Rpt");
    auto up = [](std::string_view field) { return rt::upper(texto("VGSD", field)); };
    static_cast<void>(report_frame::Statement("VGSD", report_frame::refusal::kDriverTextMessage, this).rows(s, [&] {
      qvgsd_.push_back({up("USO"), up("IDENTIFICADOR"), up("IDVARIABLE"), up("DATO"), up("COMPLEMENTO")});
      return true;
    }));
  }

  void ProcesaMovimientos(bool& aborted) {
    if (!send_movements(statement_, &aborted)) return;
    bool agrupa = GLO_INDTRANS.integer() == 1;
    data::Record& r = data::buffer("MVM");
    campos_.emplace();
    const report_frame::BufferField& docto_mvm = campos_->docto;
    const report_frame::BufferField cnsmvi("MVM:CNSMVI"), descripcion("ART:DESCRIPCION"), presentacion("ART:PRESENTACION");
    while (next_movement()) {
      fetch_article_row();
      progress_text(descripcion.text());
      std::string docto = rt::cut(docto_mvm.text(), 40);
      if (habilita_doc_ != 0 && docto.empty()) docto = std::to_string(cnsmvi.held().to_int());
      DISRMPTOMVM();
      r.set(docto_mvm.index(), Value(rt::cut(docto, kDocumento)));
      Linea linea{.dsc_art = rt::cut(descripcion.text(), 60),
                  .presentacion = rt::cut(presentacion.text(), 30),
                  .rpmto = rt::clip(zb55::GLO_RPMTO.text()),
                  .camrpmto = rt::clip(zb55::GLO_CAMRPMTO.text()),
                  .descpmto = rt::clip(zb55::GLO_DESCPMTO.text())};
      if (!agrupa) {
        // Each line prints as it is read, as it would from the list: nothing is kept.
        Imprime(linea);
      } else {
        AcumulaMovimiento(r, std::move(linea));
      }
      if (cancelled()) return;
    }
    if (!qmvm_) return;
    std::vector<Value> fila;
    qmvm_->rewind();
    while (qmvm_->next(fila)) {
      const size_t n = static_cast<size_t>(r.size());
      Linea linea{.dsc_art = fila[n].text(),
                  .presentacion = fila[n + 1].text(),
                  .rpmto = fila[n + 2].text(),
                  .camrpmto = fila[n + 3].text(),
                  .descpmto = fila[n + 4].text()};
      fila.resize(n);
      r.take_held(fila);
      Imprime(linea);
    }
  }

  // Merged: the amounts of a line whose warehouse, article and break an entry has are added to
  // it; any other line opens an entry, kept in the order first seen.
  void AcumulaMovimiento(const data::Record& r, Linea linea) {
    if (!qmvm_) {
      sumas_.clear();
      for (const char* campo : {"COSTO", "Q_MVMES", "COSTO_TOTAL"}) sumas_.push_back(static_cast<size_t>(r.index_of(campo)));
      std::sort(sumas_.begin(), sumas_.end());
      qmvm_.emplace(sumas_);
    }
    std::string clave = rt::clip(r.text("BODEGA")) + '\x1f' + rt::clip(r.text("ARTICULO")) + '\x1f' + linea.rpmto;
    if (std::optional<data::RowSpool::Place> at = qmvm_->find(clave)) {
      std::vector<Value> sumados = qmvm_->counters(*at);  // in the order of sumas_
      for (size_t c = 0; c < sumas_.size(); ++c) {
        const auto campo = static_cast<int>(sumas_[c]);
        sumados[c] = data::field_value(r.table().fields[sumas_[c]], Value(sumados[c].to_number() + r.held(campo).to_number()));
      }
      qmvm_->set_counters(*at, sumados);
      return;
    }
    std::vector<Value> fila;
    fila.reserve(static_cast<size_t>(r.size()) + 5);
    for (int i = 0; i < r.size(); ++i) fila.push_back(r.held(i));
    for (std::string* texto : {&linea.dsc_art, &linea.presentacion, &linea.rpmto, &linea.camrpmto, &linea.descpmto})
      fila.emplace_back(std::move(*texto));
    qmvm_->add(clave, fila);
  }

  // One line printed from the MVM buffer and the line's texts.
  void Imprime(const Linea& l) {
    const Campos& c = *campos_;
    docto_ = c.docto.text();
    articulo_ = c.articulo.text();
    zb55::GLO_RPMTO = l.rpmto;
    zb55::GLO_CAMRPMTO = l.camrpmto;
    zb55::GLO_DESCPMTO = l.descpmto;
    descart_ = l.dsc_art;
    costo_total_ = c.costo_total.held().to_number();
    costo_mvm_ += c.costo.held().to_number();
    cant_mvm_ += c.cantidad.held().to_number();
    total_ += costo_total_;
    print(kDetalle);
    CapturaExportacion();
    if (archivo())
      write_line(report_frame::delimited_field(l.rpmto + "-" + l.descpmto) + "|" +
                 report_frame::delimited_field(articulo_) + "|" + report_frame::delimited_field(l.dsc_art) + "|" +
                 rt::format_picture("@d06", mvm("F_TRANS")) + "|" +
                 report_frame::delimited_field(texto("MVM", "TRANS")) + "|" + report_frame::delimited_field(docto_) +
                 "|" + rt::format_picture(kCosto, mvm("COSTO")) + "|" + rt::format_picture(kCantidad, mvm("Q_MVMES")) +
                 "|" + rt::format_picture(kCantidad, Value(costo_total_)) + "|");
  }
};

}  // namespace

void RptMVMdia() { report_frame::run_report<RptMVMdiaReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptMVMdiaReport>();
}  // namespace

}  // namespace dara::movements
