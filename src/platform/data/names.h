#pragma once
// Names that view filters may use besides the view's own fields: reports bind their variables
// here by name ("glo:ciausr") before they set a filter. The registry is per thread; the getters
// read whatever the binder points them at (process-wide variables as a rule).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/expr.h"
#include "platform/runtime/value.h"
#include "platform/sql/sql.h"

namespace dara::data {

// Binds (or rebinds) a name, any case; `type` is the type its value is sent to SQL with.
void bind_name(std::string_view name, std::function<Value()> getter, sql::Type type = sql::Type::Text);
void unbind_name(std::string_view name);
// The bound name as a variable binding; nullopt when not bound on this thread.
std::optional<expr::Binding> find_name(std::string_view name);
// Unbinds every name of this thread.
void reset_names();

// Names bound for as long as the scope lives: each is unbound when it ends, or given back the
// binding it had before the scope bound it. A report owns one, so no name it binds for its
// filters outlives it.
class NameScope {
 public:
  NameScope() = default;
  ~NameScope() { release(); }
  NameScope(const NameScope&) = delete;
  NameScope& operator=(const NameScope&) = delete;

  void bind(std::string_view name, std::function<Value()> getter, sql::Type type = sql::Type::Text);
  // Binds the name to the variable of that name (std::logic_error when there is none).
  void bind_variable(std::string_view name);
  // Unbinds what the scope bound, the latest first.
  void release();

 private:
  struct Saved {
    std::string key;
    bool was_bound = false;  // and then as it was:
    std::function<Value()> getter;
    sql::Type type = sql::Type::Text;
  };
  std::vector<Saved> saved_;
};

}  // namespace dara::data
