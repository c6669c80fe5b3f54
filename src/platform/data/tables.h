#pragma once
// The suite's table declarations, read once by the schema registry.
#include <vector>

#include "platform/data/schema.h"

namespace dara::data {

std::vector<Table> suite_tables();

// The tables of the classification query and the issues and stock reports (tables_issues.cpp).
void add_issues_tables(std::vector<Table>& t);
// The tables of each later subsystem, one file each (tables_<subsystem>.cpp).
void add_catalogue_tables(std::vector<Table>& t);
void add_movement_tables(std::vector<Table>& t);
void add_stock_tables(std::vector<Table>& t);
void add_dispatch_tables(std::vector<Table>& t);
void add_cash_tables(std::vector<Table>& t);

}  // namespace dara::data
