#pragma once
// Every exported procedure of the library: the lists each subsystem's folder declares, joined.
// X(symbol, folder, function) runs dara::folder::function. A new subsystem adds its folder's list
// here; a new procedure is one line of its folder's list.
#include "issues/procedures.h"
#include "listings/procedures.h"
#include "movements/procedures.h"

#define DARA4_PROCEDURE_LIST(X) DARA4_LISTINGS_PROCEDURES(X) DARA4_ISSUES_PROCEDURES(X) \
  DARA4_MOVEMENTS_PROCEDURES(X)
