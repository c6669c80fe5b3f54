#pragma once
// The output protocol every report follows after the output dialog: the delimited text file
// (base ".syt"), page images (base NNN ".wmf") with their index (base ".wsy"), the same sent by
// e-mail, or the printer. Files of an earlier run with the same base are replaced.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii/ascii_file.h"
#include "platform/report/page_files.h"

namespace dara::report_frame {

class SalidaReporte {
 public:
  explicit SalidaReporte(std::string geometry) : geometry_(std::move(geometry)) {}

  // The base name of the output files: WAF:TMPFILE without trailing blanks.
  static std::string base();
  // WAF:DESTINO compared without regard to case ("Archivo", "MetaFile", "Email").
  static bool destination_is(std::string_view name);

  // The delimited text file: emptied and opened when the output is "Archivo".
  void prepare_text_file();
  bool text_file_open() const { return text_.is_open(); }
  // One line of the delimited text file (the caller builds it; written as given).
  void write_line(std::string_view line);
  int lines_written() const { return lines_; }
  void close_text_file();
  // Closes and removes the delimited text file this run prepared (its rows are not all there).
  void discard_text_file();

  // ProcesaPaginas: stamps every page, then for "MetaFile" and "Email" copies the non-empty page
  // files to base NNN ".wmf", writes the index and, for "Email", sends it. A page whose copy failed
  // gets no number and no index line (the next page takes its number), and nothing is sent when
  // any output error happened. Empties `pages` once the index is written.
  void ProcesaPaginas(report::PageFiles& pages);

  // File errors of the run; a run with errors does not claim success.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void note(int code, const ascii::AsciiFile& file, std::string_view what);
  static void make_folder(const std::string& name);
  void empty_and_open(ascii::AsciiFile& file, const std::string& name);

  std::string geometry_;
  ascii::AsciiFile text_;
  std::string text_name_;  // the delimited file this run prepared
  int lines_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace dara::report_frame
