#pragma once
// The suite's security and output library: its context variables (WAF:) and its services —
// rights, control security, the output dialog, page stamping, e-mail, export, calendar, the
// security-definition screen and the reference documents.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/variable.h"
#include "platform/suite/sibling.h"
#include "platform/suite/waf55/export_data.h"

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
// A procedure O_VERIFI refused (Windows-1252, clipped). The library shows nothing when it refuses;
// the host tells the person once the run ends.
struct Refusal {
  std::string user, procedure;
};
// The refusals since the last call, oldest first.
std::vector<Refusal> take_refusals();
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

// The security-definition screen over the securable controls (and fields) of the procedure in
// WAF:PROCESO: the user sets each control's rule for a group (hide, disable, disable on change, or
// none); saving writes WAF_SPR (defined "1") and WAF_SCC, read by the window when it next opens.
void WAF045(const std::vector<std::string>& controls,
            const std::vector<std::pair<std::string, std::string>>& fields);

// The procedure's reference document: the file named `document` (the procedure's name with ":"
// made "_"), of any extension, in the documents folder of the settings (docs, DARA4_DOCS), opened
// with open_document. A missing document or a refused opening is told in a message box.
void O_TRAERTF(std::string_view document, std::string_view application, std::string_view library,
               std::string_view procedure);

// Opens `path` (a file-system path) with the program the desktop associates with its type: the
// opener the setting "opener" names (xdg-open by default; tests replace it) run with the path as
// its one argument, never through a shell. The result follows the document-opening codes: above 32
// opened; otherwise one of the failures below (the opener's exit status 2 is a missing file, 3 no
// program for the type, any other failure kDocumentFailed; an opener still running after the
// setting "command_timeout" seconds is killed: kDocumentTimedOut).
inline constexpr int kDocumentFailed = 0;        // the opener or the program failed
inline constexpr int kDocumentTimedOut = -1;     // the opener did not end within command_timeout: killed
inline constexpr int kDocumentFileNotFound = 2;
inline constexpr int kDocumentPathNotFound = 3;  // the file's folder does not exist
inline constexpr int kDocumentAccessDenied = 5;  // the file cannot be read
inline constexpr int kDocumentNoMemory = 8;      // the opener could not be started for lack of resources
inline constexpr int kDocumentNoProgram = 31;    // no opener, or no program for the file's type
inline constexpr int kDocumentOpened = 33;
int open_document(const std::string& path);

// The calendar dialog: the date picked (the script's `calendar yyyy-mm-dd`), or `date` itself
// when the user cancels (`cancel`).
int32_t O_CALENDAR(int32_t date);

// Sends the page images the index file lists (its lines after the first) as one MIME message:
// to the SMTP server of the settings (smtp_url, smtp_user, DARA4_SMTP_PASSWORD or the owner-only file smtp_password_file, mail_from, mail_to),
// or, with no server set, as an .eml file in the outbox folder (outbox), so nothing is lost.
// Returns false when the message could not be sent or stored (the reason in `error`).
bool O_ENVIARMAIL(uint8_t flag, std::string_view company, std::string_view to, std::string_view cc,
                  std::string_view subject, std::string_view index_file, std::string_view procedure,
                  uint8_t attach, std::string_view body, std::string* error = nullptr);

// The export dialog over a report's export data: the user picks one of the formats option row 8
// offers and a file name (by default `target` and the format's extension), and every row is
// written there (suite/waf55/export.h). `chosen` is a format the user picks and accepts at once
// (the script's `preview export FORMAT`; window::InputError when the dialog does not offer it);
// empty, the dialog takes the user's own actions. The report frame passes 0, 0 and 1 for the three
// numbers, which are traced and otherwise unused. True when a file was written. When the dialog
// ends with no file written after a write failed, `failure` (when given) receives what failed,
// in Windows-1252 ("cannot export to NAME: reason"); it is left empty after a plain cancel.
bool WINEXPEXCEL(const std::vector<ExportColumn>& qhl, const ExportRows& qdat,
                 const std::vector<std::string>& q, int16_t option_short, std::string_view title,
                 uint8_t option_byte1, uint8_t option_byte2, std::string_view target, std::string_view chosen = {},
                 std::string* failure = nullptr);

// Loads the four rights flags of `user` for the application (the row for every procedure).
void load_user_rights(std::string_view user, std::string_view application);

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::waf55
