#pragma once
// The page heading and footing every master-data listing prints.
#include <string>
#include <vector>

#include "platform/report/layout.h"
#include "report_frame/bands.h"

namespace dara::listings {

using report_frame::Place;

struct Heading {
  std::string text;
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

}  // namespace dara::listings
