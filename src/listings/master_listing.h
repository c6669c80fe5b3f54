#pragma once
// What the master-data listings share: the page heading and footing of their reports, the little
// steps their windows and reports repeat, and the listings of shelves and units (ETN, UNI, UNC,
// UEP), whose windows and reports differ only in the data of a table.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/layout.h"
#include "report_frame/launch_window.h"
#include "report_frame/report.h"
#include "runtime/variable.h"
#include "window/request.h"
#include "window/window.h"

namespace dara::listings {

// A text literal of the view language: quoted, every quote inside doubled.
std::string view_literal(std::string_view text);

// A field of this thread's buffer ("UNI:UND") or a variable, as a layout control reads it.
std::function<Value()> field_value(std::string_view qualified);
std::function<Value()> variable_value(Var& variable);
// The field's text with trailing blanks removed.
std::string clipped(std::string_view qualified);

// Binds each name for filter expressions to the variable of that name.
void bind_variables(std::initializer_list<std::string_view> names);

// A related row fetched for a report: the buffer is cleared, the key fields primed and the row
// fetched; when there is none the buffer is cleared again, so that its texts print blank. A fetch
// the database failed throws classes::ReportFailure, which ends the report as failed.
void fetch_or_clear(std::string_view table, std::string_view key,
                    std::initializer_list<std::pair<std::string_view, Value>> prime);

// A failed check of a launch window: its message box, the focus on `control`, no report.
window::Level refuse(window::Window& window, std::string_view text, std::string_view caption, int control);

// The bodies of the exported procedures: the window runs until closed and leaves its response;
// the report runs once.
template <typename LaunchWindow>
void run_window() {
  LaunchWindow w;
  window::global_response() = w.run();
}
template <typename Report>
void run_report() {
  Report r;
  r.execute();
}

// A place inside a band, in thousandths of an inch.
struct Place {
  int x = 0, y = 0;
};
struct Heading {
  std::string text;
  Place at;
};
struct Column {
  std::string field;  // "UNI:UND"
  std::string picture;
  Place at;
};

// The page heading of a master listing, item by item. Unless a listing says otherwise, its items
// stand where the warehouse units listing has them.
struct PageHeading {
  std::string table;  // the record that opens the page names its company and warehouse
  std::string title;
  std::string ref;
  std::vector<Heading> headings;  // column titles
  Place band{125, 125};           // where the band stands on the page
  int height = 1104;
  std::string empresa_picture = "@s40";
  Place empresa{31, 21}, page_number{6375, 21};
  report::Rect logo{5115, 198, 833, 708};
  std::string logo_file;  // the layout's own picture, replaced by the configured logo
  Place sistema{31, 198}, title_at{2896, 188};
  Place fecha_label{6229, 198}, fecha{6760, 198};
  Place ref_at{31, 385}, usuario{1896, 375};
  Place compania_label{3052, 375}, compania{3740, 375};
  std::string bodega_label = "Bodega :";
  Place bodega_label_at{4042, 375}, bodega{4583, 385};
  Place hora_label{6313, 365}, hora{6760, 365};
};

// The page footing: the running count of the details printed since the report began.
struct PageFooting {
  Place band;
  int height = 250;
  Place label{2906, 31}, count{4594, 31};
  int count_width = 583;  // the count's field, in thousandths of an inch
  std::string counted_band;
};

report::Band page_heading(const PageHeading& heading, std::vector<report::Control> extra = {});
report::Band page_footing(const PageFooting& footing);
report::Band detail_band(std::string name, int height, const std::vector<Column>& columns);
// The width of a field of `chars` characters of the layout's font.
int width_of(size_t chars);
// A caption of a report band, wide enough for its text; `utf8` is written as this file is, the
// page holds Windows-1252.
report::Control caption(std::string_view utf8, Place at);
report::Control shown(std::function<Value()> value, std::string picture, Place at);
// A count of the prints of `counted_band` (every detail when empty), shown whole even when it has
// more digits than its field is wide: cut to the field it would show a smaller number.
report::Control count_of(std::string counted_band, Place at, int width);

// The listings of one table of codes: shelves and the three kinds of units. Their windows offer a
// classification (by code or by name) and a range of codes; their reports print one line per row.
// The label names the table, its key (label:labelLLAVE), the procedures WinRpt and Rpt and the
// export title.
struct CodeListing {
  std::string label;  // "UNI"
  std::string code;   // "UNI:UND": primed with a typed bound, copied back from a picked row

  // The launch window.
  std::string title;
  std::string range_label = "Unidades :";
  std::function<void()> selection;  // the selection list of the lookups
  std::string order_by_code, order_by_name;
  void (*report)() = nullptr;

  // The report.
  std::string geometry;
  std::vector<std::string> relations;  // tables opened with their relations
  std::vector<std::string> files;      // tables opened alone
  bool captures_export = true;
  std::vector<std::string> first_names = {"loc:filter", "glo:desde", "glo:hasta"};  // bound before the output dialog
  std::vector<std::string> header_lines;  // of the delimited file
  std::vector<std::string> line_fields;   // of the delimited file, each followed by "|"
  std::function<void()> look_up;          // related rows fetched before the detail prints
  std::function<report::Layout()> layout;
};

void run_code_listing_window(const CodeListing& listing);
void run_code_listing_report(const CodeListing& listing);

}  // namespace dara::listings
