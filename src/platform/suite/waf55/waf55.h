#pragma once
// The suite's security and output library: its context variables (WAF:) and its services —
// rights, control security, the output dialog, page stamping, e-mail, export, calendar, the
// security-definition screen and the reference documents.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/variable.h"
#include "suite/sibling.h"

namespace dara::waf55 {

extern CStringVar WAF_USUARIO;     // user id for the rights checks
extern StringVar WAF_APLICACION;   // application id
extern StringVar WAF_GRUPO;        // the user's group, for control security
extern ByteVar WAF_A_ADI, WAF_A_MOD, WAF_A_BOR, WAF_A_VERONLY;  // the user's four rights
extern StringVar WAF_CNFOPCION;    // version text
extern StringVar WAF_PROCESO;      // procedure running
extern StringVar WAF_DESTINO;      // output chosen
extern StringVar WAF_TMPFILE;      // base name of the output files
extern ShortVar WAF_NCOPIAS;       // copies to print
extern CStringVar WAF_GENPRINT;    // printer used when printing to disk
extern StringVar WAF_SAVPRINTER;   // printer in use before a print to disk
extern CStringVar WAF_COMPANIA;    // company for the e-mail service
extern CStringVar WAF_LOGO;        // logo image of report headings
extern ByteVar WAF_SLCFONT;        // 1 = the chosen font on every report control
extern StringVar WAF_TYPEFACE;
extern LongVar WAF_FONTSIZE, WAF_FONTCOLOR, WAF_FONTSTYLE;
extern ByteVar WAF_LANDSCAPE;      // 1 = reports in landscape

// Rights of a user for a procedure of an application: 0 = not allowed.
uint8_t O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure);
// "1" when control security is defined for the procedure, else " ".
std::string LEERSPR(std::string_view application, std::string_view procedure);
// The two-character rule of one control for a group ("1D", "1 ", "2D", "  ").
std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group);

// The output dialog: the answer comes from the script line `output DESTINATION BASE [COPIES]
// [PRINTER]` (or `cancel`), else from the settings (output, output_base, printer). Afterwards a
// cancel shows as GLOBALREQUEST = 2; otherwise WAF:DESTINO, WAF:TMPFILE, WAF:NCOPIAS and
// WAF:GENPRINT hold the choice.
void O_GETDEV();

// Stamps page file `file` with its number and the total.
void CONTEOPAGINAS(std::string_view file, int32_t total, int32_t number);

// The security-definition screen over a procedure's securable controls (and fields).
void WAF045(const std::vector<std::string>& controls,
            const std::vector<std::pair<std::string, std::string>>& fields);

// The procedure's reference document: `document` (the procedure's name with ":" made "_") in the
// documents folder of the settings (docs), opened with the system's document opener.
void O_TRAERTF(std::string_view document, std::string_view application, std::string_view library,
               std::string_view procedure);

// Opens `path` with the program the desktop associates with it (xdg-open, or the opener the
// setting "opener" names); the opener's exit status, or -1 when it could not be started. Tests
// replace the opener through the setting.
int open_with_desktop(const std::string& path);

// Sends the page images the index file lists (its lines after the first) as one MIME message:
// to the SMTP server of the settings (smtp_url, smtp_user, smtp_password, mail_from, mail_to),
// or, with no server set, as an .eml file in the outbox folder (outbox), so nothing is lost.
// Returns false when the message could not be sent or stored (the reason in `error`).
bool O_ENVIARMAIL(uint8_t flag, std::string_view company, std::string_view to, std::string_view cc,
                  std::string_view subject, std::string_view index_file, std::string_view procedure,
                  uint8_t attach, std::string_view body, std::string* error = nullptr);

// Loads the four rights flags of `user` for the application (the row for every procedure).
void load_user_rights(std::string_view user, std::string_view application);

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::waf55
