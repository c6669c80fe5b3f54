/*
 * Defines the WAF context variables, each under its "WAF:" name, and the one state object of
 * WAF55. The variables are globals shared by whatever code uses them, so a value set in one place
 * is seen in the others. INIT passes the error and ini managers to the state, KILL ends it, and
 * state() lends it read-only.
 */
#include "platform/suite/waf55/waf55.h"

namespace dara::waf55 {

CStringVar WAF_USUARIO("WAF:USUARIO", 31);
StringVar WAF_APLICACION("WAF:APLICACION", 12);
StringVar WAF_GRUPO("WAF:GRUPO", 4);
ByteVar WAF_A_ADI("WAF:A_ADI");
ByteVar WAF_A_MOD("WAF:A_MOD");
ByteVar WAF_A_BOR("WAF:A_BOR");
ByteVar WAF_A_VERONLY("WAF:A_VERONLY");
StringVar WAF_CNFOPCION("WAF:CNFOPCION", 60);
StringVar WAF_PROCESO("WAF:PROCESO", 25);
StringVar WAF_DESTINO("WAF:DESTINO", 9);
StringVar WAF_TMPFILE("WAF:TMPFILE", 60);
ShortVar WAF_NCOPIAS("WAF:NCOPIAS");
CStringVar WAF_GENPRINT("WAF:GENPRINT", 31);
StringVar WAF_SAVPRINTER("WAF:SAVPRINTER", 30);
CStringVar WAF_COMPANIA("WAF:COMPANIA", 21);
CStringVar WAF_LOGO("WAF:LOGO", 256);
ByteVar WAF_SLCFONT("WAF:SLCFONT");
StringVar WAF_TYPEFACE("WAF:TYPEFACE", 20);
LongVar WAF_FONTSIZE("WAF:FONTSIZE");
LongVar WAF_FONTCOLOR("WAF:FONTCOLOR");
LongVar WAF_FONTSTYLE("WAF:FONTSTYLE");
ByteVar WAF_LANDSCAPE("WAF:LANDSCAPE");

namespace {
suite::SiblingState g_state{"WAF55"};
}

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

}  // namespace dara::waf55
