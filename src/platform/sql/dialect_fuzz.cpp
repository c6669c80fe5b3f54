// Fuzzes the dialect layer: any text must tokenize back to itself and translate for both engines
// without crashing; a refused date is an Error, never anything else.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
