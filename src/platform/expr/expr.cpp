#include "platform/expr/expr.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/runtime/text.h"

namespace dara::expr {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Expression::Node {
  enum class Kind { Text, Number, Name, Upper, Clip, Concat, Compare, And, Or, Not };

  Kind kind;
  size_t position;  // 1-based, for messages
  Value literal;                 // Text, Number
  std::string name;              // Name, as written
  std::optional<Binding> binding;  // Name, once bound
  CompareOp op = CompareOp::Equal;
  std::vector<std::unique_ptr<Node>> children;

  Node(Kind k, size_t pos) : kind(k), position(pos) {}
};

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

namespace {

// Nesting beyond this is refused so that parsing, evaluation and destruction never run out of stack.
constexpr int kMaxDepth = 200;

// ---------------------------------------------------------------------------------------------
// Tokens

enum class Tok {
  End, Name, Text, Number, LParen, RParen, Amp, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not
};

struct Token {
  Tok type = Tok::End;
  size_t position = 0;     // 1-based
  std::string_view spelling;  // as written in the source
  std::string text;        // Text: the value with '' made '
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == ':'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// How a token is shown in a message: what was written, quoted, or "end of text".
std::string describe(const Token& t) {
  if (t.type == Tok::End) return "end of text";
  std::string shown(t.spelling.substr(0, 40));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return fmt::format("'{}'{}", shown, t.spelling.size() > 40 ? "..." : "");
}

class Lexer {
 public:
  explicit Lexer(std::string_view source) : src_(source) {}

  Token next() {
    while (pos_ < src_.size() && is_blank(src_[pos_])) ++pos_;
    Token t;
    t.position = pos_ + 1;
    if (pos_ >= src_.size()) return t;
    size_t start = pos_;
    char c = src_[pos_];
    auto single = [&](Tok type, size_t length) {
      t.type = type;
      pos_ += length;
      t.spelling = src_.substr(start, length);
      return t;
    };
    char after = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
    switch (c) {
      case '(': return single(Tok::LParen, 1);
      case ')': return single(Tok::RParen, 1);
      case '&': return single(Tok::Amp, 1);
      case '=': return single(Tok::Eq, 1);
      case '<':
        if (after == '>') return single(Tok::Ne, 2);
        if (after == '=') return single(Tok::Le, 2);
        return single(Tok::Lt, 1);
      case '>':
        if (after == '=') return single(Tok::Ge, 2);
        return single(Tok::Gt, 1);
      case '\'': return text_literal(t);
      default: break;
    }
    if (is_digit(c)) {
      while (pos_ < src_.size() && is_digit(src_[pos_])) ++pos_;
      if (pos_ + 1 < src_.size() && src_[pos_] == '.' && is_digit(src_[pos_ + 1])) {
        ++pos_;
        while (pos_ < src_.size() && is_digit(src_[pos_])) ++pos_;
      }
      t.type = Tok::Number;
      t.spelling = src_.substr(start, pos_ - start);
      return t;
    }
    if (is_letter(c) || c == '_') {
      while (pos_ < src_.size() && is_name_char(src_[pos_])) ++pos_;
      t.spelling = src_.substr(start, pos_ - start);
      if (same_word(t.spelling, "AND")) t.type = Tok::And;
      else if (same_word(t.spelling, "OR")) t.type = Tok::Or;
      else if (same_word(t.spelling, "NOT")) t.type = Tok::Not;
      else t.type = Tok::Name;
      return t;
    }
    t.type = Tok::Name;  // only so that describe() shows it
    t.spelling = src_.substr(start, 1);
    throw Error(fmt::format("unexpected character {} at position {}", describe(t), t.position));
  }

 private:
  Token text_literal(Token& t) {
    size_t start = pos_;
    ++pos_;
    for (;;) {
      if (pos_ >= src_.size())
        throw Error(fmt::format("text literal starting at position {} is not closed", start + 1));
      char c = src_[pos_++];
      if (c != '\'') {
        t.text += c;
      } else if (pos_ < src_.size() && src_[pos_] == '\'') {
        t.text += '\'';
        ++pos_;
      } else {
        break;
      }
    }
    t.type = Tok::Text;
    t.spelling = src_.substr(start, pos_ - start);
    return t;
  }

  std::string_view src_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parser: or := and {OR and}; and := not {AND not}; not := NOT not | cmp;
// cmp := concat [op concat]; concat := primary {& primary};
// primary := text | number | name | UPPER(or) | CLIP(or) | (or)

class Parser {
 public:
  explicit Parser(std::string_view source) : lexer_(source) { advance(); }

  NodePtr parse_all() {
    if (tok_.type == Tok::End) throw Error("empty text is not an expression");
    NodePtr root = parse_or();
    if (tok_.type != Tok::End)
      throw Error(fmt::format("unexpected {} at position {}: expected an operator or the end",
                              describe(tok_), tok_.position));
    return root;
  }

 private:
  void advance() { tok_ = lexer_.next(); }

  [[noreturn]] void fail_expected(std::string_view what) const {
    throw Error(fmt::format("expected {} at position {}, found {}", what, tok_.position,
                            describe(tok_)));
  }

  // Guards one level of nesting for the lifetime of the object.
  struct Nest {
    Parser& parser;
    Nest(Parser& p, size_t position) : parser(p) {
      if (++parser.depth_ > kMaxDepth)
        throw Error(fmt::format("expression nested too deeply at position {}", position));
    }
    ~Nest() { --parser.depth_; }
  };

  NodePtr parse_list(Tok separator, Node::Kind kind, NodePtr (Parser::*operand)()) {
    size_t position = tok_.position;
    NodePtr first = (this->*operand)();
    if (tok_.type != separator) return first;
    auto list = std::make_unique<Node>(kind, position);
    list->children.push_back(std::move(first));
    while (tok_.type == separator) {
      advance();
      list->children.push_back((this->*operand)());
    }
    return list;
  }

  NodePtr parse_or() {
    Nest nest(*this, tok_.position);
    return parse_list(Tok::Or, Node::Kind::Or, &Parser::parse_and);
  }
  NodePtr parse_and() { return parse_list(Tok::And, Node::Kind::And, &Parser::parse_not); }

  NodePtr parse_not() {
    if (tok_.type != Tok::Not) return parse_compare();
    Nest nest(*this, tok_.position);
    auto node = std::make_unique<Node>(Node::Kind::Not, tok_.position);
    advance();
    node->children.push_back(parse_not());
    return node;
  }

  static std::optional<CompareOp> compare_op(Tok t) {
    switch (t) {
      case Tok::Eq: return CompareOp::Equal;
      case Tok::Ne: return CompareOp::NotEqual;
      case Tok::Lt: return CompareOp::Less;
      case Tok::Le: return CompareOp::LessEqual;
      case Tok::Gt: return CompareOp::Greater;
      case Tok::Ge: return CompareOp::GreaterEqual;
      default: return std::nullopt;
    }
  }

  NodePtr parse_compare() {
    NodePtr left = parse_concat();
    auto op = compare_op(tok_.type);
    if (!op) return left;
    auto node = std::make_unique<Node>(Node::Kind::Compare, tok_.position);
    node->op = *op;
    advance();
    node->children.push_back(std::move(left));
    node->children.push_back(parse_concat());
    if (compare_op(tok_.type))
      throw Error(fmt::format(
          "unexpected {} at position {}: comparisons do not chain, use parentheses",
          describe(tok_), tok_.position));
    return node;
  }

  NodePtr parse_concat() { return parse_list(Tok::Amp, Node::Kind::Concat, &Parser::parse_primary); }

  NodePtr parse_primary() {
    Token t = tok_;
    switch (t.type) {
      case Tok::Text: {
        auto node = std::make_unique<Node>(Node::Kind::Text, t.position);
        node->literal = Value(std::move(t.text));
        advance();
        return node;
      }
      case Tok::Number: {
        auto node = std::make_unique<Node>(Node::Kind::Number, t.position);
        node->literal = number_value(t.spelling);
        advance();
        return node;
      }
      case Tok::LParen: {
        advance();
        NodePtr inner = parse_or();
        if (tok_.type != Tok::RParen) fail_expected("')'");
        advance();
        return inner;
      }
      case Tok::Name: {
        advance();
        if (tok_.type != Tok::LParen) {
          auto node = std::make_unique<Node>(Node::Kind::Name, t.position);
          node->name = std::string(t.spelling);
          return node;
        }
        Node::Kind kind;
        if (same_word(t.spelling, "UPPER")) kind = Node::Kind::Upper;
        else if (same_word(t.spelling, "CLIP")) kind = Node::Kind::Clip;
        else
          throw Error(fmt::format("unknown function {} at position {}", describe(t), t.position));
        auto node = std::make_unique<Node>(kind, t.position);
        advance();
        node->children.push_back(parse_or());
        if (tok_.type != Tok::RParen) fail_expected("')'");
        advance();
        return node;
      }
      default:
        fail_expected("a value, a name or '('");
    }
  }

  static Value number_value(std::string_view digits) {
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (digits.find('.') == std::string_view::npos) {
      int64_t i = 0;
      auto [end, ec] = std::from_chars(first, last, i);
      if (ec == std::errc() && end == last) return Value(i);
    }
    double d = 0;
    std::from_chars(first, last, d);
    return Value(d);
  }

  Lexer lexer_;
  Token tok_;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

// Upper case of ASCII letters only: the engines fold no other letters of their UTF-8 texts, and
// the language's text comparisons ignore ASCII case, so UPPER never changes what a filter selects
// in the process or in SQL.
std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool truth(const Value& v) {
  if (v.is_int()) return v.to_int() != 0;
  if (v.is_real()) return v.to_number() != 0;
  if (v.is_text()) return v.text().find_first_not_of(' ') != std::string::npos;
  return false;
}

bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::GreaterEqual: return order >= 0;
  }
  return false;
}

int compare_values(const Value& a, const Value& b) {
  if (a.is_int() && b.is_int()) {
    int64_t x = a.to_int(), y = b.to_int();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.is_number() || b.is_number()) {
    double x = a.to_number(), y = b.to_number();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return rt::compare_nocase(a.to_text(), b.to_text());
}

Value evaluate_node(const Node& n) {
  switch (n.kind) {
    case Node::Kind::Text:
    case Node::Kind::Number: return n.literal;
    case Node::Kind::Name:
      if (!n.binding) throw Error(fmt::format("name '{}' is not bound", n.name));
      return n.binding->get();
    case Node::Kind::Upper: return Value(upper_ascii(evaluate_node(*n.children[0]).to_text()));
    case Node::Kind::Clip: return Value(rt::clip(evaluate_node(*n.children[0]).to_text()));
    case Node::Kind::Concat: {
      std::string out;
      for (const auto& c : n.children) out += evaluate_node(*c).to_text();
      return Value(std::move(out));
    }
    case Node::Kind::Compare: {
      Value a = evaluate_node(*n.children[0]);
      Value b = evaluate_node(*n.children[1]);
      return Value(holds(n.op, compare_values(a, b)) ? 1 : 0);
    }
    case Node::Kind::And:
      for (const auto& c : n.children)
        if (!truth(evaluate_node(*c))) return Value(0);
      return Value(1);
    case Node::Kind::Or:
      for (const auto& c : n.children)
        if (truth(evaluate_node(*c))) return Value(1);
      return Value(0);
    case Node::Kind::Not: return Value(truth(evaluate_node(*n.children[0])) ? 0 : 1);
  }
  return Value();
}

void bind_node(Node& n, const Resolver& resolver) {
  if (n.kind == Node::Kind::Name) {
    std::optional<Binding> b = resolver(n.name);
    if (!b) throw Error(fmt::format("unknown name '{}' at position {}", n.name, n.position));
    if (!b->get) throw Error(fmt::format("name '{}' has no value to read", n.name));
    n.binding = std::move(b);
  }
  for (auto& c : n.children) bind_node(*c, resolver);
}

// ---------------------------------------------------------------------------------------------
// Translation to SQL.
//
// The compiled text must select exactly the rows the process would. The rules that make it so:
// - Every part without a column is evaluated once, now, and sent as one parameter: what the process
//   computes is what SQL gets, and no value ever becomes statement text.
// - Texts compare without regard to ASCII case and ignoring trailing blanks. The database stores
//   texts without trailing blanks, so a bare column equals its clipped buffer value; parameters
//   compared are clipped; a computed side is clipped with RTRIM. A bare column keeps its
//   case-insensitive collation; any other side loses it, so both sides are then compared LOWER.
// - UPPER is dropped: with comparisons that ignore ASCII case it cannot change what is selected.
// - What SQL cannot reproduce gives nullopt: numbers shown as text, a text column read as a number,
//   dates mixed with other kinds, a column whose trailing blanks would matter (the buffer may pad
//   it), ordering against non-ASCII texts (UTF-8 in the database orders otherwise than
//   Windows-1252 bytes), texts holding a zero byte, and nesting deeper than the engines parse.

enum class SqlKind { Text, Number, Date, Time, Condition };
enum class Shape { Column, Param, Other };
// What a text fragment must equal: the value itself, or the value without its trailing blanks
// (enough where a comparison or a truth test follows, as both ignore them).
enum class Blanks { Exact, Clipped };

struct Fragment {
  std::string text;
  SqlKind kind;
  Shape shape;
  std::vector<sql::Param> params;
};

using Maybe = std::optional<Fragment>;

bool has_column(const Node& n) {
  if (n.kind == Node::Kind::Name)
    return n.binding && n.binding->kind == Binding::Kind::Column;
  for (const auto& c : n.children)
    if (has_column(*c)) return true;
  return false;
}

SqlKind kind_of_type(sql::Type t) {
  switch (t) {
    case sql::Type::Text: return SqlKind::Text;
    case sql::Type::Integer:
    case sql::Type::Real: return SqlKind::Number;
    case sql::Type::Date: return SqlKind::Date;
    case sql::Type::Time: return SqlKind::Time;
  }
  return SqlKind::Text;
}

bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

const char* op_text(CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "<>";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterEqual: return ">=";
  }
  return "=";
}

void append_params(std::vector<sql::Param>& to, std::vector<sql::Param>& from) {
  for (auto& p : from) to.push_back(std::move(p));
}

class SqlCompiler {
 public:
  explicit SqlCompiler(sql::Engine engine) : engine_(engine) {}

  Maybe condition(const Node& n) {
    Maybe f = fragment(n, Blanks::Clipped);
    if (!f) return std::nullopt;
    switch (f->kind) {
      case SqlKind::Condition: return f;
      case SqlKind::Number: return wrap(std::move(*f), "", " <> 0");
      case SqlKind::Text: return wrap(std::move(*f), "LENGTH(", ") > 0");
      case SqlKind::Date:
      case SqlKind::Time: return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  static Fragment wrap(Fragment f, std::string_view before, std::string_view after) {
    f.text = fmt::format("{}{}{}", before, f.text, after);
    f.kind = SqlKind::Condition;
    f.shape = Shape::Other;
    return f;
  }

  Maybe fragment(const Node& n, Blanks blanks) {
    if (!has_column(n)) return constant(n, blanks);
    // SQLite's parser refuses deeply nested statements; such a filter stays in the process.
    if (depth_ >= kMaxSqlDepth) return std::nullopt;
    ++depth_;
    Maybe f = translate(n, blanks);
    --depth_;
    return f;
  }

  Maybe translate(const Node& n, Blanks blanks) {
    switch (n.kind) {
      case Node::Kind::Name: return column(n, blanks);
      case Node::Kind::Upper: return text_operand(*n.children[0], blanks);
      case Node::Kind::Clip: return text_operand(*n.children[0], Blanks::Clipped);
      case Node::Kind::Concat: return concat(n, blanks);
      case Node::Kind::Compare: return compare(n);
      case Node::Kind::And:
      case Node::Kind::Or: return logical(n);
      case Node::Kind::Not: {
        Maybe inner = condition(*n.children[0]);
        if (!inner) return std::nullopt;
        inner->text = fmt::format("NOT ({})", inner->text);
        inner->shape = Shape::Other;
        return inner;
      }
      case Node::Kind::Text:
      case Node::Kind::Number: break;  // literals have no column: handled by constant()
    }
    return std::nullopt;
  }

  // A part without columns, evaluated now and sent as one parameter.
  static Maybe constant(const Node& n, Blanks blanks) {
    Value v = evaluate_node(n);
    sql::Param p;
    SqlKind kind;
    if (n.kind == Node::Kind::Name) {
      kind = kind_of_type(n.binding->type);
      bool fits = kind == SqlKind::Text ? (v.is_text() || v.is_null()) : v.is_number();
      if (!fits) {
        // The process goes by the value it reads; follow it unless the value is a null that
        // the process would read as "" or as 0 depending on the other side.
        if (v.is_null()) return std::nullopt;
        kind = v.is_text() ? SqlKind::Text : SqlKind::Number;
        p.type = v.is_text() ? sql::Type::Text : (v.is_int() ? sql::Type::Integer : sql::Type::Real);
      } else {
        p.type = n.binding->type;
      }
    } else if (v.is_int()) {
      kind = SqlKind::Number;
      p.type = sql::Type::Integer;
    } else if (v.is_real()) {
      kind = SqlKind::Number;
      p.type = sql::Type::Real;
    } else {
      kind = SqlKind::Text;
      p.type = sql::Type::Text;
    }
    if (kind == SqlKind::Text) {
      std::string s = v.to_text();
      // The engines cut a text at a zero byte or refuse it; buffer texts never hold one.
      if (s.find('\0') != std::string::npos) return std::nullopt;
      v = Value(blanks == Blanks::Clipped ? rt::clip(s) : std::move(s));
    }
    p.value = std::move(v);
    Fragment f{"?", kind, Shape::Param, {}};
    f.params.push_back(std::move(p));
    return f;
  }

  static Maybe column(const Node& n, Blanks blanks) {
    const Binding& b = *n.binding;
    if (b.sql.empty()) return std::nullopt;
    SqlKind kind = kind_of_type(b.type);
    // The buffer may hold a fixed text padded with blanks that the database does not store.
    if (kind == SqlKind::Text && blanks == Blanks::Exact) return std::nullopt;
    return Fragment{b.sql, kind, Shape::Column, {}};
  }

  // The argument of UPPER or CLIP: only texts translate (a number's text differs between engines).
  Maybe text_operand(const Node& arg, Blanks blanks) {
    Maybe f = fragment(arg, blanks);
    if (!f || f->kind != SqlKind::Text) return std::nullopt;
    return f;
  }

  Maybe concat(const Node& n, Blanks blanks) {
    Fragment out{"", SqlKind::Text, Shape::Other, {}};
    for (size_t i = 0; i < n.children.size(); ++i) {
      // Only the trailing blanks of the last part can become the result's trailing blanks.
      bool last = i + 1 == n.children.size();
      Maybe part = text_operand(*n.children[i], last ? blanks : Blanks::Exact);
      if (!part) return std::nullopt;
      if (i > 0) out.text += " || ";
      out.text += part->text;
      append_params(out.params, part->params);
    }
    out.text = blanks == Blanks::Clipped ? fmt::format("RTRIM({})", out.text)
                                         : fmt::format("({})", out.text);
    return out;
  }

  // A condition used where a number is compared: 1 or 0 as the process gives.
  static void condition_as_number(Fragment& f) {
    if (f.kind != SqlKind::Condition) return;
    f.text = fmt::format("(CASE WHEN {} THEN 1 ELSE 0 END)", f.text);
    f.kind = SqlKind::Number;
    f.shape = Shape::Other;
  }

  // A text parameter compared with a number: the process reads it as a number.
  static bool text_param_as_number(Fragment& f) {
    if (f.kind != SqlKind::Text) return true;
    if (f.shape != Shape::Param) return false;
    sql::Param& p = f.params.front();
    double d = p.value.to_number();
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15) {
      p.value = Value(static_cast<int64_t>(d));
      p.type = sql::Type::Integer;
    } else {
      p.value = Value(d);
      p.type = sql::Type::Real;
    }
    f.kind = SqlKind::Number;
    return true;
  }

  std::string lowered(const Fragment& f) const {
    if (engine_ == sql::Engine::PostgreSQL) return fmt::format("LOWER({} COLLATE \"C\")", f.text);
    return fmt::format("LOWER({})", f.text);
  }

  Maybe compare(const Node& n) {
    Maybe a = fragment(*n.children[0], Blanks::Clipped);
    Maybe b = fragment(*n.children[1], Blanks::Clipped);
    if (!a || !b) return std::nullopt;
    condition_as_number(*a);
    condition_as_number(*b);
    const char* op = op_text(n.op);

    std::string text;
    if (a->kind == SqlKind::Text && b->kind == SqlKind::Text) {
      bool ordering = n.op != CompareOp::Equal && n.op != CompareOp::NotEqual;
      if (ordering) {
        // Windows-1252 bytes and their UTF-8 forms order alike only against an ASCII text.
        auto ascii_param = [](const Fragment& f) {
          return f.shape == Shape::Param && is_ascii(f.params.front().value.text());
        };
        if (!ascii_param(*a) && !ascii_param(*b)) return std::nullopt;
      }
      bool keeps_collation = (a->shape == Shape::Column && b->shape != Shape::Other) ||
                             (b->shape == Shape::Column && a->shape != Shape::Other);
      if (keeps_collation)
        text = fmt::format("{} {} {}", a->text, op, b->text);
      else
        text = fmt::format("{} {} {}", lowered(*a), op, lowered(*b));
    } else if ((a->kind == SqlKind::Number || a->kind == SqlKind::Text) &&
               (b->kind == SqlKind::Number || b->kind == SqlKind::Text)) {
      if (!text_param_as_number(*a) || !text_param_as_number(*b)) return std::nullopt;
      text = fmt::format("{} {} {}", a->text, op, b->text);
    } else if (a->kind == b->kind && (a->kind == SqlKind::Date || a->kind == SqlKind::Time)) {
      text = fmt::format("{} {} {}", a->text, op, b->text);
    } else {
      return std::nullopt;
    }
    Fragment out{std::move(text), SqlKind::Condition, Shape::Other, {}};
    append_params(out.params, a->params);
    append_params(out.params, b->params);
    return out;
  }

  Maybe logical(const Node& n) {
    bool is_and = n.kind == Node::Kind::And;
    Fragment out{"", SqlKind::Condition, Shape::Other, {}};
    for (size_t i = 0; i < n.children.size(); ++i) {
      Maybe part = condition(*n.children[i]);
      if (!part) return std::nullopt;
      if (i > 0) out.text += is_and ? " AND " : " OR ";
      bool needs_parens = is_and && n.children[i]->kind == Node::Kind::Or;
      out.text += needs_parens ? fmt::format("({})", part->text) : part->text;
      append_params(out.params, part->params);
    }
    return out;
  }

  static constexpr int kMaxSqlDepth = 12;
  sql::Engine engine_;
  int depth_ = 0;
};

}  // namespace

Expression::Expression(std::unique_ptr<Node> root) : root_(std::move(root)) {}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::parse(std::string_view text) { return Expression(Parser(text).parse_all()); }

void Expression::bind(const Resolver& resolver) { bind_node(*root_, resolver); }

Value Expression::evaluate() const { return evaluate_node(*root_); }

bool Expression::is_true() const { return truth(evaluate()); }

std::optional<CompiledSql> Expression::to_sql(sql::Engine engine) const {
  std::optional<Fragment> f = SqlCompiler(engine).condition(*root_);
  if (!f) return std::nullopt;
  return CompiledSql{std::move(f->text), std::move(f->params)};
}

}  // namespace dara::expr
