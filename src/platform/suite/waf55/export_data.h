#pragma once
// The data a report hands to the export dialog: QDAT, one row per printed detail with up to 140
// text columns (kept sparse: only the columns a report fills take memory), QHL the column
// headings, Q the nine option rows, and the export title.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dara::waf55 {

inline constexpr int kExportColumns = 140;

class ExportRow {
 public:
  // Column n (1..140), cut to 255 characters as a CSTRING(256) holds them.
  void set(int column, std::string text);
  const std::string& get(int column) const;
  const std::vector<std::pair<uint8_t, std::string>>& cells() const { return cells_; }

 private:
  std::vector<std::pair<uint8_t, std::string>> cells_;  // by column, ascending
};

struct ExportColumn {
  int16_t id = 0;
  std::string nombre;   // STRING(100)
  int16_t longitud = 0;
  std::string pict;     // STRING(50)
};

struct ExportData {
  std::vector<ExportRow> qdat;
  std::vector<ExportColumn> qhl;
  std::vector<std::string> q;  // Q:FIELDPAR, CSTRING(200) each
  std::string title;           // STRING(100)

  // The nine option rows, in their fixed order.
  void set_options(std::string column_list, std::string column_count, std::string export_title);
};

}  // namespace dara::waf55
