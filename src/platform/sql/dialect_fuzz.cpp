// Fuzzes the dialect layer: any text must tokenize back to itself and translate for both engines
// without crashing; a refused date is an Error, never anything else.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/dialect.h"

namespace {

// Some columns of every type, so that the comparison translations run.
std::optional<dara::sql::Type> column_type(std::string_view, std::string_view column) {
  if (column.empty()) return std::nullopt;
  switch (static_cast<unsigned char>(column[0]) % 6) {
    case 0: return dara::sql::Type::Date;
    case 1: return dara::sql::Type::Integer;
    case 2: return dara::sql::Type::Real;
    case 3: return dara::sql::Type::Text;
    case 4: return dara::sql::Type::Time;
    default: return std::nullopt;
  }
}

bool same(const dara::sql::Translation& a, const dara::sql::Translation& b) {
  if (a.traced != b.traced || a.sent != b.sent || a.unlifted != b.unlifted || a.slots.size() != b.slots.size())
    return false;
  for (size_t i = 0; i < a.slots.size(); ++i)
    if (a.slots[i].param != b.slots[i].param || a.slots[i].value.type != b.slots[i].value.type ||
        !(a.slots[i].value.value == b.slots[i].value.value))
      return false;
  return true;
}

// The text with its literals ('...') moved one place on: a statement of the same shape.
std::string rotated_literals(std::string_view text) {
  std::vector<dara::sql::Token> tokens = dara::sql::tokenize(text);
  std::vector<std::string_view> literals;
  for (const dara::sql::Token& t : tokens)
    if (t.kind == dara::sql::TokenKind::String && t.text.front() == '\'') literals.push_back(t.text);
  std::string out;
  size_t k = 0;
  for (const dara::sql::Token& t : tokens) {
    bool literal = t.kind == dara::sql::TokenKind::String && t.text.front() == '\'';
    out += literal ? literals[(++k) % literals.size()] : t.text;
  }
  return out;
}

// A translation through a cache that first saw a statement of the same shape must be the whole one.
void check_cache(std::string_view text, dara::sql::Engine engine, const dara::sql::ColumnTypes& types) {
  std::optional<dara::sql::Translation> whole;
  try {
    whole = dara::sql::translate_for_sending(text, engine, types);
  } catch (const dara::sql::Error&) {
  }
  dara::sql::TranslationCache cache(engine, 4);
  try {
    cache.translate(rotated_literals(text), types);
  } catch (const dara::sql::Error&) {
  }
  try {
    const dara::sql::Translation& kept = cache.translate(text, types);
    if (!whole || !same(kept, *whole)) std::abort();
  } catch (const dara::sql::Error&) {
    if (whole) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string joined;
  bool has_cast = false;
  for (const dara::sql::Token& t : dara::sql::tokenize(text)) {
    joined += t.text;
    has_cast = has_cast || (t.kind == dara::sql::TokenKind::Word && t.text.size() == 4 &&
                            std::toupper(static_cast<unsigned char>(t.text[0])) == 'C' &&
                            std::toupper(static_cast<unsigned char>(t.text[1])) == 'A' &&
                            std::toupper(static_cast<unsigned char>(t.text[2])) == 'S' &&
                            std::toupper(static_cast<unsigned char>(t.text[3])) == 'T');
  }
  if (joined != text) std::abort();
  dara::sql::ColumnTypes types = column_type;
  for (dara::sql::Engine engine : {dara::sql::Engine::SQLite, dara::sql::Engine::PostgreSQL}) {
    try {
      std::string out = dara::sql::translate(text, engine, types);
      // Without column types and without CAST nothing changes for SQLite.
      if (engine == dara::sql::Engine::SQLite && !has_cast && dara::sql::translate(text, engine, {}) != text)
        std::abort();
    } catch (const dara::sql::Error&) {
    }
    check_cache(text, engine, types);
  }
  dara::sql::leading_keyword(text);
  return 0;
}

#ifdef DARA4_FUZZ_REPLAY
// Without libFuzzer: replays the inputs named on the command line.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  return 0;
}
#endif
