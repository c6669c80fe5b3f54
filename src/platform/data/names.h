#pragma once
// Names that view filters may use besides the view's own fields: reports bind their variables
// here by name ("glo:ciausr") before they set a filter. The registry is per thread; the getters
// read whatever the binder points them at (process-wide variables as a rule).
#include <functional>
#include <optional>
#include <string_view>

#include "expr/expr.h"
#include "runtime/value.h"
#include "sql/sql.h"

namespace dara::data {

// Binds (or rebinds) a name, any case; `type` is the type its value is sent to SQL with.
void bind_name(std::string_view name, std::function<Value()> getter, sql::Type type = sql::Type::Text);
void unbind_name(std::string_view name);
// The bound name as a variable binding; nullopt when not bound on this thread.
std::optional<expr::Binding> find_name(std::string_view name);
// Unbinds every name of this thread.
void reset_names();

}  // namespace dara::data
