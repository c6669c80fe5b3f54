// The export dialog (WINEXPEXCEL): a window with the offered formats and the file name, which
// writes the report's export data in the format chosen.
#include <stdexcept>
#include <string>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/export.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/message.h"
#include "platform/window/window.h"

namespace dara::waf55 {

namespace {

// The window.open trace event reports this text as the window's procedure, so changing it changes
// what the tests see.
constexpr const char* kProcedure = "WAF55:WINEXPEXCEL";

// Keeps the order of the texts, so a position in the trace is the position in the option rows; no
// texts give an empty array, not null.
nlohmann::json trace_texts(const std::vector<std::string>& texts) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& t : texts) out.push_back(trace::text(t));
  return out;
}

}  // namespace

// Returns true only when a file was written. `failure`, if given, ends up empty after a success or
// a plain cancel, and holds a text when nothing was written and something went wrong. With
// `chosen` set, the dialog runs itself through the same events a user would cause.
bool WINEXPEXCEL(const std::vector<ExportColumn>& qhl, const ExportRows& qdat,
                 const std::vector<std::string>& q, int16_t option_short, std::string_view title,
                 uint8_t option_byte1, uint8_t option_byte2, std::string_view target, std::string_view chosen,
                 std::string* failure) {
  if (failure) failure->clear();
  nlohmann::json columns = nlohmann::json::array();
  for (const auto& c : qhl) columns.push_back({{"id", c.id}, {"name", trace::text(rt::clip(c.nombre))}});
  trace::emit("call", {{"name", "WINEXPEXCEL"},
                       {"args", {columns, static_cast<int64_t>(qdat.size()), trace_texts(q), option_short,
                                 trace::text(rt::clip(title)), option_byte1, option_byte2,
                                 trace::text(rt::clip(target))}}});

  std::string caption = rt::clip(title);
  std::vector<ExportFormat> formats = offered_formats(q);
  // Has to come before the fronts of the two lists are taken, which need at least one element. No
  // window has been built yet, so only the message is seen.
  if (formats.empty()) {
    window::message("No hay formatos para exportar", caption, window::Icon::Exclamation);
    if (failure) *failure = "no se pudo exportar: no hay formatos para exportar";
    return false;
  }
  std::vector<std::string> names;
  for (auto f : formats) names.emplace_back(export_format_name(f));
  // Kept without an extension so that the name can be built again for another format: base "R"
  // gives "R.html", later "R.xml".
  std::string base = rt::clip(target);
  std::string format_name = names.front();
  ExportFormat format = formats.front();
  std::string file_name = base + std::string(export_extension(format));

  window::Window dialog(window::WindowResource{caption, kProcedure,
                                               {
                                                   window::prompt("Formato :"),
                                                   window::drop_list("?Formato", "", window::bind(format_name)),
                                                   window::prompt("Archivo :"),
                                                   window::entry("?Archivo", "@s255", window::bind(file_name)),
                                                   window::button("?Exportar", "Exportar").default_button(),
                                                   window::button("?Cancelar", "Cancelar"),
                                               }},
                        kProcedure);
  const int format_list = dialog.number("?Formato");
  const int file_entry = dialog.number("?Archivo");
  const int export_button = dialog.number("?Exportar");
  const int cancel_button = dialog.number("?Cancelar");
  dialog.set_items(format_list, names);
  dialog.open();

  bool written = false;
  // Each failed try overwrites it, so a dialog cancelled after two failures hands back the second.
  std::string last_failure;  // of the last write that failed
  while (dialog.accept()) {
    switch (dialog.event()) {
      case window::Event::OpenWindow:
        if (!chosen.empty()) {
          // The user picks the format and presses "Exportar"; on a failure the dialog closes.
          window::WindowEvent picked = dialog.choose(format_list, chosen);
          // The order matters: the pick has to be handled first, since it sets `format` and the
          // file name that the press of the export button then uses.
          dialog.post(picked.kind, picked.control, picked.key);
          dialog.post(window::Event::Accepted, export_button);
          dialog.post(window::Event::CloseWindow);
        }
        break;
      case window::Event::Accepted:
        if (dialog.accepted() == format_list) {
          auto picked = export_format_named(format_name);
          // An unknown name leaves both the format and the file name as they were.
          if (!picked) break;
          // A name the user has not changed follows the format.
          if (file_name == base + std::string(export_extension(format))) {
            file_name = base + std::string(export_extension(*picked));
            dialog.display(file_entry);
          }
          // Set only after the comparison above, which needs the former format to recognise an
          // unchanged name.
          format = *picked;
        } else if (dialog.accepted() == export_button) {
          dialog.update();
          std::string name = rt::clip(file_name);
          if (name.empty()) {
            window::message("Debe indicar el nombre del archivo", caption, window::Icon::Exclamation);
            dialog.select(file_entry);
            // Leaves the switch, not the loop: the dialog stays open for another name.
            break;
          }
          ExportTable table = export_table(qhl, qdat, q, title);
          // The name stays in Windows-1252 for the messages; the writer and the trace take UTF-8,
          // and the error text is converted back before it is shown.
          std::string path = rt::cp1252_to_utf8(name);
          std::string error;
          bool ok = false;
          try {
            ok = write_export(format, table, qdat, path, &error);
          } catch (const std::runtime_error& e) {
            // Rows that could not be read back from their temporary file: the export fails as a
            // write would, and the target is left as it was.
            error = e.what();
          }
          // Emitted for failed tries too, before the branch on `ok`, so each attempt to write
          // leaves one event.
          trace::emit("export", {{"format", std::string(export_format_name(format))},
                                 {"file", path},
                                 {"rows", static_cast<int64_t>(qdat.size())},
                                 {"columns", static_cast<int>(table.columns.size())},
                                 {"written", ok},
                                 {"error", error}});
          if (!ok) {
            last_failure = "no se pudo exportar a " + name + ": " + rt::utf8_to_cp1252(error);
            window::message("No se pudo exportar el archivo " + name + "|" + rt::utf8_to_cp1252(error), caption,
                            window::Icon::Exclamation);
            dialog.select(file_entry);
            break;
          }
          written = true;
          dialog.post(window::Event::CloseWindow);
        } else if (dialog.accepted() == cancel_button) {
          // Leaves `last_failure` alone, so a cancel after a failed try still reports that
          // failure.
          dialog.post(window::Event::CloseWindow);
        }
        break;
      default:
        break;
    }
  }
  // A file written after a failed try counts as success, and the earlier failure is not handed
  // back.
  if (failure && !written) *failure = last_failure;
  return written;
}

}  // namespace dara::waf55
