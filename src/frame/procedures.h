#pragma once
// Every exported procedure of the library: the lists each subsystem's folder declares, joined.
// X(symbol, folder, function) runs dara::folder::function. A new subsystem adds its folder's list
// here; a new procedure is one line of its folder's list.
#include "cash/procedures.h"
#include "catalogue/procedures.h"
#include "dispatch/procedures.h"
#include "issues/procedures.h"
#include "listings/procedures.h"
#include "movements/procedures.h"
#include "stock_control/procedures.h"

#define DARA4_PROCEDURE_LIST(X)                                                                      \
  DARA4_LISTINGS_PROCEDURES(X) DARA4_ISSUES_PROCEDURES(X) DARA4_CATALOGUE_PROCEDURES(X)              \
  DARA4_MOVEMENTS_PROCEDURES(X) DARA4_STOCK_CONTROL_PROCEDURES(X) DARA4_DISPATCH_PROCEDURES(X)   \
  DARA4_CASH_PROCEDURES(X)
