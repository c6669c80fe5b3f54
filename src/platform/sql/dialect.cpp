#include "platform/sql/dialect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/runtime/value.h"

namespace dara::sql {
namespace {

bool is_word_start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool is_word_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool word_is(const Token& t, std::string_view keyword) {
  if (t.kind != TokenKind::Word || t.text.size() != keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != keyword[i]) return false;
  return true;
}

bool word_in(const Token& t, std::initializer_list<std::string_view> keywords) {
  return std::any_of(keywords.begin(), keywords.end(), [&](std::string_view k) { return word_is(t, k); });
}

bool op_is(const Token& t, std::string_view op) { return t.kind == TokenKind::Operator && t.text == op; }

// Words that end a table reference instead of naming its alias.
bool is_clause_word(const Token& t) {
  return word_in(t, {"WHERE", "JOIN",   "INNER",  "LEFT",    "RIGHT",     "FULL",      "CROSS",  "OUTER",
                     "NATURAL", "ON",   "USING",  "GROUP",   "ORDER",     "HAVING",    "UNION",  "EXCEPT",
                     "INTERSECT", "LIMIT", "OFFSET", "FETCH", "FOR",      "WINDOW",    "SET",    "VALUES",
                     "SELECT", "RETURNING", "DEFAULT", "WITH", "AND",     "OR",        "NOT",    "AS",
                     "FROM",  "INTO",   "WHEN",   "THEN",    "ELSE",      "END",       "CASE",   "IS",
                     "NULL",  "IN",     "LIKE",   "BETWEEN", "ASC",       "DESC",      "DELETE", "INSERT",
                     "UPDATE"});
}

bool is_name(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }

std::string name_text(const Token& t) {
  if (t.kind != TokenKind::QuotedName) return std::string(t.text);
  std::string out;
  std::string_view body = t.text.substr(1);
  if (!body.empty() && body.back() == '"') body.remove_suffix(1);
  for (size_t i = 0; i < body.size(); ++i) {
    out += body[i];
    if (body[i] == '"' && i + 1 < body.size() && body[i + 1] == '"') ++i;
  }
  return out;
}

bool string_is_closed(std::string_view token) {
  // An unterminated literal has an odd number of quotes; a closed one ends with its quote.
  return token.size() >= 2 && std::count(token.begin(), token.end(), '\'') % 2 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Reads 1..max_digits digits at pos; false when there is none.
bool read_number(std::string_view s, size_t& pos, size_t max_digits, int& out) {
  size_t start = pos;
  out = 0;
  while (pos < s.size() && pos - start < max_digits && is_digit(s[pos])) out = out * 10 + (s[pos++] - '0');
  return pos > start;
}

// The time after a date: hh:mm[:ss[.fff]]. Returns "" for midnight, nullopt when malformed.
std::optional<std::string> normalize_time(std::string_view s) {
  size_t pos = 0;
  int hour = 0, minute = 0, second = 0;
  if (!read_number(s, pos, 2, hour) || pos >= s.size() || s[pos++] != ':') return std::nullopt;
  size_t minute_start = pos;
  if (!read_number(s, pos, 2, minute) || pos - minute_start != 2) return std::nullopt;
  std::string fraction;
  if (pos < s.size() && s[pos] == ':') {
    size_t start = ++pos;
    if (!read_number(s, pos, 2, second) || pos - start != 2) return std::nullopt;
    if (pos < s.size() && s[pos] == '.') {
      size_t digits = ++pos;
      while (pos < s.size() && is_digit(s[pos])) ++pos;
      if (pos == digits) return std::nullopt;
      fraction = std::string(s.substr(digits - 1, pos - digits + 1));
    }
  }
  if (pos != s.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  bool fraction_zero = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '.' || c == '0'; });
  if (hour == 0 && minute == 0 && second == 0 && fraction_zero) return std::string();
  return fmt::format("{:02}:{:02}:{:02}{}", hour, minute, second, fraction);
}

}  // namespace

namespace {

// The token that starts at s[i] (i < s.size()).
Token token_at(std::string_view s, size_t i) {
  Token token{TokenKind::Operator, {}};
  auto emit = [&](TokenKind kind, size_t end) {
    token = {kind, s.substr(i, end - i)};
  };
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t j = i + 1;
  if (is_space(static_cast<char>(c))) {
    while (j < s.size() && is_space(s[j])) ++j;
    emit(TokenKind::Space, j);
  } else if (c == '-' && j < s.size() && s[j] == '-') {
    size_t end = s.find('\n', j);
    emit(TokenKind::Comment, end == std::string_view::npos ? s.size() : end);
  } else if (c == '/' && j < s.size() && s[j] == '*') {
    size_t end = s.find("*/", j + 1);
    emit(TokenKind::Comment, end == std::string_view::npos ? s.size() : end + 2);
  } else if (c == '\'' || c == '"') {
    // A doubled quote inside stands for one quote.
    while (j < s.size()) {
      if (s[j] == static_cast<char>(c)) {
        if (j + 1 < s.size() && s[j + 1] == static_cast<char>(c)) {
          j += 2;
          continue;
        }
        ++j;
        break;
      }
      ++j;
    }
    emit(c == '\'' ? TokenKind::String : TokenKind::QuotedName, j);
  } else if (is_digit(static_cast<char>(c)) || (c == '.' && j < s.size() && is_digit(s[j]))) {
    j = i;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j < s.size() && s[j] == '.') {
      ++j;
      while (j < s.size() && is_digit(s[j])) ++j;
    }
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
      size_t k = j + 1;
      if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
      if (k < s.size() && is_digit(s[k])) {
        j = k;
        while (j < s.size() && is_digit(s[j])) ++j;
      }
    }
    emit(TokenKind::Number, j);
  } else if (is_word_start(c)) {
    while (j < s.size() && is_word_char(static_cast<unsigned char>(s[j]))) ++j;
    emit(TokenKind::Word, j);
  } else if (c == '?') {
    emit(TokenKind::Placeholder, j);
  } else if (c == '$' && j < s.size() && is_digit(s[j])) {
    while (j < s.size() && is_digit(s[j])) ++j;
    emit(TokenKind::Placeholder, j);
  } else if (c == '$') {
    // A dollar-quoted text ($$...$$ or $tag$...$tag$) hides everything inside it.
    while (j < s.size() && is_word_char(static_cast<unsigned char>(s[j])) && s[j] != '$') ++j;
    if (j < s.size() && s[j] == '$') {
      std::string_view tag = s.substr(i, j - i + 1);
      size_t end = s.find(tag, j + 1);
      emit(TokenKind::String, end == std::string_view::npos ? s.size() : end + tag.size());
    } else {
      emit(TokenKind::Operator, i + 1);
    }
  } else {
    static constexpr std::string_view pairs[] = {"||", "<=", ">=", "<>", "!=", "==", "::", "<<", ">>"};
    std::string_view two = s.substr(i, 2);
    bool paired = std::find(std::begin(pairs), std::end(pairs), two) != std::end(pairs);
    emit(TokenKind::Operator, paired ? i + 2 : j);
  }
  return token;
}

}  // namespace

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> tokens;
  tokens.reserve(s.size() / 3 + 4);
  for (size_t i = 0; i < s.size(); i += tokens.back().text.size()) tokens.push_back(token_at(s, i));
  return tokens;
}

// Reads only as far as the first word: statements are long, their first word near the start.
std::string leading_keyword(std::string_view statement) {
  for (size_t i = 0; i < statement.size();) {
    Token t = token_at(statement, i);
    i += t.text.size();
    if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment || op_is(t, "(")) continue;
    return t.kind == TokenKind::Word ? upper_ascii(t.text) : std::string();
  }
  return {};
}

std::string literal_text(std::string_view token) {
  std::string out;
  std::string_view body = token.substr(token.empty() ? 0 : 1);
  if (!body.empty() && body.back() == '\'') body.remove_suffix(1);
  for (size_t i = 0; i < body.size(); ++i) {
    out += body[i];
    if (body[i] == '\'' && i + 1 < body.size() && body[i + 1] == '\'') ++i;
  }
  return out;
}

std::string quote_literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

std::string normalize_date_text(std::string_view text, DateOrder separated_order) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  int year = 0, month = 0, day = 0;
  size_t pos = 0;
  if (text.size() >= 8 && std::all_of(text.begin(), text.begin() + 8, is_digit) &&
      (text.size() == 8 || !is_digit(text[8]))) {
    year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    month = (text[4] - '0') * 10 + (text[5] - '0');
    day = (text[6] - '0') * 10 + (text[7] - '0');
    pos = 8;
  } else {
    if (!read_number(text, pos, 4, year) || pos != 4 || pos >= text.size()) return {};
    char separator = text[pos];
    if (separator != '-' && separator != '/' && separator != '.') return {};
    int second_part = 0, third_part = 0;
    ++pos;
    if (!read_number(text, pos, 2, second_part) || pos >= text.size() || text[pos] != separator) return {};
    ++pos;
    if (!read_number(text, pos, 2, third_part)) return {};
    month = separated_order == DateOrder::YearMonthDay ? second_part : third_part;
    day = separated_order == DateOrder::YearMonthDay ? third_part : second_part;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return {};
  std::string date = fmt::format("{:04}-{:02}-{:02}", year, month, day);
  if (pos == text.size()) return date;
  if (text[pos] != ' ' && text[pos] != 'T') return {};
  std::string_view rest = text.substr(pos + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  std::optional<std::string> time = normalize_time(rest);
  if (!time) return {};
  return time->empty() ? date : date + " " + *time;
}

namespace {

std::string date_literal(const std::string& date, Engine engine) {
  if (engine == Engine::SQLite) return quote_literal(date);
  return fmt::format("CAST({} AS {})", quote_literal(date), date.size() > 10 ? "TIMESTAMP" : "DATE");
}

// What comparing a text literal (the token, quoted) with a column of `type` makes of it: the
// literal the engine reads the same way, when it is not the token, and the value it is bound as.
struct LiteralChange {
  std::optional<std::string> replaced;
  std::optional<Param> lifted;
};

LiteralChange literal_change(Type type, std::string_view token, Engine engine) {
  LiteralChange change;
  std::string text = literal_text(token);
  switch (type) {
    case Type::Date: {
      std::string date = normalize_date_text(text, DateOrder::YearMonthDay);
      if (!date.empty()) change.replaced = date_literal(date, engine);
      // A date and time stays in the statement: a bound date has no time.
      if (date.size() == 10) change.lifted = Param{Value(std::move(date)), Type::Date};
      break;
    }
    case Type::Integer:
    case Type::Real: {
      double number = Value(text).to_number();
      change.replaced = Value(number).to_text();
      bool whole = std::nearbyint(number) == number && std::fabs(number) < 9e15;
      change.lifted = whole ? Param{Value(static_cast<int64_t>(number)), Type::Integer} : Param{Value(number), Type::Real};
      break;
    }
    case Type::Text:
      if (!text.empty() && text.back() == ' ') {
        text.erase(text.find_last_not_of(' ') + 1);
        change.replaced = quote_literal(text);
      }
      change.lifted = Param{Value(std::move(text)), Type::Text};
      break;
    case Type::Time:
      break;
  }
  return change;
}

// The range on the year that goes with a period test against the literal `token` (see
// add_period_ranges): " AND column >= 'yyyy')", or nullopt when the literal starts with no year.
std::optional<std::string> period_range(std::string_view column, bool above, std::string_view token) {
  std::string bound = literal_text(token);
  if (bound.size() < 4 || !std::all_of(bound.begin(), bound.begin() + 4, is_digit)) return std::nullopt;
  bound.resize(4);
  if (!above) ++bound[3];  // '9' + 1 is ':', which sorts after every digit
  return fmt::format(" AND {} {} {})", column, above ? ">=" : "<", quote_literal(bound));
}

}  // namespace

namespace detail {

// What the translation did with one text literal of a statement, in order: compared it with a
// column of a type, or bounded a period test with it. Applied to another literal in the same
// place, the same steps give that literal's translation.
struct LiteralStep {
  bool period = false;
  Type type = Type::Text;   // !period: the column's type
  bool above = false;       // period: >= or >
  std::string column;       // period: the year column as written
};

struct LiteralUse {
  std::vector<LiteralStep> steps;
  bool liftable = false;  // in a condition of a statement whose literals may be lifted
};

// A literal's translation: its text in the statement, its bound value when lifted, the text sent
// after it, and how many period ranges it opened.
struct LiteralOutcome {
  std::optional<std::string> replaced;
  std::optional<Param> lifted;
  std::string after;
  int periods = 0;
};

LiteralOutcome literal_outcome(const LiteralUse& use, std::string_view token, Engine engine) {
  LiteralOutcome out;
  for (const LiteralStep& step : use.steps) {
    if (step.period) {
      if (std::optional<std::string> range = period_range(step.column, step.above, token)) {
        out.after += *range;
        ++out.periods;
      }
      continue;
    }
    LiteralChange change = literal_change(step.type, token, engine);
    if (change.replaced) out.replaced = std::move(change.replaced);
    if (change.lifted && use.liftable) out.lifted = std::move(change.lifted);
  }
  return out;
}

// A part of a statement as translated: fixed text, then a literal or a caller's placeholder.
struct Piece {
  std::string text;
  int literal = -1;          // the literal's number in the statement
  bool placeholder = false;  // a caller's placeholder, as sent
  bool blank_after = false;  // a literal lifted or a placeholder sent: a word follows it
};

// The translation of every statement that differs from one only in its text literals.
struct Shape {
  bool usable = false;
  std::vector<LiteralUse> literals;
  std::vector<int> periods;  // the period ranges each literal opened: another count changes the text
  std::vector<Piece> traced, unlifted, sent;
};

// `outcomes`' lifted values are moved into the slots.
void render_shape(const Shape& shape, std::span<LiteralOutcome> outcomes,
                  std::span<const std::string_view> literals, Engine engine, Translation& out);

}  // namespace detail

namespace {

class Translator {
 public:
  Translator(std::string_view statement, Engine engine, const ColumnTypes& types)
      : tokens_(tokenize(statement)), engine_(engine), types_(types), statement_size_(statement.size()) {
    replaced_.resize(tokens_.size());
    removed_.resize(tokens_.size(), false);
    literal_of_.resize(tokens_.size(), -1);
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].kind != TokenKind::Space && tokens_[i].kind != TokenKind::Comment) sig_.push_back(i);
      if (tokens_[i].kind == TokenKind::String && tokens_[i].text.front() == '\'' && string_is_closed(tokens_[i].text))
        literal_of_[i] = literal_count_++;
    }
    uses_.resize(static_cast<size_t>(literal_count_));
  }

  std::string run() {
    collect_tables();
    if (engine_ == Engine::PostgreSQL) number_placeholders();
    find_casts();
    for (const Cast& cast : casts_)
      if (cast.literal) rewrite_literal_cast(cast);
    if (types_) translate_comparisons();
    // Inner casts first: an outer expression repeats the inner one's translated text.
    for (auto it = casts_.rbegin(); it != casts_.rend(); ++it)
      if (!it->literal) rewrite_expression_cast(*it);
    return render(0, tokens_.size());
  }

  Translation run_for_sending() {
    Translation out;
    out.traced = run();
    if (types_) add_period_ranges();
    if (!liftable()) lifted_.clear();
    out.unlifted = before_.empty() ? out.traced : render_sent(false, out.slots);
    out.sent = lifted_.empty() ? out.unlifted : render_sent(true, out.slots);
    return out;
  }

  // The translation with the texts added for sending, and (`lift`) the literals lifted: the
  // caller's placeholders and the lifted literals numbered anew in the order they stand.
  std::string render_sent(bool lift, std::vector<Slot>& slots) const {
    std::string sent;
    sent.reserve(statement_size_ + 16);
    int own = 0;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (auto b = before_.find(i); b != before_.end()) sent += b->second;
      if (removed_[i]) continue;
      auto lifted = lift ? lifted_.find(i) : lifted_.end();
      if (lifted != lifted_.end() || (lift && tokens_[i].kind == TokenKind::Placeholder)) {
        slots.push_back(lifted != lifted_.end() ? Slot{-1, lifted->second} : Slot{own++, {}});
        // A literal may touch a word ("BETWEEN'A'"); a placeholder must not.
        if (!sent.empty() && is_word_char(static_cast<unsigned char>(sent.back()))) sent += ' ';
        if (engine_ == Engine::PostgreSQL) {
          sent += '$';
          sent += std::to_string(slots.size());
        } else {
          sent += '?';
        }
        if (i + 1 < tokens_.size() && is_word_char(static_cast<unsigned char>(tokens_[i + 1].text.front())))
          sent += ' ';
      } else if (replaced_[i]) {
        sent += *replaced_[i];
      } else {
        sent += tokens_[i].text;
      }
      if (auto a = after_.find(i); a != after_.end()) sent += a->second;
    }
    return sent;
  }

  // The translation as parts, for statements that differ from this one only in their literals;
  // a shape that is not usable when a literal's translation depends on more than its steps (a
  // cast), or when the parts do not give this statement's own translation back.
  detail::Shape shape(const Translation& own, std::span<const std::string_view> literals) {
    detail::Shape out;
    if (!casts_.empty() || literals.size() != static_cast<size_t>(literal_count_)) return out;
    bool lift_allowed = liftable();
    for (size_t i = 0; i < tokens_.size(); ++i) {
      int k = literal_of_[i];
      if (k < 0) continue;
      if (tokens_[i].text != literals[static_cast<size_t>(k)]) return out;
      size_t p = std::lower_bound(sig_.begin(), sig_.end(), i) - sig_.begin();
      uses_[static_cast<size_t>(k)].liftable = lift_allowed && in_condition(p);
    }
    out.literals = uses_;
    for (const std::string_view literal : literals)
      out.periods.push_back(detail::literal_outcome(out.literals[out.periods.size()], literal, engine_).periods);
    auto add_text = [](std::vector<detail::Piece>& pieces, std::string_view text) {
      if (pieces.empty() || pieces.back().literal >= 0 || pieces.back().placeholder) pieces.emplace_back();
      pieces.back().text += text;
    };
    for (int mode = 0; mode < 3; ++mode) {
      std::vector<detail::Piece>& pieces = mode == 0 ? out.traced : mode == 1 ? out.unlifted : out.sent;
      for (size_t i = 0; i < tokens_.size(); ++i) {
        if (mode > 0)
          if (auto b = before_.find(i); b != before_.end()) add_text(pieces, b->second);
        if (removed_[i]) continue;
        bool next_is_word = i + 1 < tokens_.size() && is_word_char(static_cast<unsigned char>(tokens_[i + 1].text.front()));
        if (literal_of_[i] >= 0) {
          add_text(pieces, "");
          pieces.back().literal = literal_of_[i];
          pieces.back().blank_after = next_is_word;
          continue;  // the text after a literal is its own
        }
        if (mode == 2 && tokens_[i].kind == TokenKind::Placeholder) {
          add_text(pieces, "");
          pieces.back().placeholder = true;
          pieces.back().blank_after = next_is_word;
        } else {
          add_text(pieces, replaced_[i] ? std::string_view(*replaced_[i]) : tokens_[i].text);
        }
        if (mode > 0)
          if (auto a = after_.find(i); a != after_.end()) add_text(pieces, a->second);
      }
    }
    Translation again;
    std::vector<detail::LiteralOutcome> outcomes;
    for (size_t k = 0; k < literals.size(); ++k) outcomes.push_back(detail::literal_outcome(out.literals[k], literals[k], engine_));
    detail::render_shape(out, outcomes, literals, engine_, again);
    out.usable = again.traced == own.traced && again.sent == own.sent && again.unlifted == own.unlifted &&
                 again.slots.size() == own.slots.size() &&
                 std::equal(again.slots.begin(), again.slots.end(), own.slots.begin(), [](const Slot& a, const Slot& b) {
                   return a.param == b.param && a.value.type == b.value.type && a.value.value == b.value.value;
                 });
    return out;
  }

 private:
  struct Cast {
    size_t cast, open, close;  // positions in sig_
    bool literal;
  };
  struct Column {
    size_t first, last;  // positions in sig_
    std::string table;   // empty for a bare column
    std::string name;
  };

  const Token& at(size_t p) const { return tokens_[sig_[p]]; }
  size_t count() const { return sig_.size(); }

  void replace(size_t p, std::string text) { replaced_[sig_[p]] = std::move(text); }
  void remove_tokens(size_t first_index, size_t last_index) {
    for (size_t i = first_index; i <= last_index; ++i) removed_[i] = true;
  }

  std::string render(size_t first_index, size_t end_index) const {
    std::string out;
    for (size_t i = first_index; i < end_index; ++i) {
      if (removed_[i]) continue;
      if (replaced_[i]) {
        out += *replaced_[i];
      } else {
        out += tokens_[i].text;
      }
    }
    return out;
  }

  // FROM, JOIN, UPDATE and INTO name tables, with an optional alias ("MVM A", "MVM AS A").
  // FROM inside a function's parentheses (EXTRACT(YEAR FROM x), TRIM(... FROM x)) names no table.
  void collect_tables() {
    std::vector<bool> in_function;  // one entry per open parenthesis
    for (size_t p = 0; p < count(); ++p) {
      if (op_is(at(p), "(")) {
        in_function.push_back(p > 0 && at(p - 1).kind == TokenKind::Word && !is_clause_word(at(p - 1)) &&
                              !word_in(at(p - 1), {"EXISTS", "ANY", "ALL", "SOME", "LATERAL"}));
        continue;
      }
      if (op_is(at(p), ")") && !in_function.empty()) in_function.pop_back();
      if (!word_in(at(p), {"FROM", "JOIN", "UPDATE", "INTO"})) continue;
      if (!in_function.empty() && in_function.back()) continue;
      bool list = word_is(at(p), "FROM");
      size_t q = p + 1;
      while (q < count() && is_name(at(q)) && !is_clause_word(at(q))) {
        std::string table = name_text(at(q));
        ++q;
        while (q + 1 < count() && op_is(at(q), ".") && is_name(at(q + 1))) {
          table = name_text(at(q + 1));
          q += 2;
        }
        add_table(table, table);
        if (q < count() && word_is(at(q), "AS")) ++q;
        if (q < count() && is_name(at(q)) && !is_clause_word(at(q))) add_table(name_text(at(q++)), table);
        if (!(list && q < count() && op_is(at(q), ","))) break;
        ++q;
      }
    }
  }

  void add_table(const std::string& label, const std::string& table) {
    std::string key = upper_ascii(label);
    if (std::none_of(labels_.begin(), labels_.end(), [&](const auto& l) { return l.first == key; }))
      labels_.emplace_back(key, table);
    if (std::find(tables_.begin(), tables_.end(), table) == tables_.end()) tables_.push_back(table);
  }

  void number_placeholders() {
    int n = 0;
    for (size_t p = 0; p < count(); ++p)
      if (at(p).kind == TokenKind::Placeholder && at(p).text == "?") replace(p, "$" + std::to_string(++n));
  }

  // CAST ( expr AS DATETIME ) and SMALLDATETIME.
  void find_casts() {
    for (size_t p = 0; p + 1 < count(); ++p) {
      if (!word_is(at(p), "CAST") || !op_is(at(p + 1), "(")) continue;
      int depth = 0;
      size_t q = p + 1;
      for (; q < count(); ++q) {
        if (op_is(at(q), "(")) ++depth;
        if (op_is(at(q), ")") && --depth == 0) break;
      }
      if (q >= count() || q < p + 5) continue;
      if (!word_in(at(q - 1), {"DATETIME", "SMALLDATETIME"}) || !word_is(at(q - 2), "AS")) continue;
      bool literal = q - 3 == p + 2 && at(p + 2).kind == TokenKind::String;
      casts_.push_back({p, p + 1, q, literal});
    }
  }

  void rewrite_literal_cast(const Cast& cast) {
    const Token& literal = at(cast.open + 1);
    std::string date = string_is_closed(literal.text)
                           ? normalize_date_text(literal_text(literal.text), DateOrder::YearDayMonth)
                           : std::string();
    if (date.empty())
      throw Error(kErrorStatement, fmt::format("the date {} is not a valid year-day-month date", literal.text));
    replace(cast.cast, date_literal(date));
    remove_tokens(sig_[cast.open], sig_[cast.close]);
  }

  void rewrite_expression_cast(const Cast& cast) {
    size_t first = cast.open + 1, last = cast.close - 3;
    std::optional<Column> column = column_at(first);
    bool date_column = column && column->last == last && type_of(*column) == Type::Date;
    bool placeholder = first == last && at(first).kind == TokenKind::Placeholder;
    if (date_column || (placeholder && engine_ == Engine::SQLite)) {
      // Already a date (a bound date parameter, or a date column): the value itself.
      replace(cast.cast, "");
      remove_tokens(sig_[last] + 1, sig_[cast.close - 1]);
    } else if (placeholder) {
      replace(cast.close - 1, "TIMESTAMP");
    } else if (engine_ == Engine::SQLite) {
      replace(cast.cast, "ydm_datetime");
      remove_tokens(sig_[last] + 1, sig_[cast.close - 1]);
    } else {
      std::string text = "CAST((" + render(sig_[first], sig_[last] + 1) + ") AS TEXT)";
      replace(cast.cast, fmt::format("CAST(to_timestamp({0}, CASE WHEN {0} ~ '^[0-9]{{8}}' THEN "
                                     "'YYYYMMDD HH24:MI:SS' ELSE 'YYYY-DD-MM HH24:MI:SS' END) AS TIMESTAMP)",
                                     text));
      remove_tokens(sig_[cast.open], sig_[cast.close]);
    }
  }

  std::string date_literal(const std::string& date) const { return sql::date_literal(date, engine_); }

  // A column reference starting at position p: NAME or TABLE.NAME (or SCHEMA.TABLE.NAME).
  std::optional<Column> column_at(size_t p) const {
    if (p >= count() || !is_name(at(p)) || (at(p).kind == TokenKind::Word && is_clause_word(at(p))))
      return std::nullopt;
    std::vector<std::string> parts{name_text(at(p))};
    size_t q = p;
    while (q + 2 < count() && op_is(at(q + 1), ".") && is_name(at(q + 2))) {
      parts.push_back(name_text(at(q + 2)));
      q += 2;
    }
    if (q + 1 < count() && op_is(at(q + 1), "(")) return std::nullopt;  // a function call
    Column c{p, q, parts.size() > 1 ? parts[parts.size() - 2] : std::string(), parts.back()};
    return c;
  }

  // The column reference ending at position p.
  std::optional<Column> column_ending_at(size_t p) const {
    if (p >= count() || !is_name(at(p))) return std::nullopt;
    size_t first = p;
    while (first >= 2 && op_is(at(first - 1), ".") && is_name(at(first - 2))) first -= 2;
    std::optional<Column> c = column_at(first);
    if (!c || c->last != p) return std::nullopt;
    return c;
  }

  std::optional<Type> type_of(const Column& c) const {
    if (!types_) return std::nullopt;
    if (!c.table.empty()) {
      std::string key = upper_ascii(c.table);
      for (const auto& [label, table] : labels_)
        if (label == key) return types_(table, c.name);
      return types_(c.table, c.name);
    }
    std::string key = upper_ascii(c.name);
    if (std::any_of(labels_.begin(), labels_.end(), [&](const auto& l) { return l.first == key; }))
      return std::nullopt;  // a table or alias, not a column
    for (const std::string& table : tables_)
      if (std::optional<Type> t = types_(table, c.name)) return t;
    return std::nullopt;
  }

  // Whether an operand starting at p stands alone on its left (nothing binds tighter before it).
  bool open_before(size_t p) const {
    if (p == 0) return true;
    const Token& t = at(p - 1);
    return op_is(t, "(") || op_is(t, ",") || op_is(t, ";") ||
           word_in(t, {"AND", "OR", "NOT", "WHERE", "ON", "HAVING", "WHEN", "THEN", "ELSE", "SELECT", "SET",
                       "DISTINCT", "RETURNING"});
  }

  // Whether an operand ending at p stands alone on its right.
  bool open_after(size_t p) const {
    if (p + 1 >= count()) return true;
    const Token& t = at(p + 1);
    return op_is(t, ")") || op_is(t, ",") || op_is(t, ";") ||
           word_in(t, {"AND", "OR", "THEN", "ELSE", "END", "WHEN", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION",
                       "EXCEPT", "INTERSECT", "OFFSET", "AS", "ASC", "DESC", "FROM", "WHERE", "ON", "INNER", "LEFT",
                       "RIGHT", "FULL", "CROSS", "JOIN", "RETURNING", "FETCH", "FOR"});
  }

  bool is_literal(size_t p) const {
    return p < count() && at(p).kind == TokenKind::String && at(p).text.front() == '\'' &&
           string_is_closed(at(p).text);
  }

  static bool is_comparison(const Token& t) {
    if (t.kind != TokenKind::Operator) return false;
    return t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == ">" ||
           t.text == "<=" || t.text == ">=" || t.text == "==";
  }

  // Literals are lifted only where the placeholders are all "?" in order and no cast repeats a
  // part of the statement in its translation.
  bool liftable() const {
    if (!casts_.empty()) return false;
    for (size_t p = 0; p < count(); ++p) {
      const Token& t = at(p);
      if (t.kind == TokenKind::Placeholder && t.text != "?") return false;
      bool named = t.kind == TokenKind::Operator && (t.text == ":" || t.text == "@");
      if ((t.kind == TokenKind::Placeholder || named) && sig_[p] + 1 < tokens_.size() &&
          (tokens_[sig_[p] + 1].kind == TokenKind::Number || tokens_[sig_[p] + 1].kind == TokenKind::Word))
        return false;  // ?1, :name, @name
    }
    return true;
  }

  // X.ANO || X.MES op 'yyyymm...' (op >=, >, <=, <) can use no index; the same test with a range
  // on X.ANO beside it can. Below: X.ANO is less than the year with its last digit one more, which
  // every row the test selects satisfies. Above: X.ANO is at least the year, which holds for every
  // row the test selects whose year is written with its four digits, as every writer writes it.
  void add_period_ranges() {
    for (size_t p = 1; p + 1 < count(); ++p) {
      const Token& op = at(p);
      bool above = op_is(op, ">=") || op_is(op, ">");
      if (!(above || op_is(op, "<=") || op_is(op, "<")) || !is_literal(p + 1) || !open_after(p + 1)) continue;
      std::optional<Column> month = column_ending_at(p - 1);
      if (!month || month->first < 2 || !op_is(at(month->first - 1), "||")) continue;
      std::optional<Column> year = column_ending_at(month->first - 2);
      if (!year || !open_before(year->first)) continue;
      if (upper_ascii(year->name) != "ANO" || upper_ascii(month->name) != "MES" ||
          upper_ascii(year->table) != upper_ascii(month->table))
        continue;
      if (type_of(*year) != Type::Text || type_of(*month) != Type::Text) continue;
      std::string column = render(sig_[year->first], sig_[year->last] + 1);
      if (int k = literal_of_[sig_[p + 1]]; k >= 0)
        uses_[static_cast<size_t>(k)].steps.push_back({.period = true, .above = above, .column = column});
      std::optional<std::string> range = period_range(column, above, at(p + 1).text);
      if (!range) continue;
      before_[sig_[year->first]] += "(";
      after_[sig_[p + 1]] += *range;
    }
  }

  void translate_comparisons() {
    for (size_t p = 1; p + 1 < count(); ++p) {
      const Token& t = at(p);
      if (is_comparison(t)) {
        std::optional<Column> left = column_ending_at(p - 1);
        if (left && open_before(left->first) && is_literal(p + 1) && open_after(p + 1)) {
          translate_literal(p + 1, *left);
        } else if (is_literal(p - 1) && open_before(p - 1)) {
          std::optional<Column> right = column_at(p + 1);
          if (right && open_after(right->last)) translate_literal(p - 1, *right);
        }
      } else if (word_is(t, "BETWEEN")) {
        std::optional<Column> column = column_before_keyword(p);
        if (column && open_before(column->first) && is_literal(p + 1) && p + 3 < count() &&
            word_is(at(p + 2), "AND") && is_literal(p + 3) && open_after(p + 3)) {
          translate_literal(p + 1, *column);
          translate_literal(p + 3, *column);
        }
      } else if (word_is(t, "IN") && op_is(at(p + 1), "(")) {
        std::optional<Column> column = column_before_keyword(p);
        if (!column || !open_before(column->first)) continue;
        std::vector<size_t> literals;
        size_t q = p + 2;
        while (is_literal(q)) {
          literals.push_back(q);
          if (q + 1 < count() && op_is(at(q + 1), ",")) {
            q += 2;
          } else {
            break;
          }
        }
        if (literals.empty() || literals.back() + 1 >= count() || !op_is(at(literals.back() + 1), ")")) continue;
        for (size_t l : literals) translate_literal(l, *column);
      }
    }
  }

  // The column before BETWEEN or IN at p, past a NOT.
  std::optional<Column> column_before_keyword(size_t p) const {
    size_t before = p - 1;
    if (word_is(at(before), "NOT")) {
      if (before == 0) return std::nullopt;
      --before;
    }
    return column_ending_at(before);
  }

  void translate_literal(size_t p, const Column& column) {
    std::optional<Type> type = type_of(column);
    if (!type) return;
    if (int k = literal_of_[sig_[p]]; k >= 0) uses_[static_cast<size_t>(k)].steps.push_back({.type = *type});
    LiteralChange change = literal_change(*type, at(p).text, engine_);
    if (change.replaced) replace(p, std::move(*change.replaced));
    if (change.lifted) lift(p, std::move(*change.lifted));
  }

  // Only literals of the WHERE and ON conditions are lifted: a value in the select list, GROUP BY
  // or ORDER BY would be a different expression to the engine in each place it stands.
  void lift(size_t p, Param value) {
    if (in_condition(p)) lifted_[sig_[p]] = std::move(value);
  }

  bool in_condition(size_t p) {
    if (clause_.empty()) {
      clause_.resize(count());
      std::vector<std::string_view> open{""};
      for (size_t q = 0; q < count(); ++q) {
        const Token& t = at(q);
        if (op_is(t, "(")) {
          open.push_back(open.back());
        } else if (op_is(t, ")")) {
          if (open.size() > 1) open.pop_back();
        } else if (t.kind == TokenKind::Word) {
          static constexpr std::string_view kClauses[] = {"SELECT", "FROM",      "WHERE", "ON",    "GROUP",  "HAVING",
                                                          "ORDER",  "LIMIT",     "SET",   "VALUES", "RETURNING",
                                                          "UNION",  "JOIN",      "USING", "OFFSET", "FETCH",  "WINDOW"};
          for (std::string_view k : kClauses)
            if (word_is(t, k)) open.back() = k;
        }
        clause_[q] = open.back() == "WHERE" || open.back() == "ON";
      }
    }
    return clause_[p];
  }

  std::vector<Token> tokens_;
  Engine engine_;
  const ColumnTypes& types_;
  size_t statement_size_;
  std::vector<size_t> sig_;  // indices of the tokens that are neither blanks nor comments
  std::vector<std::optional<std::string>> replaced_;
  std::vector<bool> removed_;
  std::vector<std::pair<std::string, std::string>> labels_;  // upper-cased label or alias -> table
  std::vector<std::string> tables_;                         // FROM tables in order
  std::vector<Cast> casts_;
  // For what is sent only: literals lifted into bound values, and texts added before and after
  // tokens (by token index).
  std::map<size_t, Param> lifted_;
  std::vector<bool> clause_;  // by position in sig_: whether it stands in a WHERE or ON condition
  std::map<size_t, std::string> before_, after_;
  // The text literals, numbered in order (by token index; -1 for other tokens), and what the
  // translation did with each.
  std::vector<int> literal_of_;
  int literal_count_ = 0;
  std::vector<detail::LiteralUse> uses_;
};

}  // namespace

std::string translate(std::string_view statement, Engine engine, const ColumnTypes& types) {
  return Translator(statement, engine, types).run();
}

namespace detail {

void render_shape(const Shape& shape, std::span<LiteralOutcome> outcomes,
                  std::span<const std::string_view> literals, Engine engine, Translation& out) {
  auto literal = [&](int k) -> std::string_view {
    const LiteralOutcome& o = outcomes[static_cast<size_t>(k)];
    return o.replaced ? std::string_view(*o.replaced) : literals[static_cast<size_t>(k)];
  };
  out.traced.clear();
  for (const Piece& piece : shape.traced) {
    out.traced += piece.text;
    if (piece.literal >= 0) out.traced += literal(piece.literal);
  }
  out.unlifted.clear();
  for (const Piece& piece : shape.unlifted) {
    out.unlifted += piece.text;
    if (piece.literal >= 0) {
      out.unlifted += literal(piece.literal);
      out.unlifted += outcomes[static_cast<size_t>(piece.literal)].after;
    }
  }
  out.slots.clear();
  if (std::none_of(outcomes.begin(), outcomes.end(), [](const LiteralOutcome& o) { return o.lifted.has_value(); })) {
    out.sent = out.unlifted;
    return;
  }
  out.sent.clear();
  int own = 0;
  // As render_sent marks a placeholder: apart from a word before it and after it.
  auto mark = [&](Slot slot, bool blank_after) {
    out.slots.push_back(std::move(slot));
    if (!out.sent.empty() && is_word_char(static_cast<unsigned char>(out.sent.back()))) out.sent += ' ';
    if (engine == Engine::PostgreSQL) {
      out.sent += '$';
      out.sent += std::to_string(out.slots.size());
    } else {
      out.sent += '?';
    }
    if (blank_after) out.sent += ' ';
  };
  for (const Piece& piece : shape.sent) {
    out.sent += piece.text;
    if (piece.placeholder) mark(Slot{own++, {}}, piece.blank_after);
    if (piece.literal < 0) continue;
    LiteralOutcome& o = outcomes[static_cast<size_t>(piece.literal)];
    if (o.lifted) {
      mark(Slot{-1, std::move(*o.lifted)}, piece.blank_after);
    } else {
      out.sent += literal(piece.literal);
    }
    out.sent += o.after;
  }
}

namespace {

// The text literals of a statement and the rest of it, the literals each taken out whole: the
// rest, its pieces joined by a quote (which none of them holds), is the same for every statement
// that differs only in its literals. False for what the tokenizer may read otherwise than as plain
// text and literals (comments, quoted names, dollar quotes, "$1") and for an unterminated literal.
bool split_literals(std::string_view s, std::string& rest, std::vector<std::string_view>& literals) {
  rest.clear();
  literals.clear();
  size_t i = 0;
  while (i < s.size()) {
    size_t special = i;
    while (special < s.size() && s[special] != '\'' && s[special] != '"' && s[special] != '$' && s[special] != '-' &&
           s[special] != '/')
      ++special;
    rest.append(s.substr(i, special - i));
    i = special;
    if (i == s.size()) break;
    char c = s[i];
    if (c == '"' || c == '$') return false;
    if (c == '-' || c == '/') {
      if (i + 1 < s.size() && s[i + 1] == (c == '-' ? '-' : '*')) return false;
      rest += c;
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (;;) {
      size_t quote = s.find('\'', j);
      if (quote == std::string_view::npos) return false;
      if (quote + 1 < s.size() && s[quote + 1] == '\'') {
        j = quote + 2;
        continue;
      }
      j = quote + 1;
      break;
    }
    literals.push_back(s.substr(i, j - i));
    rest += '\'';
    i = j;
  }
  return true;
}

}  // namespace
}  // namespace detail

namespace {
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
}  // namespace

// A translation kept: by the system's text, or by its shape for statements that differ only in
// their literals.
struct TranslationCache::Kept {
  std::unordered_map<std::string, Translation, TextHash, std::equal_to<>> texts;
  // The statements without literals translated last (a report's keyed fetches, sent again and
  // again), found by comparing the text rather than hashing it.
  struct Recent {
    std::string statement;
    const Translation* translation = nullptr;
  };
  std::array<Recent, 8> recent;
  size_t next_recent = 0;
  std::unordered_map<std::string, detail::Shape, TextHash, std::equal_to<>> shapes;
  Translation scratch;
  std::string rest;
  std::vector<std::string_view> literals;
  std::vector<detail::LiteralOutcome> outcomes;
};

TranslationCache::TranslationCache(Engine engine, size_t capacity)
    : engine_(engine), capacity_(capacity), kept_(std::make_unique<Kept>()) {}
TranslationCache::~TranslationCache() = default;

void TranslationCache::forget_texts() {
  kept_->texts.clear();
  for (Kept::Recent& r : kept_->recent) r.translation = nullptr;
  ++generation_;
}

void TranslationCache::clear() {
  forget_texts();
  kept_->shapes.clear();
}

bool TranslationCache::kept(const Translation& translation) const { return &translation != &kept_->scratch; }

const Translation& TranslationCache::translate(std::string_view statement, const ColumnTypes& types) {
  Kept& k = *kept_;
  // A statement with literals is mostly one of many of its shape; one without, one sent again.
  const bool quoted = statement.find('\'') != std::string_view::npos;
  if (!quoted)
    for (const Kept::Recent& r : k.recent)
      if (r.translation && r.statement == statement) return *r.translation;
  bool split = quoted && detail::split_literals(statement, k.rest, k.literals) && !k.literals.empty();
  if (split) {
    if (auto shape = k.shapes.find(k.rest); shape != k.shapes.end()) {
      const detail::Shape& s = shape->second;
      if (s.usable) {
        k.outcomes.clear();
        bool same = true;
        for (size_t i = 0; i < k.literals.size() && same; ++i) {
          k.outcomes.push_back(detail::literal_outcome(s.literals[i], k.literals[i], engine_));
          same = k.outcomes.back().periods == s.periods[i];
        }
        if (same) {
          detail::render_shape(s, k.outcomes, k.literals, engine_, k.scratch);
          ++shared_;
          return k.scratch;
        }
      }
      split = false;  // the shape is known: this statement is translated whole, and not kept by it
    }
  }
  auto remember = [&](const Translation& t) -> const Translation& {
    if (!quoted) {
      Kept::Recent& r = k.recent[k.next_recent];
      r.statement.assign(statement);
      r.translation = &t;
      k.next_recent = (k.next_recent + 1) % k.recent.size();
    }
    return t;
  };
  if (auto known = k.texts.find(statement); known != k.texts.end()) return remember(known->second);
  Translator translator(statement, engine_, types);
  Translation translation = translator.run_for_sending();
  if (split) {
    if (k.shapes.size() >= capacity_) k.shapes.clear();
    k.shapes.emplace(k.rest, translator.shape(translation, k.literals));
  }
  if (k.texts.size() >= capacity_) forget_texts();
  return remember(k.texts.emplace(std::string(statement), std::move(translation)).first->second);
}

Translation translate_for_sending(std::string_view statement, Engine engine, const ColumnTypes& types) {
  return Translator(statement, engine, types).run_for_sending();
}

void check_own_params(const Translation& translation, std::span<const Param> params) {
  size_t own = std::count_if(translation.slots.begin(), translation.slots.end(), [](const Slot& s) { return s.param >= 0; });
  if (own != params.size())
    throw Error(kErrorStatement,
                fmt::format("the statement has {} placeholders but {} parameters were given", own, params.size()));
}

std::vector<Param> bound_values(const Translation& translation, std::span<const Param> params) {
  check_own_params(translation, params);
  std::vector<Param> values;
  values.reserve(translation.slots.size());
  for (const Slot& slot : translation.slots) values.push_back(slot.param >= 0 ? params[slot.param] : slot.value);
  return values;
}

}  // namespace dara::sql
