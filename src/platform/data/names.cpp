/*
 * Keeps a thread-local map from names to value getters, which find_name copies into expression
 * bindings. NameScope records what a name held before binding it and puts that back on release.
 */
#include "platform/data/names.h"

#include <string>
#include <unordered_map>

#include <stdexcept>

#include "platform/runtime/text.h"
#include "platform/runtime/variable.h"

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

void NameScope::bind(std::string_view name, std::function<Value()> getter, sql::Type type) {
  Saved saved{key_of(name)};
  if (auto it = names().find(saved.key); it != names().end()) {
    saved.was_bound = true;
    saved.getter = it->second.getter;
    saved.type = it->second.type;
  }
  // Recorded before bind_name overwrites the entry; a name bound twice in one scope gets two
  // records.
  saved_.push_back(std::move(saved));
  bind_name(name, std::move(getter), type);
}

void NameScope::bind_variable(std::string_view name) {
  Var* v = find_variable(name);
  if (!v) throw std::logic_error("no variable " + std::string(name) + " to bind");
  // Captures the pointer, so the value is read at each call and the variable must outlive the
  // binding.
  bind(name, [v] { return v->get(); });
}

void NameScope::release() {
  // With a name bound twice, the newer record brings back the scope's first binding and the older
  // one then restores what preceded the scope.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->was_bound) names()[it->key] = Bound{std::move(it->getter), it->type};
    else names().erase(it->key);
  }
  saved_.clear();
}

}  // namespace dara::data
