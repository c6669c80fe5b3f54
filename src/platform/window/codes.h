#pragma once
// The codes windows and their managers pass around: levels returned by the manager's operations,
// requests a procedure is started with, responses it ends with, and key codes.
#include <cstdint>

namespace dara::window {

// Level of a manager operation.
using Level = int;
inline constexpr Level NivelBenigno = 0;  // succeeded; processing goes on
inline constexpr Level NivelFatal = 3;    // failed: the procedure ends (INIT) or the event loop stops
inline constexpr Level NivelAviso = 5;    // a take operation: leave the window unchanged for this event

// What a procedure is asked to do (GLOBALREQUEST).
using Request = uint8_t;
inline constexpr Request PeticionCambio = 2;
inline constexpr Request PeticionSeleccion = 4;
inline constexpr Request PeticionSinDerechos = 6;

// How a procedure ended (GLOBALRESPONSE).
using Response = uint8_t;
inline constexpr Response RespuestaCompletada = 1;
inline constexpr Response RespuestaCancelada = 2;

// Key codes: the key's virtual code plus 0x100 for Shift, 0x200 for Ctrl, 0x400 for Alt.
inline constexpr int KeyShift = 0x100;
inline constexpr int KeyCtrl = 0x200;
inline constexpr int KeyAlt = 0x400;
inline constexpr int MouseLeft = 0x01;
inline constexpr int KeyTab = 0x09;
inline constexpr int KeyEnter = 0x0D;
inline constexpr int KeyEsc = 0x1B;
inline constexpr int KeyF11 = 0x7A;
inline constexpr int KeyF12 = 0x7B;
inline constexpr int KeyAltF11 = KeyAlt + KeyF11;  // 1146
inline constexpr int KeyAltF12 = KeyAlt + KeyF12;  // 1147

}  // namespace dara::window
