#pragma once
// The bands the reports share: the page heading (company, page number, logo, system line, title,
// date and time, reference, user, company and warehouse), the page footing of the record count,
// the header of the classification's break group, and the company heading read from EPR.
//
// Each report keeps the order and the places its layout gives its pieces: a heading is the list
// of its pieces in the order they print, each at its own place or at the one most analysis
// reports give it, with the report's own captions and fields among them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/runtime/value.h"
#include "report_frame/bands.h"

namespace dara::report_frame {

// What a piece of the page heading shows.
enum class Piece {
  company,          // the heading's company (GLO:EMPRESA unless the heading gives its own)
  page_number,      // "Pagina" and the page
  logo,             // the heading's picture, replaced by the configured logo
  system,           // "Sistema - Norvadex"
  title,            // the heading's title, bold and underlined
  date_label,       // "Fecha :"
  date,             // GLO:FECHA
  time_label,       // "Hora :"
  time,             // GLO:HORA
  ref,              // the heading's reference
  user,             // GLO:USUARIO
  company_label,    // "Compañia :"
  company_code,     // the heading's company code
  warehouse_label,  // the heading's warehouse caption, "Bodega :"
  warehouse_code,   // the heading's warehouse code
  warehouse_name,   // BDG:DESCRIPCION
  own,              // a control of the report's own
};

// One piece of a heading, at its place (or at the analysis reports' place for it), or a control
// of the report's own.
struct HeadingItem {
  // Not explicit: a heading's list reads as its pieces and controls.
  HeadingItem(Piece shows) : piece(shows) {}
  HeadingItem(Piece shows, Place place) : piece(shows), at(place) {}
  HeadingItem(report::Control control) : piece(Piece::own), own(std::move(control)) {}

  Piece piece;
  std::optional<Place> at;
  report::Control own;
};

struct PageHeading {
  std::string title;
  std::string ref;
  std::vector<HeadingItem> items;  // in the order they print
  Place band;                      // where the band stands on the page
  int height = 0;
  std::function<Value()> company;  // empty: GLO:EMPRESA
  std::string company_picture = "@s100";
  bool italic_title = false;
  std::string logo_file;  // the layout's own picture
  int logo_width = 800, logo_height = 500;
  std::function<Value()> company_code, warehouse_code;
  std::string warehouse_label = "Bodega :";
};

report::Band page_heading(const PageHeading& heading);

// The pieces most analysis reports open their heading with, in their order and at their usual
// places: company, page number, logo, system line, title, date, time, reference and user.
std::vector<HeadingItem> usual_pieces();

// A column's title in a page heading: bold and underlined; `utf8` as written in this file.
report::Control column_title(std::string_view utf8, Place at);

// The page footing: the running count of the details printed since the report began.
struct PageFooting {
  Place band;
  int height = 250;
  Place label{2906, 31}, count{4594, 31};
  int count_width = 583;  // the count's field, in thousandths of an inch
  std::string count_picture = "@s10";
  std::string counted_band;
  bool plain_label = false;  // the label as the text around it, not bold and underlined
};

report::Band page_footing(const PageFooting& footing);

// The header of a break group: by default the field, value and description of the
// classification's break (GLO:CAMRPMTO, GLO:RPMTO, GLO:DESCPMTO), each as wide as 255 characters.
std::vector<Column> break_columns();
report::Band break_header(std::string group = "GLO:RPMTO", const std::vector<Column>& columns = break_columns(),
                          const Names* names = nullptr);

// A break group's footer under the name the layouts give it, "RPT:FOOTER".
report::Band footer_band(std::string group, int height, std::vector<report::Control> controls = {});

// LOC:EMPRESA, the company heading: the EPR row of GLO:CIAUSR fetched (or cleared), then its name,
// two blanks, tax id, " - " and check digit.
std::string company_heading();

}  // namespace dara::report_frame
