#pragma once
// GestorReporte, ProcesoReporte and VistaPrevia: the frame every report of the library stands on.
// The manager asks for the output, checks the user's right, opens the report's files, runs the
// process over the report's view with the progress window, stamps the pages, writes the output
// files and shows the preview. A report gives its frame values, its view, its layout and its
// ProcesaInforme; everything else is here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/ini_manager.h"
#include "platform/classes/preview.h"
#include "platform/classes/process.h"
#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/view.h"
#include "platform/suite/waf55/export_data.h"
#include "report_frame/control_security.h"
#include "report_frame/output.h"
#include "report_frame/secure_procedure.h"

namespace dara::report_frame {

// The export data belong to the security library, whose export dialog reads them.
using waf55::ExportColumn;
using waf55::ExportData;
using waf55::ExportRow;

// The kind of view the process runs over.
enum class ViewKind {
  Filtrada,  // the report's own view; order GLO:ORDEN and filter GLO:FILTRADO before the first read
  Logo,      // the one row of VSV "Rpt:Logo"; ProcesaInforme runs once and reads its data itself
  Bodega,    // BDG ranged on GLO:CIAUSR and GLO:BODEGA; ProcesaInforme runs once, over the user's warehouse
};

// A name the report's filter texts read: the variable of that name, unless `value` is given.
struct BoundName {
  std::string name;  // "glo:ciausr"
  std::function<Value()> value = {};
};

// What a report sets on the frame.
struct ReportFrame {
  std::string name;                                   // "RptBDG"; the procedure is "Dara4:RptBDG"
  ViewKind view = ViewKind::Filtrada;
  std::string progress_title = "Report Progress...";
  std::string geometry;                               // GeometriaPagina, the page index's first line
  std::string export_title;                           // "Report the BDG"
  std::vector<std::string> relations;                 // tables opened with their relations
  std::vector<std::string> files;                     // tables opened through their file managers
  std::string break_group;                            // the group whose footer breaks the page when GLO:SALTO is 1
  bool captures_export = true;                        // false: the report has no CapturaExportacion
  // The names its filter texts read, bound while the report runs and unbound when it ends: the
  // first before the output dialog, the others after it.
  std::vector<BoundName> names_first;
  std::vector<BoundName> names;
  // The Logo view's filter and order, where a report writes its own (by default the id
  // "Rpt:Logo", both sides upper-cased, in no order).
  std::string logo_filter;
  std::string logo_order;
};

class GestorReporte;

// The progress window's "Cancel", looked at once a row by every loop over rows that the report
// running on this thread drives itself, as the view's loop looks at it once a record: each call
// counts a row (`progress cancel after N` presses it once N are done); true when it was pressed,
// and the report then ends as cancelled. False outside a report.
bool cancel_pressed();
// A statement the database refused while the report on this thread runs, whatever its boxes (stop
// prompts or plain ones) and their answers: the run has failed, `reason` (Windows-1252) first.
// Nothing outside a report.
void statement_refused(const std::string& reason);

// The process: each record the view delivers runs the report's ProcesaInforme.
class ProcesoReporte : public classes::Process {
 public:
  explicit ProcesoReporte(GestorReporte& report) : report_(report) {}
  Level take_record() override;

 private:
  GestorReporte& report_;
};

// The preview with its "Exportacion" button.
class VistaPrevia : public classes::PrintPreview {
 public:
  static constexpr int kBotonExportacion = -1025;
  explicit VistaPrevia(GestorReporte& report) : report_(report) {}
  void open() override;
  bool take_event(const window::ScriptLine& line) override;

 private:
  GestorReporte& report_;
};

class GestorReporte : public classes::ReportManager {
 public:
  explicit GestorReporte(ReportFrame frame);
  ~GestorReporte() override;

  Level init() override;
  Level kill() override;
  Level open_report() override;
  void ask_preview() override;
  data::Read next() override;
  uint8_t run(int number, uint8_t request) override;
  using classes::ReportManager::run;

  // Runs the report: the procedure body.
  void execute();

  const ReportFrame& frame() const { return frame_; }
  // The report's layout as it opens, its texts' boxes fitted to what they print (a value longer
  // than its place is cut there); nothing is read or printed.
  report::Layout fresh_layout();
  ExportData& export_data() { return export_; }
  SalidaReporte& salida() { return salida_; }

  // The report's main routine, once per record of the process.
  virtual void ProcesaInforme() = 0;
  virtual void OpcionesExportacion();
  virtual void CapturaExportacion();

 protected:
  // The report's data view (for Logo and Bodega the frame builds its own and ignores this).
  virtual data::View* data_view() { return nullptr; }
  virtual report::Layout build_layout() = 0;

  // Services for ProcesaInforme.
  bool archivo() const { return archivo_; }
  // The delimited file's header, once, before its first data line.
  void write_header(std::string_view header);
  void write_line(std::string_view line) { salida_.write_line(line); }
  void print(std::string_view band);
  void progress_text(std::string_view text);

 private:
  void bind(const std::vector<BoundName>& names);

  ReportFrame frame_;
  ProcedimientoSeguro core_;
  data::NameScope names_;  // what the report bound for its filters
  bool archivo_ = false;
  bool header_written_ = false;
  bool failure_told_ = false;  // the failure was shown in a message box of its own
  size_t stops_before_ = 0;    // stop prompts the process had shown when the report began
  std::string refusal_;        // why the first statement the database refused was refused
  friend void statement_refused(const std::string& reason);
  // Whether the report showed a stop prompt (a statement refused): the run has failed.
  bool refused() const;
  std::unique_ptr<data::View> frame_view_;
  ProcesoReporte process_{*this};
  VistaPrevia preview_{*this};
  SalidaReporte salida_;
  ExportData export_;
};

}  // namespace dara::report_frame
