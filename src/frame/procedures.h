#pragma once
// Every exported procedure of the library: the lists each subsystem's folder declares, joined.
// A new subsystem adds its folder's list here; a new procedure is one line of its folder's list.
#include "listings/procedures.h"

#define DARA4_PROCEDURE_LIST(X) DARA4_LISTINGS_PROCEDURES(X)

namespace dara::frame {
// "dara::listings::WinRptBDG" -> "WinRptBDG".
constexpr const char* procedure_name(const char* qualified) {
  const char* last = qualified;
  for (const char* p = qualified; *p; ++p)
    if (*p == ':') last = p + 1;
  return last;
}
}  // namespace dara::frame
