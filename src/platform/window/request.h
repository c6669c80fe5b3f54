#pragma once
// The request variables of the thread: every thread that runs procedures has its own.
//   GLOBALREQUEST   what the procedure being called is asked to do (codes.h: Peticion...)
//   GLOBALRESPONSE  how the last called procedure ended (codes.h: Respuesta...)
//   VCRREQUEST      the request of the record-navigation toolbar
#include <cstdint>

namespace dara::window {

uint8_t& global_request();
uint8_t& global_response();
uint8_t& vcr_request();

}  // namespace dara::window
