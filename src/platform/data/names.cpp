#include "data/names.h"

#include <string>
#include <unordered_map>

#include "runtime/text.h"

namespace dara::data {
namespace {

struct Bound {
  std::function<Value()> getter;
  sql::Type type;
};

std::unordered_map<std::string, Bound>& names() {
  thread_local std::unordered_map<std::string, Bound> bound;
  return bound;
}

std::string key_of(std::string_view name) { return rt::upper(rt::clip(name)); }

}  // namespace

void bind_name(std::string_view name, std::function<Value()> getter, sql::Type type) {
  names()[key_of(name)] = Bound{std::move(getter), type};
}

void unbind_name(std::string_view name) { names().erase(key_of(name)); }

void reset_names() { names().clear(); }

std::optional<expr::Binding> find_name(std::string_view name) {
  auto it = names().find(key_of(name));
  if (it == names().end()) return std::nullopt;
  expr::Binding b;
  b.kind = expr::Binding::Kind::Variable;
  b.get = it->second.getter;
  b.type = it->second.type;
  return b;
}

}  // namespace dara::data
