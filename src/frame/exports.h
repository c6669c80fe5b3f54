#pragma once
// What libdara4 exports to its host, with C linkage: DARA4_INIT, DARA4_KILL, one entry per
// procedure (DARA4_WINRPTBDG, ...), and the table that lists them for lookup by name.
extern "C" {

typedef void (*Dara4Entry)(void);

struct Dara4Procedure {
  const char* name;   // as the library writes it, e.g. "WinRptBDG"
  const char* symbol; // the exported symbol, e.g. "DARA4_WINRPTBDG"
  Dara4Entry entry;
};

// The exported procedures, ended by an entry with a null name.
extern const struct Dara4Procedure DARA4_PROCEDURES[];

void DARA4_INIT(void* errors, void* ini);
void DARA4_KILL(void);

// The message of the failure that ended the last procedure early (a script line that fits no
// window, a lost database), or null when it ran to its end. Cleared when a procedure starts.
const char* DARA4_LAST_ERROR(void);
}
