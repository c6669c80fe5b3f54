#pragma once
// Control security by the user's group, and what the two hot keys every window and report shares
// (window::HotKeyDocument, window::HotKeySecurity) open.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window.h"

namespace dara::report_frame {

// What a procedure keeps of its control security.
struct ControlSecurity {
  std::vector<std::string> wafqueuectl;  // WAFQUEUECTL: the securable controls' names, screen order
  std::vector<std::pair<std::string, std::string>> wafqueuecmp;  // WAFQUEUECMP: never filled by the frame
  std::string sccdefinida = " ";         // SCCDEFINIDA: "1" when defined for the procedure
  std::vector<int> hidden, disabled;     // the controls the rules hid or disabled
};

// SeguridadControles: collects the securable controls' names and, when control security is defined
// for the procedure, hides or disables each control by its rule for the user's group.
void SeguridadControles(window::Window& window, std::string_view procedure, uint8_t own_request,
                        const std::vector<std::string>& securable, ControlSecurity& security);

// Hides and disables again what the rules hid and disabled, whatever the window did since (a range
// shown again must not bring back a control the user's group may not see).
void enforce(window::Window& window, const ControlSecurity& security);

// TeclaReferencia: the procedure's reference document.
void TeclaReferencia(std::string_view procedure);

// The rights byte: the four rights flags added as bytes (the sum wraps at 256).
uint8_t derechos();

}  // namespace dara::report_frame
