#pragma once
// The dialect layer: the system's SQL was written for a server with its own conventions; each
// engine gets the few constructs it reads otherwise translated, on tokens, never on raw text.
//   CAST('yyyy-dd-mm' AS DATETIME)    the literal is year, day, month -> the engine's date
//   CAST(expr AS DATETIME)             expr read as that server reads a date text
//   <date column> op 'yyyymmdd'        (also 'yyyy/mm/dd', 'yyyy-mm-dd') -> a date literal
//   <number column> op '12' / ''       -> the number 12 / 0
//   <text column> op 'AB  '            -> 'AB' (the server ignores trailing blanks)
//   "?" placeholders                   -> "$1", "$2"... for PostgreSQL
// op is a comparison (=, <>, !=, <, >, <=, >=), BETWEEN ... AND ... or IN (literal, ...).
// Columns are recognised as TABLE.COLUMN (a table label or an alias of the FROM list) or as a bare
// column name of one of the FROM tables. Everything else is sent as written, to the blank.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/sql.h"

namespace dara::sql {

// Throws Error (code kErrorStatement) when a date literal inside CAST(... AS DATETIME) is no date,
// as the server refused such a statement.
std::string translate(std::string_view statement, Engine engine, const ColumnTypes& types);

// A placeholder of what a driver prepares: the caller's parameter `param`, or (param < 0) a
// literal of the statement lifted into a bound value.
struct Slot {
  int param = -1;
  Param value;
};

// A statement as a driver sends it. `traced` is the translation above, values in place: the
// trace records it. `sent` is what is prepared: the same statement with the literals compared with
// a column of known type lifted into placeholders (each bound with the type its translation gave
// it, so the engine compares as it did), so that statements differing only in their values share
// one prepared statement; and the period tests on ANO || MES given a range on ANO an index serves,
// which selects the same rows. `slots` says what each placeholder of `sent` takes, in order; it is
// empty when they are the caller's own, in order.
// `unlifted` is `sent` with the literals in place and the caller's placeholders.
struct Translation {
  std::string traced;
  std::string sent;
  std::vector<Slot> slots;
  std::string unlifted;
};
Translation translate_for_sending(std::string_view statement, Engine engine, const ColumnTypes& types);

// The translations a connection sends, kept: a statement sent again is not translated again, nor
// one that differs from a statement sent earlier only in its text literals (the per-row sums and
// lookups reports build with their values in place), whose translation is the earlier one's with
// each of its own literals translated as the earlier one's in its place. A literal that would
// change the rest of the translation (a period bound that starts with no year) has its statement
// translated whole, as do statements with casts, comments or quoted names. Each kind of entry is
// emptied when `capacity` are kept. The column types must stay the same between clear()s.
class TranslationCache {
 public:
  TranslationCache(Engine engine, size_t capacity);
  ~TranslationCache();
  TranslationCache(const TranslationCache&) = delete;
  TranslationCache& operator=(const TranslationCache&) = delete;

  // What translate_for_sending(statement, engine, types) gives; valid until the next call or clear().
  const Translation& translate(std::string_view statement, const ColumnTypes& types);
  void clear();
  // How many translations came from an earlier statement's.
  size_t shared() const { return shared_; }
  // Whether `translation` is one kept for its statement (valid, as it is, until the generation
  // changes) rather than one made for this statement alone (valid until the next call).
  bool kept(const Translation& translation) const;
  // Counts the times the translations kept were dropped.
  uint64_t generation() const { return generation_; }

 private:
  struct Kept;
  void forget_texts();
  size_t shared_ = 0;
  uint64_t generation_ = 0;
  Engine engine_;
  size_t capacity_;
  std::unique_ptr<Kept> kept_;
};

// The values bound to `translation.sent`: the caller's `params` placed as its slots say. Throws
// Error (kErrorStatement) when `params` are not as many as the statement's own placeholders.
std::vector<Param> bound_values(const Translation& translation, std::span<const Param> params);
// The check bound_values makes, alone: throws Error (kErrorStatement) when `params` are not as many
// as the statement's own placeholders.
void check_own_params(const Translation& translation, std::span<const Param> params);

enum class TokenKind {
  Space,        // blanks, tabs, line ends
  Comment,      // -- to the end of the line, /* ... */
  Word,         // identifiers and keywords
  QuotedName,   // "identifier" with "" inside
  String,       // 'literal' with '' inside
  Number,       // 12, 1.5, .5, 1e3
  Placeholder,  // ?  (and $1 of statements already written for PostgreSQL)
  Operator,     // || <= >= <> != == :: and every other single character
};

struct Token {
  TokenKind kind;
  std::string_view text;  // a view into the statement; the texts of all tokens make it up again
};

// Never fails: an unterminated literal or comment runs to the end of the statement.
std::vector<Token> tokenize(std::string_view statement);

// The first word of the statement upper-cased, past blanks, comments and opening parentheses
// ("SELECT", "WITH", "UPDATE"...); empty when it starts otherwise.
std::string leading_keyword(std::string_view statement);

// The text of a string literal token without its quotes, '' made '.
std::string literal_text(std::string_view token);
// The string literal of a text: quoted, every quote doubled. The one quoter of the system: the
// view language writes its text literals as SQL does (no other escape in either), so filter
// texts and statements both take their literals from here.
std::string quote_literal(std::string_view text);

// Reads a date or date-time text as the server did. Inside CAST(... AS DATETIME) a separated date is
// year, day, month ('2024-31-01'); compared with a date column it is year, month, day. Eight digits
// ('20240131') are always year, month, day. A time may follow after a blank or 'T'.
// Returns "YYYY-MM-DD", or "YYYY-MM-DD hh:mm:ss[.fff]" when the time is not midnight; empty when
// the text is no valid date.
enum class DateOrder { YearMonthDay, YearDayMonth };
std::string normalize_date_text(std::string_view text, DateOrder separated_order);

}  // namespace dara::sql
