/*
 * Keeps each variable's value in the member its type calls for and registers the variable by
 * upper-cased name, so that it can be found at run time. Construction adds the entry and
 * destruction removes it. The registry's mutex guards the map only, not the values read and set
 * through the pointers it hands out.
 */
#include "platform/runtime/variable.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/runtime/text.h"

namespace dara {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Var*> by_name;  // upper-cased name
};

Registry& registry() {
  // Built inside the first Var constructor, hence destroyed after variables of static storage,
  // whose destructors still use it.
  static Registry r;
  return r;
}

std::string key_of(std::string_view name) { return rt::upper(name); }

}  // namespace

Var::Var(std::string name, Type type, size_t capacity)
    : name_(std::move(name)), type_(type), capacity_(capacity) {
  // A fixed text holds exactly capacity_ bytes from the start, as set() keeps it.
  if (type_ == Type::String) text_.assign(capacity_, ' ');
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // A later variable of the same name takes over the entry.
  r.by_name[key_of(name_)] = this;
}

Var::~Var() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_name.find(key_of(name_));
  // The entry may by now belong to a later variable of that name, which must stay findable.
  if (it != r.by_name.end() && it->second == this) r.by_name.erase(it);
}

Value Var::get() const {
  switch (type_) {
    case Type::CString:
    case Type::String:
      return Value(text_);
    case Type::Real:
      return Value(real_);
    default:
      return Value(number_);
  }
}

void Var::set(const Value& v) {
  switch (type_) {
    case Type::CString:
      text_ = rt::fit_cstring(v.to_text(), capacity_);
      break;
    case Type::String:
      text_ = rt::fit_fixed(v.to_text(), capacity_);
      break;
    case Type::Byte:
      // Keeps the low eight bits: 300 becomes 44.
      number_ = static_cast<uint8_t>(v.to_int());
      break;
    case Type::Short:
      number_ = static_cast<int16_t>(v.to_int());
      break;
    case Type::Long:
    case Type::Date:
    case Type::Time:
      number_ = static_cast<int32_t>(v.to_int());
      break;
    case Type::Real:
      real_ = v.to_number();
      break;
  }
}

// Goes through set(), so a fixed text becomes all blanks rather than empty.
void Var::clear() { set(is_text() ? Value("") : Value(0)); }

// The pointer is not owned and is valid only while the variable lives.
Var* find_variable(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_name.find(key_of(name));
  return it == r.by_name.end() ? nullptr : it->second;
}

std::vector<Var*> all_variables() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<Var*> out;
  for (auto& [k, v] : r.by_name) out.push_back(v);
  return out;
}

}  // namespace dara
