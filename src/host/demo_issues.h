#pragma once
// The demo data of the issues and stock analysis (balances, movement lines, classifiers, code
// tables), loaded after the master data it refers to, inside the demo's transaction.
#include "platform/sql/sql.h"

namespace dara::host {

void load_issues_demo(sql::Connection& c, int scale);

}  // namespace dara::host
