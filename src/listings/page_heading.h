#pragma once
// The page heading every master-data listing prints: the frame's heading with the pieces in the
// listings' order, each where the warehouse units listing has it unless a listing says otherwise.
#include <string>
#include <vector>

#include "platform/report/layout.h"
#include "report_frame/bands.h"
#include "report_frame/page_heading.h"

namespace dara::listings {

using report_frame::page_footing;
using report_frame::PageFooting;
using report_frame::Place;

struct Heading {
  std::string text;
  Place at;
};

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

report::Band page_heading(const PageHeading& heading, std::vector<report::Control> extra = {});

}  // namespace dara::listings
