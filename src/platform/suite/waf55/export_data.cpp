#include "suite/waf55/export_data.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/text.h"

namespace dara::waf55 {

void ExportRow::set(int column, std::string text) {
  if (column < 1 || column > kExportColumns) throw std::out_of_range("export column " + std::to_string(column));
  text = rt::fit_cstring(text, 256);
  auto col = static_cast<uint8_t>(column);
  auto it = std::lower_bound(cells_.begin(), cells_.end(), col, [](const auto& c, uint8_t k) { return c.first < k; });
  if (it != cells_.end() && it->first == col) it->second = std::move(text);
  else cells_.insert(it, {col, std::move(text)});
}

const std::string& ExportRow::get(int column) const {
  static const std::string empty;
  if (column < 1 || column > kExportColumns) return empty;
  auto col = static_cast<uint8_t>(column);
  auto it = std::lower_bound(cells_.begin(), cells_.end(), col, [](const auto& c, uint8_t k) { return c.first < k; });
  return it != cells_.end() && it->first == col ? it->second : empty;
}

void ExportData::set_options(std::string column_list, std::string column_count, std::string export_title) {
  q.clear();
  q.push_back(rt::fit_cstring(column_list, 200));
  q.push_back(";");
  q.push_back("Spanish");
  q.push_back("");
  q.push_back("1");
  q.push_back("");
  q.push_back(rt::fit_cstring(column_count, 200));
  q.push_back("HTML|EXCEL|WORD|ASCII|XML|");
  title = rt::fit_fixed(export_title, 100);
  q.push_back("REPORT");
}

}  // namespace dara::waf55
