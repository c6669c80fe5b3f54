/*
 * Keeps three bytes per thread, starting at zero, and returns references so that callers read and
 * assign them in place.
 */
#include "platform/window/request.h"

namespace dara::window {
namespace {
thread_local uint8_t g_global_request = 0;
thread_local uint8_t g_global_response = 0;
thread_local uint8_t g_vcr_request = 0;
}  // namespace

uint8_t& global_request() { return g_global_request; }
uint8_t& global_response() { return g_global_response; }
uint8_t& vcr_request() { return g_vcr_request; }

}  // namespace dara::window
