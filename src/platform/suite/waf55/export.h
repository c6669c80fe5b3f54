#pragma once
// The export of a report's data: the five file formats the export dialog offers and the table
// they all write, worked out once from the column list, the data rows and the option rows.
//
// Every writer reads the rows in place, one at a time, and writes to a temporary file beside the
// target that replaces it only once complete, so a failed export leaves no half-written file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/suite/waf55/export_data.h"

namespace dara::waf55 {

enum class ExportFormat { Html, Excel, Word, Ascii, Xml };

// "HTML", "EXCEL", "WORD", "ASCII", "XML" (any letter case); nothing for another name.
std::optional<ExportFormat> export_format_named(std::string_view name);
std::string_view export_format_name(ExportFormat format);
// ".html", ".xlsx", ".rtf", ".txt", ".xml".
std::string_view export_extension(ExportFormat format);
// The formats of option row 8 ("HTML|EXCEL|...|"), in its order; unknown names are left out.
std::vector<ExportFormat> offered_formats(const std::vector<std::string>& options);

struct ExportTableColumn {
  int number = 0;       // the QDAT column it reads (1..140)
  std::string heading;  // Windows-1252
  int width = 12;       // in characters, for the formats that size their columns
};

// What the writers write, apart from the rows.
struct ExportTable {
  std::vector<ExportTableColumn> columns;
  std::string title;           // Windows-1252, trailing blanks removed
  bool headings = true;        // the first row holds the headings (option row 5 "1")
  std::string separator = ";"; // between ASCII columns (option row 2)
  std::string language;        // "es" for option row 3 "Spanish", "en" for "English", else empty
  std::string root = "REPORT"; // the XML document's element (option row 9, when a valid name)
};

// The columns are those of option row 1 ("1,2,3,"), else the ids of the column list, else 1 to
// the highest column any row holds (at least column 1, so that blank rows still show). Headings
// come from the column list by id, else "C" and the number.
ExportTable export_table(const std::vector<ExportColumn>& qhl, const ExportRows& qdat,
                         const std::vector<std::string>& options, std::string_view title);
ExportTable export_table(const std::vector<ExportColumn>& qhl, const std::vector<ExportRow>& qdat,
                         const std::vector<std::string>& options, std::string_view title);

// The largest number of data rows one spreadsheet sheet takes; further rows go on to new sheets.
inline constexpr uint32_t kSheetRows = 1048576;

// Writes `rows` as `table` says to `path` (a file-system path). False, with the reason in
// `error`, when the file could not be written; the target is then left as it was.
bool write_export(ExportFormat format, const ExportTable& table, const ExportRows& rows,
                  const std::string& path, std::string* error = nullptr);
// The spreadsheet writer with its sheet size, which tests make small.
bool write_xlsx(const ExportTable& table, const ExportRows& rows, const std::string& path,
                std::string* error, uint32_t sheet_rows = kSheetRows);

}  // namespace dara::waf55
