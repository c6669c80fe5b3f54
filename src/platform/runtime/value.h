#pragma once
// A value as the runtime hands it around: nothing, a text (Windows-1252 bytes), an integer or a real.
// Record fields, bound variables, expression results and SQL parameters and columns all travel as Value.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dara {

class Value {
 public:
  Value() = default;
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(int64_t i) : v_(i) {}
  Value(int i) : v_(int64_t{i}) {}
  Value(unsigned i) : v_(int64_t{i}) {}
  Value(double d) : v_(d) {}

  bool is_null() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_text() const { return std::holds_alternative<std::string>(v_); }
  bool is_int() const { return std::holds_alternative<int64_t>(v_); }
  bool is_real() const { return std::holds_alternative<double>(v_); }
  bool is_number() const { return is_int() || is_real(); }

  // The stored text; only valid when is_text().
  const std::string& text() const { return std::get<std::string>(v_); }
  // The stored text to fill in place (its storage reused), the value made an empty text first when
  // it is none.
  std::string& text_to_fill() {
    if (!is_text()) v_ = std::string();
    return std::get<std::string>(v_);
  }

  // The value made the integer or real given, in place.
  void set_int(int64_t i) { v_ = i; }
  void set_real(double d) { v_ = d; }

  // Conversions as the runtime makes them: a number's text is its shortest decimal form
  // (integers without a point), null is "" or 0, a text is read as a leading decimal number
  // ("" and non-numbers give 0, " 7x" gives 7).
  std::string to_text() const;
  double to_number() const;
  int64_t to_int() const;  // to_number() truncated toward zero

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::string, int64_t, double> v_;
};

}  // namespace dara
