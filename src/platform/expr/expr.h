#pragma once
// The expression and view language: parse, bind, evaluate, compile to SQL.
//   names       field and variable names ("bdg:bodega", "GLO:DESDE"), bound without regard to case
//   literals    'text' with '' for a quote inside; numbers 12, 3.5
//   functions   UPPER(x) (ASCII letters, as the engines fold them), CLIP(x) (trailing blanks removed)
//   operators   = <> >= <= > <, AND, OR, NOT (any letter case), & (text concatenation), parentheses;
//               & binds tighter than comparisons, then NOT, AND, OR; comparisons do not chain
// Text comparisons follow the server's rule: without regard to ASCII letter case, trailing blanks
// ignored, otherwise byte by byte. A number compared with a text compares as numbers. Comparisons,
// AND, OR and NOT give 1 or 0.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/sql/sql.h"

namespace dara::expr {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a name stands for. A column is read from the current row through `get` when evaluated in
// the process and becomes `sql` (for example "BDG.BODEGA") in compiled SQL; a variable is read
// through `get` in both cases and becomes a parameter in SQL.
struct Binding {
  enum class Kind { Column, Variable } kind = Kind::Variable;
  std::function<Value()> get;
  std::string sql;                   // columns only
  sql::Type type = sql::Type::Text;  // columns: declared type; variables: the parameter's type
};

// Finds a name (as written, any case); nullopt when it is not known.
using Resolver = std::function<std::optional<Binding>(std::string_view name)>;

struct CompiledSql {
  std::string text;                // with "?" placeholders
  std::vector<sql::Param> params;  // in placeholder order
};

class Expression {
 public:
  // Throws Error naming the position and what was expected when the text does not parse.
  static Expression parse(std::string_view text);
  // Resolves every name; throws Error naming the first unknown name.
  void bind(const Resolver& resolver);
  // Evaluates with the bound names' current values (comparisons give 1 or 0).
  Value evaluate() const;
  bool is_true() const;  // evaluate() as a condition: a non-zero number or a non-blank text
  // The expression as an SQL condition for `engine` that selects the rows is_true() would, or
  // nullopt when some part cannot be translated faithfully (then evaluate in the process). Every
  // part without a column (literals, variables, and what is computed from them alone) is evaluated
  // now and becomes one parameter, so compile after the variables hold their values. Columns are
  // assumed to be stored without trailing blanks and never NULL.
  std::optional<CompiledSql> to_sql(sql::Engine engine) const;

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  struct Node;

 private:
  explicit Expression(std::unique_ptr<Node> root);
  std::unique_ptr<Node> root_;
};

}  // namespace dara::expr
