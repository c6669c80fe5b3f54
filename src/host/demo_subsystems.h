#pragma once
// The demo data of the later subsystems, one loader (and file) each, run after the master data
// and the issues analysis' data they refer to, inside the demo's transaction; `scale` multiplies
// each for load tests.
#include <cstdint>
#include <string>

#include "platform/sql/sql.h"

namespace dara::host {

void load_catalogue_demo(sql::Connection& c, int scale);  // demo_catalogue.cpp
void load_movements_demo(sql::Connection& c, int scale);  // demo_movements.cpp
void load_stock_demo(sql::Connection& c, int scale);      // demo_stock.cpp
void load_dispatch_demo(sql::Connection& c, int scale);   // demo_dispatch.cpp
void load_dispatch_desk_demo(sql::Connection& c, int scale);  // demo_dispatch_desk.cpp, after the dispatch demo
void load_cash_demo(sql::Connection& c, int scale);       // demo_cash.cpp
void load_receipts_demo(sql::Connection& c, int scale);   // demo_receipts.cpp

// The third party of a movement document (its CNSMVI), which the document and its lines carry:
// lines are written with it, so nothing updates them afterwards (demo_movements.cpp).
std::string document_party(int64_t document);

}  // namespace dara::host
