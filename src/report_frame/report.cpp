#include "report_frame/report.h"

#include <filesystem>

#include "frame/module.h"
#include "frame/parameters.h"
#include "platform/classes/printer.h"
#include "platform/data/file.h"
#include "platform/data/relation.h"
#include "platform/report/layout_check.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "platform/window/window.h"
#include "report_frame/fields.h"

namespace dara::report_frame {

using namespace window;
using namespace waf55;
using namespace zb55;

namespace {
thread_local GestorReporte* t_running = nullptr;  // the report whose progress window is open here
}  // namespace


Level ProcesoReporte::take_record() {
  Level level = classes::Process::take_record();
  report_.ProcesaInforme();
  return level;
}

void VistaPrevia::open() {
  classes::PrintPreview::open();
  // After the preview's own controls: the export button.
  buttons().push_back({kBotonExportacion, "Exportacion"});
}

bool VistaPrevia::take_event(const ScriptLine& line) {
  if (classes::PrintPreview::take_event(line)) return true;
  if (line.verb != Verb::PreviewExport) return false;
  // The export button: the options are rebuilt at every press and every row so far goes along.
  report_.OpcionesExportacion();
  std::string work = rt::clip(rt::fit_fixed(rt::replace_all(procedure(), ":", "_"), 255));
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  std::string directory = ec ? std::string(".") : rt::clip(rt::utf8_to_cp1252(current.string()));
  std::string target = directory + "/" + work;
  const ExportData& data = report_.export_data();
  std::string failure;
  try {
    // An export that was not written fails the run as an output file that was not does.
    if (!WINEXPEXCEL(data.qhl, data.qdat, data.q, 0, data.title, 0, 1, target, line.format, &failure) &&
        !failure.empty())
      add_failure(failure);
  } catch (const InputError& e) {
    throw ScriptError(line, e.what());
  }
  return true;
}

GestorReporte::GestorReporte(ReportFrame frame)
    : classes::ReportManager(frame::kModulePrefix + frame.name),
      frame_(std::move(frame)),
      core_(frame_.name, {0, 0, 300, 120}),
      salida_(frame_.geometry) {}

GestorReporte::~GestorReporte() {
  if (t_running == this) t_running = nullptr;
}

report::Layout GestorReporte::fresh_layout() {
  report::Layout layout = build_layout();
  report::fit_text_boxes(layout);
  return layout;
}

void GestorReporte::bind(const std::vector<BoundName>& names) {
  for (const BoundName& n : names) {
    if (n.value) names_.bind(n.name, n.value);
    else names_.bind_variable(n.name);
  }
}

bool cancel_pressed() {
  if (!t_running || !t_running->progress()) return false;
  if (!t_running->progress()->record_done()) return false;
  t_running->set_response(RespuestaCancelada);
  return true;
}

void statement_refused(const std::string& reason) {
  if (t_running && t_running->refusal_.empty()) t_running->refusal_ = reason.empty() ? "refused" : reason;
}

bool GestorReporte::refused() const { return stop_prompts_shown() != stops_before_ || !refusal_.empty(); }

Level GestorReporte::init() {
  stops_before_ = stop_prompts_shown();
  refusal_.clear();
  core_.begin();
  bind(frame_.names_first);
  WAF_PROCESO = core_.procedure();
  GLO_FECHA = rt::today();
  GLO_HORA = rt::clock_now();

  O_GETDEV();
  if (global_request() == 2 || blank(WAF_PROCESO)) return NivelFatal;
  // "Disco" is compared as it stands: another spelling does not print to disk.
  if (WAF_DESTINO.text() == rt::fit_fixed("Disco", WAF_DESTINO.capacity())) {
    WAF_SAVPRINTER = classes::printer().device;
    classes::set_printer_device(WAF_GENPRINT.text());
    classes::set_print_to_file(rt::clip(WAF_TMPFILE.text()));
  }
  classes::set_printer_copies(static_cast<int>(WAF_NCOPIAS.integer()));
  global_request() = 0;
  global_response() = 0;
  bind(frame_.names);

  if (!core_.verify()) return NivelFatal;
  core_.open_files(frame_.relations, frame_.files);

  open_progress(progress_resource(frame_.progress_title));
  Window& progress = *progress_window();
  core_.secure(progress, {"?Progress:Cancel"});
  archivo_ = SalidaReporte::destination_is("ARCHIVO");
  if (archivo_) salida_.prepare_text_file();
  core_.fetch_position();
  keep_position(core_.position());  // shown there; a person's move is saved by kill
  progress.set_timer(10);
  t_running = this;

  data::View* view = nullptr;
  switch (frame_.view) {
    case ViewKind::Filtrada:
      view = data_view();
      break;
    case ViewKind::Logo:
      frame_view_ = std::make_unique<data::View>("VSV");
      view = frame_view_.get();
      break;
    case ViewKind::Bodega:
      frame_view_ = std::make_unique<data::View>("BDG");
      if (frame_view_->set_order("BDG:BDGLLAVE") != NivelBenigno) throw std::logic_error(frame_view_->error_text());
      // The user's warehouse of the user's company: a warehouse code may exist in two companies.
      frame_view_->add_range("BDG:COMPANIA", [] { return GLO_CIAUSR.get(); });
      frame_view_->add_range("BDG:BODEGA", [] { return GLO_BODEGA.get(); });
      view = frame_view_.get();
      break;
  }
  if (!view) throw std::logic_error(core_.procedure() + " has no view");
  process_.init(*view);
  init_manager(process_, fresh_layout(), &preview_);
  progress.set_text(progress.find("?Progress:UserString"), "");
  preview_.set_procedure(core_.procedure());
  preview_.init(&frame::GestorIni(), &frame::translator());
  preview_.allow_user_zoom(true);
  preview_.set_maximize(true);
  if (frame_.view == ViewKind::Logo) {
    std::string filter = frame_.logo_filter.empty() ? "UPPER(VSV:IDVARIABLE) = " + rt::upper(gunt::FNSQLFMT("Rpt:Logo"))
                                                    : frame_.logo_filter;
    if (!frame_.logo_order.empty() && view->set_order(frame_.logo_order) != NivelBenigno)
      throw std::logic_error(view->error_text());
    if (view->set_filter(filter) != NivelBenigno) throw std::logic_error(view->error_text());
  }
  return NivelBenigno;
}

data::Read GestorReporte::next() {
  if (frame_.view == ViewKind::Filtrada && process_.records_read() == 0 && !process_.is_open()) {
    data::View& view = process_.view();
    view.close();
    // An order the view does not know leaves its order as it was; only a rejected filter is told.
    static_cast<void>(view.set_order(rt::clip(GLO_ORDEN.text())));
    // A filter that does not parse ends the report without reading: reading the view without it
    // would give every row, and GLO:FILTRADO may hold a text another window left.
    if (view.set_filter(rt::clip(GLO_FILTRADO.text())) != NivelBenigno) {
      std::string detail = view.error_text();
      frame::GestorErrores().throw_message(43, detail);
      failure_told_ = true;
      throw classes::ReportFailure(classes::ErrorManager::message_text(43) + ": " + detail);
    }
  }
  return classes::ReportManager::next();
}

Level GestorReporte::open_report() {
  report::Layout& l = layout();
  std::string logo = rt::fit_cstring(rt::clip(WAF_LOGO.text()), 256);
  std::error_code ec;
  if (!logo.empty() && std::filesystem::exists(rt::cp1252_to_utf8(logo), ec))
    for (auto& band : l.bands)
      for (auto& c : band.controls)
        if (c.kind == report::ControlKind::image) c.image_path = rt::cp1252_to_utf8(logo);
  if (frame::GLO_SALTO.integer() == 1 && !frame_.break_group.empty()) l.group_footer(frame_.break_group).page_break_after = true;
  auto& translator = frame::translator();
  for (auto& band : l.bands)
    for (auto& c : band.controls)
      if (c.kind == report::ControlKind::text) c.text = translator.translate(c.text);
  if (WAF_SLCFONT.integer() == 1) {
    report::Font f;
    f.typeface = rt::clip(WAF_TYPEFACE.text());
    f.points = static_cast<int>(WAF_FONTSIZE.integer());
    f.color = report::Color::from_colorref(static_cast<uint32_t>(WAF_FONTCOLOR.integer()));
    f.weight = WAF_FONTSTYLE.integer() >= 700 ? report::Font::bold : report::Font::regular;
    f.charset = 1;
    for (auto& band : l.bands)
      for (auto& c : band.controls) c.font = f;
  }
  if (WAF_LANDSCAPE.integer() == 1) l.landscape = true;
  return classes::ReportManager::open_report();
}

void GestorReporte::ask_preview() {
  end_report();
  report::PageFiles pages = engine().page_files();  // MYPREVIEWFILENAME
  // A run that showed a stop prompt has failed, whatever the answer: its pages are neither
  // stamped, indexed nor mailed, and the preview of what was read says it is incomplete.
  const bool failed_run = refused();
  if (!failed_run) salida_.ProcesaPaginas(pages);
  preview_.set_incomplete(failed_run);
  if (preview() && response() == RespuestaCompletada) {
    // Skip-preview is always 0: the preview shows, and prints when the user asks.
    preview()->pages() = engine().page_files();
    show_preview();
    preview()->pages().clear();
  } else {
    // Cancelled: the platform's own handling shows the pages printed so far.
    classes::ReportManager::ask_preview();
  }
  if (archivo_) salida_.close_text_file();
}

Level GestorReporte::kill() {
  if (t_running == this) t_running = nullptr;
  bool progress_open = progress_window() && progress_window()->is_open();
  static_cast<void>(classes::ReportManager::kill());  // closing the progress window cannot fail
  core_.close_files();
  if (archivo_) salida_.close_text_file();
  core_.end(progress_open);
  names_.release();
  return NivelBenigno;
}

uint8_t GestorReporte::run(int number, uint8_t request) {
  return classes::ReportManager::run(number, core_.request_for(request));
}

void GestorReporte::execute() {
  global_response() = run();
  // A read that failed, files that could not be written, a print that did not happen: told, and
  // the run fails. The delimited file of a failed read holds only the rows read before: it goes.
  std::vector<std::string> problems;
  if (failed()) {
    problems.push_back(failure());
    salida_.discard_text_file();
  }
  // After a stop prompt the delimited file holds what was read around the refusal: it goes, as
  // the file of a failed read does. The prompts told the user; the host fails the run.
  if (refused()) salida_.discard_text_file();
  // Refused behind plain boxes, no stop prompt tells the host: the report says the run failed.
  if (!refusal_.empty() && stop_prompts_shown() == stops_before_)
    frame::report_failure(core_.procedure() + ": " + rt::cp1252_to_utf8(refusal_));
  problems.insert(problems.end(), salida_.errors().begin(), salida_.errors().end());
  problems.insert(problems.end(), failures().begin(), failures().end());
  if (!problems.empty()) {
    // A failure its own message box already told is not told again.
    std::string text;
    for (size_t i = failed() && failure_told_ ? 1 : 0; i < problems.size(); ++i)
      text += (text.empty() ? "" : "|") + problems[i];
    if (!text.empty()) message(text, core_.procedure(), Icon::Exclamation);
    frame::report_failure(core_.procedure() + ": " + rt::cp1252_to_utf8(problems.front()));
  }
}

void GestorReporte::write_header(std::string_view header) {
  if (!archivo_ || header_written_ || salida_.lines_written() > 0) return;
  salida_.write_line(header);
  header_written_ = true;
}

void GestorReporte::print(std::string_view band) { engine().print(band); }

void GestorReporte::progress_text(std::string_view text) {
  if (!progress()) return;
  progress()->set_text(text);
}

void GestorReporte::OpcionesExportacion() {
  export_.qhl.clear();
  export_.set_options("", "", frame_.export_title);
}

void GestorReporte::CapturaExportacion() {
  if (frame_.captures_export) export_.qdat.emplace_back();
}

}  // namespace dara::report_frame
