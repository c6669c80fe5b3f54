#include "report_frame/output.h"

#include <fmt/format.h>

#include <filesystem>

#include "frame/parameters.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::report_frame {

using frame::GLO_NOMBREARCHIVO;
using namespace waf55;

std::string SalidaReporte::base() { return rt::clip(WAF_TMPFILE.text()); }

bool SalidaReporte::destination_is(std::string_view name) {
  return rt::upper(rt::clip(WAF_DESTINO.text())) == rt::upper(name);
}

void SalidaReporte::note(int code, const ascii::AsciiFile& file, std::string_view what) {
  if (code == ascii::error::kNone) return;
  std::string detail = file.error_detail().empty() ? file.error_text() : file.error_detail();
  errors_.push_back(fmt::format("{} {}: {}", what, rt::clip(GLO_NOMBREARCHIVO.text()), detail));
}

// The file is emptied as the platform empties a file it is about to rewrite: opened and closed
// (so a file in use is noticed), removed, created, closed and opened again for writing. A missing
// file is no error at the first steps.
void SalidaReporte::empty_and_open(ascii::AsciiFile& file, const std::string& name) {
  GLO_NOMBREARCHIVO = name;
  make_folder(name);
  if (file.open(name) == ascii::error::kNone) file.close();
  file.remove(name);
  note(file.create(name), file, "no se pudo crear");
  note(file.open(name, ascii::Access::ReadWrite, ascii::Share::DenyWrite), file, "no se pudo abrir");
}

// The folder the output dialog named is made when it is missing, as the user expects of a path
// they typed.
void SalidaReporte::make_folder(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(rt::cp1252_to_utf8(name)).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
}

void SalidaReporte::prepare_text_file() {
  lines_ = 0;
  text_name_ = base() + ".syt";
  empty_and_open(text_, text_name_);
}

void SalidaReporte::discard_text_file() {
  if (text_name_.empty()) return;
  if (text_.is_open()) text_.close();
  text_.remove(text_name_);
  text_name_.clear();
}

void SalidaReporte::write_line(std::string_view line) {
  if (!text_.is_open()) return;
  note(text_.add(line), text_, "no se pudo escribir");
  ++lines_;
}

void SalidaReporte::close_text_file() {
  if (text_.is_open()) note(text_.close(), text_, "no se pudo escribir");
}

void SalidaReporte::ProcesaPaginas(report::PageFiles& pages) {
  const int total = static_cast<int>(pages.size());
  for (int n = 1; n <= total; ++n) CONTEOPAGINAS(pages[static_cast<size_t>(n) - 1], total, n);

  bool email = destination_is("EMAIL");
  if (!(destination_is("METAFILE") || email) || pages.empty()) return;

  const std::string b = base();
  int count = 0;
  ascii::AsciiFile page;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string name = rt::clip(pages[i]);
    GLO_NOMBREARCHIVO = name;
    if (pages.spooled()) {
      // The engine's pages are written once, stamped, under their final names.
      ++count;
      if (count == 1) make_folder(b + "001.wmf");
      std::string image = fmt::format("{}{:03}.wmf", b, count), why;
      if (!pages.write_image(i, rt::cp1252_to_utf8(image), &why))
        errors_.push_back(fmt::format("no se pudo copiar a {} desde {}: {}", image, name, rt::utf8_to_cp1252(why)));
      continue;
    }
    // Pages that cannot be opened or are empty get no number.
    if (page.open(name, ascii::Access::ReadOnly, ascii::Share::Exclusive) != ascii::error::kNone) {
      page.close();
      continue;
    }
    if (page.size() == 0) {
      page.close();
      continue;
    }
    page.close();
    std::string image = fmt::format("{}{:03}.wmf", b, count + 1);
    if (count == 0) make_folder(image);
    if (int code = page.copy(name, image); code != ascii::error::kNone) {
      // No number and no index line: what the copy left of the image goes too.
      note(code, page, "no se pudo copiar a " + image + " desde");
      page.remove(image);
      continue;
    }
    ++count;
  }
  if (count == 0) return;

  ascii::AsciiFile index;
  empty_and_open(index, b + ".wsy");
  note(index.add(geometry_), index, "no se pudo escribir");
  for (int j = 1; j <= count; ++j) note(index.add(fmt::format("{}{:03}.wmf", b, j)), index, "no se pudo escribir");
  note(index.close(), index, "no se pudo escribir");
  pages.clear();

  // Mail only what was written whole: after any output error nothing is sent.
  if (email && errors_.empty()) {
    std::string error;
    if (!O_ENVIARMAIL(0, WAF_COMPANIA.text(), "", "", "", b + ".wsy", WAF_PROCESO.text(), 1, "", &error))
      errors_.push_back(rt::utf8_to_cp1252(error));  // the mail service speaks UTF-8
  }
}

}  // namespace dara::report_frame
