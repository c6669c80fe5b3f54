#pragma once
// The error manager every procedure reports through: it knows the procedure running (set when a
// window or report starts, cleared when it ends) and shows numbered messages.
#include <cstdint>
#include <string>
#include <string_view>

namespace dara::classes {

class ErrorManager {
 public:
  virtual ~ErrorManager() = default;
  void init(int error_status_id) { error_status_id_ = error_status_id; }
  int error_status_id() const { return error_status_id_; }

  void set_procedure_name(std::string_view name = {});
  const std::string& procedure_name() const { return procedure_; }

  // Shows message `number` of the error table with `detail` (for example the rejected filter
  // text and the reason); returns the level of the message (0 benign).
  virtual int throw_message(int number, std::string_view detail = {});

  // The text of a numbered message.
  static std::string message_text(int number);

 private:
  std::string procedure_;
  int error_status_id_ = 0;
};

}  // namespace dara::classes
