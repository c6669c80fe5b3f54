#pragma once
// The codes windows and their managers pass around: levels returned by the manager's operations,
// requests a procedure is started with, responses it ends with, and key codes.
#include <cstdint>

#include "platform/runtime/level.h"

namespace dara::window {

// Levels of a manager operation: NivelAviso from a take operation leaves the window unchanged for
// the event.
using ::dara::Level;
using ::dara::NivelAviso;
using ::dara::NivelBenigno;
using ::dara::NivelFatal;

// What a procedure is asked to do (GLOBALREQUEST).
using Request = uint8_t;
inline constexpr Request PeticionCambio = 2;
inline constexpr Request PeticionSeleccion = 4;
inline constexpr Request PeticionSinDerechos = 6;

// How a procedure ended (GLOBALRESPONSE).
using Response = uint8_t;
inline constexpr Response RespuestaCompletada = 1;
inline constexpr Response RespuestaCancelada = 2;

// Key codes (the one definition of them): the key's virtual code plus 0x100 for Shift, 0x200 for Ctrl, 0x400 for Alt.
inline constexpr int KeyShift = 0x100;
inline constexpr int KeyCtrl = 0x200;
inline constexpr int KeyAlt = 0x400;
inline constexpr int MouseLeft = 0x01;
inline constexpr int MouseLeft2 = 0x801;  // the left button twice: a double-click
inline constexpr int KeyTab = 0x09;
inline constexpr int KeyEnter = 0x0D;
inline constexpr int KeyEsc = 0x1B;
inline constexpr int KeyF11 = 0x7A;
inline constexpr int KeyF12 = 0x7B;
inline constexpr int KeyAltF11 = KeyAlt + KeyF11;  // 1146
inline constexpr int KeyAltF12 = KeyAlt + KeyF12;  // 1147

// The hot keys every window and report shares: the procedure's reference document and the
// security definition.
inline constexpr int HotKeyDocument = KeyAltF11;
inline constexpr int HotKeySecurity = KeyAltF12;

}  // namespace dara::window
