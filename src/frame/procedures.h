#pragma once
// Every exported procedure of the library: its symbol and the function that runs it.
// A new procedure is one line here.
#include <string_view>

namespace dara::listings {
void WinRptBDG();
void RptBDG();
}  // namespace dara::listings

#define DARA4_PROCEDURE_LIST(X)                  \
  X(DARA4_WINRPTBDG, dara::listings::WinRptBDG) \
  X(DARA4_RPTBDG, dara::listings::RptBDG)

namespace dara::frame {
// "dara::listings::WinRptBDG" -> "WinRptBDG".
constexpr const char* procedure_name(const char* qualified) {
  const char* last = qualified;
  for (const char* p = qualified; *p; ++p)
    if (*p == ':') last = p + 1;
  return last;
}
}  // namespace dara::frame
