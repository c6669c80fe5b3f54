#pragma once
// The listings of one table of codes: shelves and the three kinds of units (ETN, UNI, UNC, UEP).
// Their windows offer a classification (by code or by name) and a range of codes; their reports
// print one line per row. They differ only in the data of a CodeListing: the label names the
// table, its key (label:labelLLAVE), the procedures WinRpt and Rpt and the export title.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/layout.h"

namespace dara::listings {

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
  // The related row fetched before each detail prints, by the fields of the listing's row that
  // share its key's names ("UNI", "UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UND"}); none found prints
  // blank. A reference table's rows are kept by their keys for the run (report_frame::KeptRows).
  struct Related {
    std::string table;
    std::string key;
    std::vector<std::string> fields;
  };
  std::optional<Related> related;
  std::function<report::Layout()> layout;
};

void run_code_listing_window(const CodeListing& listing);
void run_code_listing_report(const CodeListing& listing);
// Registers the listing's report layout for the checks over every layout; `listing` is called
// only when the layouts are asked for.
bool register_code_listing_report(const CodeListing& (*listing)());

}  // namespace dara::listings
