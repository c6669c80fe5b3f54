#pragma once
// Process-wide variables with a name and a declared type: the context variables of the suite's
// libraries (GLO:, WAF:) and the module's own parameter variables. Windows bind controls to them,
// reports bind them by name for filter expressions, and the host sets them by name (--set).
// Assignment follows the declared type: a zero-terminated text of capacity n keeps n-1 bytes, a
// fixed text is blank-padded to its length, numbers wrap or truncate as their width does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara {

class Var {
 public:
  enum class Type { CString, String, Byte, Short, Long, Real, Date, Time };

  Var(std::string name, Type type, size_t capacity = 0);
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  virtual ~Var();

  const std::string& name() const { return name_; }
  Type type() const { return type_; }
  size_t capacity() const { return capacity_; }

  Value get() const;
  void set(const Value& v);
  void clear();

  // Typed reads: text() is the stored text (a fixed text keeps its padding); number() reads the
  // value as a number.
  const std::string& text() const { return text_; }
  int64_t integer() const { return number_; }
  double real() const { return real_; }
  bool is_text() const { return type_ == Type::CString || type_ == Type::String; }

  Var& operator=(const Value& v) {
    set(v);
    return *this;
  }

 private:
  std::string name_;
  Type type_;
  size_t capacity_;
  std::string text_;
  int64_t number_ = 0;
  double real_ = 0;
};

// The variable of that name (any letter case), or nullptr.
Var* find_variable(std::string_view name);
std::vector<Var*> all_variables();

// Declaration helpers: `inline Var GLO_DESDE = cstring("GLO:DESDE", 31);` reads as the declaration.
struct CStringVar : Var {
  CStringVar(std::string n, size_t capacity) : Var(std::move(n), Type::CString, capacity) {}
  using Var::operator=;
};
struct StringVar : Var {
  StringVar(std::string n, size_t length) : Var(std::move(n), Type::String, length) {}
  using Var::operator=;
};
struct ByteVar : Var {
  explicit ByteVar(std::string n) : Var(std::move(n), Type::Byte) {}
  using Var::operator=;
};
struct ShortVar : Var {
  explicit ShortVar(std::string n) : Var(std::move(n), Type::Short) {}
  using Var::operator=;
};
struct LongVar : Var {
  explicit LongVar(std::string n) : Var(std::move(n), Type::Long) {}
  using Var::operator=;
};
struct RealVar : Var {
  explicit RealVar(std::string n) : Var(std::move(n), Type::Real) {}
  using Var::operator=;
};
struct DateVar : Var {
  explicit DateVar(std::string n) : Var(std::move(n), Type::Date) {}
  using Var::operator=;
};
struct TimeVar : Var {
  explicit TimeVar(std::string n) : Var(std::move(n), Type::Time) {}
  using Var::operator=;
};

}  // namespace dara
