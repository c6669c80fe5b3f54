/*
 * Checks the expression language from three sides: parsing with its error messages, evaluation in
 * the process, and translation into SQL text with parameters. A World supplies named columns and
 * variables, and bound() parses a text and ties it to that World through resolver closures. The
 * closures look a value up again at each evaluation, so a test can change a variable or swap the
 * current record and evaluate the same expression once more. The last test runs one set of filters
 * over a SQLite table in memory and over the same rows in the process, and compares the ids
 * selected.
 */
#include "platform/expr/expr.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/text.h"

namespace dara::expr {
namespace {

// Folds ASCII letters only and leaves other bytes as they are, so keys do not depend on the
// locale: "glo:ano" and "GLO:Ano" both become "GLO:ANO".
std::string upper_key(std::string_view s) {
  std::string k(s);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return k;
}

// Names of a small world: record fields read from `row`, variables from `vars`, both by any case.
struct World {
  // What SQL needs to know about a column. The current value is kept apart in `row`, so a test can
  // replace the whole record without declaring the columns again.
  struct Column {
    std::string sql;
    sql::Type type;
  };
  std::map<std::string, Column> columns;
  // Needs an entry for each key in `columns`: the closure made by resolver() reads with at(),
  // which throws when the key is missing.
  std::map<std::string, Value> row;
  // The type is declared with the value and not derived from it: GLO:F_D holds the integer 45000
  // and still counts as a date.
  std::map<std::string, std::pair<Value, sql::Type>> vars;

  void column(const std::string& name, std::string sql_name, Value v,
              sql::Type type = sql::Type::Text) {
    columns[upper_key(name)] = {std::move(sql_name), type};
    row[upper_key(name)] = std::move(v);
  }
  // Setting a known name again replaces its value, and expressions already bound see the new one.
  // Their Binding keeps the type it was made with, so a change of type needs a new bind.
  void var(const std::string& name, Value v, sql::Type type = sql::Type::Text) {
    vars[upper_key(name)] = {std::move(v), type};
  }

  // The lambda and the closures it hands out capture `this`, so the World must stay alive, and at
  // the same address, for as long as an expression bound to it is used.
  Resolver resolver() {
    return [this](std::string_view name) -> std::optional<Binding> {
      std::string key = upper_key(name);
      // Columns are searched first, so a name registered both as a column and as a variable
      // resolves to the column.
      if (auto c = columns.find(key); c != columns.end())
        return Binding{Binding::Kind::Column, [this, key] { return row.at(key); }, c->second.sql,
                       c->second.type};
      // The closure captures the key and not the value. That is what lets a later var() call reach
      // an expression bound before it.
      if (vars.count(key))
        return Binding{Binding::Kind::Variable, [this, key] { return vars.at(key).first; }, "",
                       vars.at(key).second};
      // An empty optional means the name is unknown; bind() turns that into an Error that quotes
      // the name and its position.
      return std::nullopt;
    };
  }
};

// The returned expression goes on reading `w`, so it must not outlive it. The non-const reference
// also keeps a caller from passing a temporary World. Parse and bind errors pass through as
// exceptions.
Expression bound(std::string_view text, World& w) {
  Expression e = Expression::parse(text);
  e.bind(w.resolver());
  return e;
}

// Lists the values in placeholder order as plain texts. The type is lost on the way, as the
// integer 5 and the text "5" both give "5", so tests that care about types look at the parameters
// themselves.
std::vector<std::string> param_texts(const CompiledSql& c) {
  std::vector<std::string> out;
  for (const auto& p : c.params) out.push_back(p.value.to_text());
  return out;
}

// The context and records the reports' filters run over.
World listing_world() {
  World w;
  w.var("GLO:CIAUSR", "01");
  w.var("GLO:BODEGA", "02 ");  // a fixed text keeps its padding
  // In lower case, unlike the column it is compared with: UPPER(glo:agrupacion) is worked out
  // before binding, so the parameter expected below is "AG1".
  w.var("GLO:AGRUPACION", "ag1");
  w.var("GLO:AGRUPACION_FIN", "AG9");
  w.var("GLO:ANO", "2023");
  w.var("GLO:MES", "01");
  w.var("GLO:ANO_FINAL", "2024");
  w.var("GLO:MES_FINAL", "12");
  w.column("AAT:COMPANIA", "AAT.COMPANIA", "01");
  w.column("AAT:BODEGA", "AAT.BODEGA", "02");
  w.column("AAT:AGRUPACION", "AAT.AGRUPACION", "AG5");
  w.column("CAI:COMPANIA", "CAI.COMPANIA", "01");
  w.column("CAI:BODEGA", "CAI.BODEGA", "02");
  w.column("CAI:ANO", "CAI.ANO", "2024");
  w.column("CAI:MES", "CAI.MES", "03");
  // The trailing blanks give CLIP(bdg:bodega) something to remove: the record must fall between
  // '01' and '03', although the SQL names the bare column.
  w.column("BDG:BODEGA", "BDG.BODEGA", "02   ");
  w.column("ETN:ESTANTE", "ETN.ESTANTE", "b1");
  w.column("UNI:UND", "UNI.UND", "KG");
  w.column("UEP:UND_EPQ", "UEP.UND_EPQ", "O'BRIEN");
  w.column("ART:COMPANIA", "ART.COMPANIA", "01");
  w.column("ART:BODEGA", "ART.BODEGA", "02");
  w.column("ART:GRUPO", "ART.GRUPO", "15");
  // An empty value lies inside the range >= '' AND <= '', so an empty bound is a real bound here
  // and does not switch the condition off.
  w.column("ART:SUBGRUPO", "ART.SUBGRUPO", "");
  w.column("VSV:IDVARIABLE", "VSV.IDVARIABLE", "Rpt:Logo");
  return w;
}

// Each case fixes whether the record of listing_world() is selected and the exact SQL with its
// parameters. UPPER and CLIP around a column disappear from the SQL, because text comparison
// already ignores ASCII case and trailing blanks. Around a variable they are applied to the value:
// glo:bodega holds "02 " and is expected as "02".
TEST(ExprFilters, TheFiltersTheLaunchWindowsBuild) {
  struct Case {
    const char* filter;
    bool selected;
    const char* sql;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {"UPPER(AAT:COMPANIA) = UPPER(glo:ciausr) and UPPER(AAT:BODEGA) = UPPER(glo:bodega)", true,
       "AAT.COMPANIA = ? AND AAT.BODEGA = ?", {"01", "02"}},
      {"UPPER(AAT:COMPANIA) = UPPER(glo:ciausr) AND UPPER(AAT:BODEGA) = UPPER(glo:bodega) AND "
       "UPPER(AAT:AGRUPACION) >= UPPER(glo:agrupacion) and Upper(AAT:AGRUPACION) <=  "
       "Upper(glo:agrupacion_fin)",
       true,
       "AAT.COMPANIA = ? AND AAT.BODEGA = ? AND AAT.AGRUPACION >= ? AND AAT.AGRUPACION <= ?",
       {"01", "02", "AG1", "AG9"}},
      {"UPPER(CAI:COMPANIA) = UPPER(glo:ciausr) AND UPPER(CAI:BODEGA) = UPPER(glo:bodega) AND "
       "UPPER(CAI:ANO) >= UPPER(glo:ano) and Upper(CAI:MES) >=  Upper(glo:mes) AND UPPER(CAI:ANO) "
       "<= UPPER(glo:ano_final) and Upper(CAI:MES) <=  Upper(glo:mes_final)",
       true,
       "CAI.COMPANIA = ? AND CAI.BODEGA = ? AND CAI.ANO >= ? AND CAI.MES >= ? AND CAI.ANO <= ? AND "
       "CAI.MES <= ?",
       {"01", "02", "2023", "01", "2024", "12"}},
      {"CLIP(bdg:bodega) >= '01' AND CLIP(bdg:bodega) <= '03'", true,
       "BDG.BODEGA >= ? AND BDG.BODEGA <= ?", {"01", "03"}},
      {"CLIP(bdg:bodega) >= '1' AND CLIP(bdg:bodega) <= '3'", false,
       "BDG.BODEGA >= ? AND BDG.BODEGA <= ?", {"1", "3"}},
      {"CLIP(etn:estante) >= 'A1' AND CLIP(etn:estante) <= 'B2'", true,
       "ETN.ESTANTE >= ? AND ETN.ESTANTE <= ?", {"A1", "B2"}},
      {"clip(uni:und) >= 'kg' AND clip(uni:und) <= 'UN'", true, "UNI.UND >= ? AND UNI.UND <= ?",
       {"kg", "UN"}},
      {"clip(uep:und_epq) >= 'O''Brien' AND clip(uep:und_epq) <= 'O''Brien'", true,
       "UEP.UND_EPQ >= ? AND UEP.UND_EPQ <= ?", {"O'Brien", "O'Brien"}},
      {"(UPPER(CLIP(Art:Compania)) = UPPER(CLIP(glo:ciausr)) AND UPPER(CLIP(art:bodega)) = "
       "UPPER(CLIP(glo:bodega)) And Art:grupo >= '10' AND Art:grupo <= '20' And Art:Subgrupo >= '' "
       "AND Art:Subgrupo <= '')",
       true,
       "ART.COMPANIA = ? AND ART.BODEGA = ? AND ART.GRUPO >= ? AND ART.GRUPO <= ? AND "
       "ART.SUBGRUPO >= ? AND ART.SUBGRUPO <= ?",
       {"01", "02", "10", "20", "", ""}},
      {"UPPER(VSV:IDVARIABLE) = 'RPT:LOGO'", true, "VSV.IDVARIABLE = ?", {"RPT:LOGO"}},
  };
  World w = listing_world();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    Expression e = bound(c.filter, w);
    EXPECT_EQ(e.is_true(), c.selected);
    // A condition has a value of its own, the number 1 or 0, which must agree with is_true().
    EXPECT_EQ(e.evaluate(), Value(c.selected ? 1 : 0));
    auto compiled = e.to_sql(sql::Engine::SQLite);
    // ASSERT and not EXPECT, because the lines after it dereference the optional. A failure here
    // ends the test, and the remaining cases do not run.
    ASSERT_TRUE(compiled.has_value());
    EXPECT_EQ(compiled->text, c.sql);
    EXPECT_EQ(param_texts(*compiled), c.params);
    // The type matters as much as the text: '01' sent as a number would lose its leading zero and
    // match other rows.
    for (const auto& p : compiled->params) EXPECT_EQ(p.type, sql::Type::Text);
  }
}

// With CAI:ANO at "2024" the filter holds against "2023" and fails against "2025", without a
// second bind. to_sql() also reads the variable when it is called, so a compiled condition is a
// snapshot and has to be compiled again after a variable changes.
TEST(ExprFilters, BoundVariablesAreReadWhenEvaluated) {
  World w = listing_world();
  Expression e = bound("UPPER(CAI:ANO) >= UPPER(glo:ano)", w);
  EXPECT_TRUE(e.is_true());
  w.var("GLO:ANO", "2025");
  EXPECT_FALSE(e.is_true());
  EXPECT_EQ(param_texts(*e.to_sql(sql::Engine::SQLite)), std::vector<std::string>{"2025"});
}

// Two texts compare byte by byte after folding, two numbers by value, so 2.5 < 10 holds while
// '2.5' < '10' does not, '2' being greater than '1'. A text next to a number is read up to where
// its number ends: ' 7x' counts as 7. For precedence, 1 = 1 OR 1 = 2 AND 1 = 2 gives 1 because AND
// is taken first; with parentheses around the OR the result is 0.
TEST(ExprLanguage, EvaluatesWithTheServersTextRuleAndUsualPrecedence) {
  struct Case {
    const char* text;
    Value result;
  };
  const Case cases[] = {
      // texts: ASCII case and trailing blanks ignored, byte order otherwise
      {"'abc' = 'ABC  '", 1},
      {"'abc ' = ' abc'", 0},
      {"'_' < 'a'", 1},  // folded to lower case: '_' (0x5F) sorts before 'a'
      {"'1' > '03'", 1},
      {"'\xD1' = '\xF1'", 0},  // only ASCII letters fold
      {"'O''Brien' = 'o''brien'", 1},
      // a number against a text compares as numbers
      {"12 = '12'", 1},
      {"0 = ''", 1},
      {"7 = ' 7x'", 1},
      {"2.5 < 10", 1},
      {"'2.5' < '10'", 0},
      // functions and concatenation
      {"UPPER('abc \xF1')", "ABC \xF1"},
      {"CLIP('  a  ')", "  a"},
      {"'a ' & 'b' & 12", "a b12"},
      {"CLIP('a ') & 'b'", "ab"},
      // & binds tighter than comparisons, then NOT, AND, OR
      {"'a' & 'b' = 'ab'", 1},
      {"NOT 1 = 2", 1},
      {"1 = 1 OR 1 = 2 AND 1 = 2", 1},
      {"(1 = 1 OR 1 = 2) AND 1 = 2", 0},
      {"NOT 1 = 1 OR 1 = 1", 1},
      {"NOT (1 = 1 OR 1 = 1)", 0},
      {"NOT NOT 'x'", 1},
      // conditions: non-zero numbers, non-blank texts
      {"'  ' OR 0", 0},
      {"' x' AND 3", 1},
      {"(1 = 1) = 1", 1},
      // keywords and function names in any case
      {"upper('a') = 'A' aNd nOt 'a' <> 'A' Or 0", 1},
      {"Clip('a   ') & 'b'", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Expression e = Expression::parse(c.text);
    // This resolver knows no name at all, so the bind would throw if a keyword or a function were
    // taken for a name.
    e.bind([](std::string_view) { return std::nullopt; });
    EXPECT_EQ(e.evaluate(), c.result);
  }
}

// Both sides pass through upper_key(), the name when it is registered and the name in the text
// when it is resolved, so their spellings need not agree.
TEST(ExprLanguage, NamesBindWithoutRegardToCase) {
  World w;
  w.var("GLO:ANO_INCIAL", "2024");
  w.column("BDG:BODEGA", "BDG.BODEGA", "01");
  EXPECT_TRUE(bound("glo:ano_incial = '2024' AND Bdg:Bodega = '01'", w).is_true());
  EXPECT_TRUE(bound("GLO:Ano_Incial = '2024'", w).is_true());
}

// Positions count from 1, and the end of the text is one past its last character: "(a = b" has six
// characters, so the missing ')' is reported at 7. An open literal is reported where its quote
// starts, not where the text runs out.
TEST(ExprErrors, ParseErrorsNamePositionAndToken) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "empty text is not an expression"},
      {"   ", "empty text is not an expression"},
      {"a = 'abc", "text literal starting at position 5 is not closed"},
      {"a = 'it''s", "text literal starting at position 5 is not closed"},
      {"a = ", "expected a value, a name or '(' at position 5, found end of text"},
      {"a AND AND b", "expected a value, a name or '(' at position 7, found 'AND'"},
      {"(a = b", "expected ')' at position 7, found end of text"},
      {"UPPER(a b", "expected ')' at position 9, found 'b'"},
      {"a = b)", "unexpected ')' at position 6: expected an operator or the end"},
      {"a b", "unexpected 'b' at position 3: expected an operator or the end"},
      {"a = 1 = 1", "unexpected '=' at position 7: comparisons do not chain"},
      {"a == b", "expected a value, a name or '(' at position 4, found '='"},
      {"a = #", "unexpected character '#' at position 5"},
      {"a = \"x\"", "unexpected character '\"' at position 5"},
      {"LOWER(a) = 'x'", "unknown function 'LOWER' at position 1"},
      {"a = NOT b", "expected a value, a name or '(' at position 5, found 'NOT'"},
      {"12abc", "unexpected 'abc' at position 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Expression::parse(c.text);
      // Reached only when parse() did not throw. ADD_FAILURE records that and lets the loop go on
      // with the next case.
      ADD_FAILURE() << "parsed";
    } catch (const Error& e) {
      // Looks for the message inside what(), so wording around it does not break the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Parentheses and NOT both nest, and 5000 levels of either must end in an Error that a caller can
// catch; an exhausted stack could not be caught.
TEST(ExprErrors, DeepNestingIsAnErrorNotACrash) {
  std::string deep(5000, '(');
  EXPECT_THROW(Expression::parse(deep + "1" + std::string(5000, ')')), Error);
  std::string nots;
  for (int i = 0; i < 5000; ++i) nots += "NOT ";
  EXPECT_THROW(Expression::parse(nots + "1"), Error);
  // Long flat chains are fine.
  std::string chain = "1";
  // Length must not count as depth. Each link is true, because & joins 'x' and 'y' before the
  // comparison with 'xy', and 20000 links, four times the depth refused above, must both parse and
  // evaluate.
  for (int i = 0; i < 20000; ++i) chain += " AND 'x' & 'y' = 'xy'";
  Expression e = Expression::parse(chain);
  e.bind([](std::string_view) { return std::nullopt; });
  EXPECT_TRUE(e.is_true());
}

// The message repeats the name as written in the text, not in its folded form. Position 29 is the
// 'g' of glo:nada: the left side takes 19 characters, " = " brings it to 22, and "UPPER(" to 28.
TEST(ExprErrors, UnknownNameIsNamedAtBind) {
  World w = listing_world();
  Expression e = Expression::parse("UPPER(AAT:COMPANIA) = UPPER(glo:nada)");
  try {
    e.bind(w.resolver());
    ADD_FAILURE() << "bound";
  } catch (const Error& err) {
    EXPECT_STREQ(err.what(), "unknown name 'glo:nada' at position 29");
  }
  Expression unbound = Expression::parse("glo:ciausr = '01'");
  // Parsing alone leaves names open, so evaluating before bind() must throw instead of giving some
  // default.
  EXPECT_THROW(unbound.evaluate(), Error);
}

// A bare column compares as it stands, while a side built with & is wrapped in LOWER and RTRIM,
// since an expression does not bring the column's own text rule along. Parts without a column are
// worked out first: glo:desde & 'X' becomes the single parameter "Ab  X", and glo:n = 5 becomes 1,
// tested with <> 0. A literal at the end of a joined text loses its trailing blanks ('x ' gives
// "x"), but one at the start keeps them ("a ").
TEST(ExprSql, ComputedSidesCompareLoweredAndClipped) {
  World w;
  w.column("T:CODE", "T.CODE", "ab");
  w.column("T:NAME", "T.NAME", "x");
  w.column("T:QTY", "T.QTY", 5, sql::Type::Integer);
  // The value is a plain integer, and the declared type is what makes it a date. It may be
  // compared with GLO:F_D, also a date, but the next test expects no SQL for a comparison with the
  // number 45000.
  w.column("T:DAY", "T.DAY", 45000, sql::Type::Date);
  w.var("GLO:DESDE", "Ab  ");
  w.var("GLO:N", 5, sql::Type::Integer);
  w.var("GLO:F_D", 45000, sql::Type::Date);
  struct Case {
    const char* filter;
    const char* sqlite;
    const char* postgresql;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {"CLIP(t:code) & 'x ' = glo:desde", "LOWER(RTRIM(T.CODE || ?)) = LOWER(?)",
       "LOWER(RTRIM(T.CODE || ?) COLLATE \"C\") = LOWER(? COLLATE \"C\")", {"x", "Ab"}},
      {"'a ' & t:code <> t:name", "LOWER(RTRIM(? || T.CODE)) <> LOWER(T.NAME)",
       "LOWER(RTRIM(? || T.CODE) COLLATE \"C\") <> LOWER(T.NAME COLLATE \"C\")", {"a "}},
      {"t:code = glo:desde & 'X'", "T.CODE = ?", "T.CODE = ?", {"Ab  X"}},
      {"t:code = t:name", "T.CODE = T.NAME", "T.CODE = T.NAME", {}},
      {"t:code", "LENGTH(T.CODE) > 0", "LENGTH(T.CODE) > 0", {}},
      {"NOT t:code = 'x' OR t:qty > 2 AND t:qty <= glo:n",
       "NOT (T.CODE = ?) OR T.QTY > ? AND T.QTY <= ?",
       "NOT (T.CODE = ?) OR T.QTY > ? AND T.QTY <= ?", {"x", "2", "5"}},
      {"(t:code = 'a' OR t:code = 'b') AND t:qty", "(T.CODE = ? OR T.CODE = ?) AND T.QTY <> 0",
       "(T.CODE = ? OR T.CODE = ?) AND T.QTY <> 0", {"a", "b"}},
      {"t:qty >= ' 7x'", "T.QTY >= ?", "T.QTY >= ?", {"7"}},
      {"(t:code = 'ab') = 1", "(CASE WHEN T.CODE = ? THEN 1 ELSE 0 END) = ?",
       "(CASE WHEN T.CODE = ? THEN 1 ELSE 0 END) = ?", {"ab", "1"}},
      {"t:day >= glo:f_d", "T.DAY >= ?", "T.DAY >= ?", {"45000"}},
      {"glo:n = 5 AND t:code = 'ab'", "? <> 0 AND T.CODE = ?", "? <> 0 AND T.CODE = ?",
       {"1", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    Expression e = bound(c.filter, w);
    auto lite = e.to_sql(sql::Engine::SQLite);
    auto pg = e.to_sql(sql::Engine::PostgreSQL);
    ASSERT_TRUE(lite && pg);
    EXPECT_EQ(lite->text, c.sqlite);
    EXPECT_EQ(pg->text, c.postgresql);
    EXPECT_EQ(param_texts(*lite), c.params);
  }
  // param_texts() hides types, so they are checked here. The parameter takes the type of the
  // column it meets: the text '7' against an integer column is sent as an integer.
  auto day = bound("t:day >= glo:f_d", w).to_sql(sql::Engine::SQLite);
  EXPECT_EQ(day->params.at(0).type, sql::Type::Date);
  auto qty = bound("t:qty >= '7'", w).to_sql(sql::Engine::SQLite);
  EXPECT_EQ(qty->params.at(0).type, sql::Type::Integer);
}

// When no SQL gives exactly the same rows, to_sql() must return nothing rather than a close match,
// and the filter must still evaluate in the process. For the order of texts, take the euro sign
// and e acute: 0x80 sorts before 0xE9 in Windows-1252, but in UTF-8 the bytes E2 82 AC sort after
// C3 A9.
TEST(ExprSql, WhatSqlCannotReproduceIsLeftToTheProcess) {
  World w;
  w.column("T:CODE", "T.CODE", "ab");
  w.column("T:QTY", "T.QTY", 5, sql::Type::Integer);
  w.column("T:DAY", "T.DAY", 45000, sql::Type::Date);
  w.var("GLO:N", 5, sql::Type::Integer);
  const char* filters[] = {
      "t:code = glo:n",           // a text column read as a number
      "t:code & 'x' = 'abx'",     // the buffer may pad the column that the database stores clipped
      "UPPER(t:qty) = '5'",       // a number shown as text
      "t:code >= '\xE9'",            // Windows-1252 and UTF-8 order non-ASCII texts differently
      "t:code < t:code",          // ordering between two unknown texts
      "t:day >= 45000",           // a date against a number
      "t:day",                    // a date as a condition
      "(t:code = 'ab') & 'x' = '1x'",
  };
  for (const char* f : filters) {
    SCOPED_TRACE(f);
    Expression e = bound(f, w);
    EXPECT_FALSE(e.to_sql(sql::Engine::SQLite).has_value());
    EXPECT_NO_THROW(e.evaluate());
  }
  // Equality with a non-ASCII text is fine: only the order differs between the encodings.
  EXPECT_TRUE(bound("t:code = '\xE9'", w).to_sql(sql::Engine::SQLite).has_value());
}

// ---------------------------------------------------------------------------------------------
// The same filters run in the process and as SQL over a real table must select the same rows.

class SqliteTable {
 public:
  SqliteTable() {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    // Compiled SQL compares bare text columns without LOWER and so depends on COLLATE NOCASE here;
    // without it T.CODE = 'ab' would miss a stored "AB".
    exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, CODE TEXT COLLATE NOCASE NOT NULL, "
         "NAME TEXT COLLATE NOCASE NOT NULL, QTY INTEGER NOT NULL, PRICE REAL NOT NULL)");
  }
  // sqlite3_close() refuses a connection that still has open statements, so the methods below
  // finalize theirs before they return.
  ~SqliteTable() { sqlite3_close(db_); }

  void exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << err;
    // SQLite allocates the message on failure and it must be freed with SQLite's own function,
    // which accepts null when there was no error.
    sqlite3_free(err);
  }

  void insert(int id, std::string_view code, std::string_view name, int qty, double price) {
    sqlite3_stmt* st = prepare("INSERT INTO T VALUES (?, ?, ?, ?, ?)");
    sqlite3_bind_int(st, 1, id);
    // The database holds UTF-8 texts without trailing blanks.
    bind_text(st, 2, rt::clip(code));
    bind_text(st, 3, rt::clip(name));
    sqlite3_bind_int(st, 4, qty);
    sqlite3_bind_double(st, 5, price);
    // An INSERT returns no rows, so one step finishes it. A duplicate id would break the primary
    // key and show up here.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }

  // Rows as a record buffer holds them: Windows-1252, NAME a fixed text of 12 blank-padded.
  std::vector<std::map<std::string, Value>> buffers() {
    std::vector<std::map<std::string, Value>> rows;
    sqlite3_stmt* st = prepare("SELECT ID, CODE, NAME, QTY, PRICE FROM T ORDER BY ID");
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::map<std::string, Value> r;
      // These maps replace World::row directly, without passing through column(), so the keys must
      // already be in the upper-case form of upper_key().
      r["T:ID"] = Value(static_cast<int64_t>(sqlite3_column_int64(st, 0)));
      r["T:CODE"] = Value(text_at(st, 1));
      r["T:NAME"] = Value(rt::fit_fixed(text_at(st, 2), 12));
      r["T:QTY"] = Value(static_cast<int64_t>(sqlite3_column_int64(st, 3)));
      r["T:PRICE"] = Value(sqlite3_column_double(st, 4));
      rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
  }

  // Runs a compiled condition as the WHERE clause and returns the matching ids. A statement that
  // does not prepare fails the test and gives an empty set.
  std::set<int64_t> select_ids(const CompiledSql& where) {
    std::set<int64_t> ids;
    sqlite3_stmt* st = prepare("SELECT ID FROM T WHERE " + where.text);
    if (!st) return ids;
    // SQLite treats a parameter without a value as NULL, which would quietly drop rows, so the
    // placeholders in the text must be as many as the parameters.
    EXPECT_EQ(sqlite3_bind_parameter_count(st), static_cast<int>(where.params.size()));
    for (size_t i = 0; i < where.params.size(); ++i) {
      const sql::Param& p = where.params[i];
      // SQLite numbers parameters from 1, while the vector starts at 0.
      int at = static_cast<int>(i + 1);
      if (p.type == sql::Type::Text) bind_text(st, at, p.value.to_text());
      else if (p.type == sql::Type::Real) sqlite3_bind_double(st, at, p.value.to_number());
      else sqlite3_bind_int64(st, at, p.value.to_int());
    }
    // Kept after the loop, so that an error halfway through is not taken for the end of the rows.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ids.insert(sqlite3_column_int64(st, 0));
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ids;
  }

 private:
  // The caller must finalize the result. On failure it is null and the test has already recorded
  // the error.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_) << " in " << sql;
    return st;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because `utf8`
  // is destroyed on return.
  static void bind_text(sqlite3_stmt* st, int at, std::string_view cp1252) {
    std::string utf8 = rt::cp1252_to_utf8(cp1252);
    sqlite3_bind_text(st, at, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
  // The pointer from SQLite lasts only until the statement moves on, so the text is converted into
  // a string of its own at once. The columns read here are NOT NULL, so there is always a text to
  // convert.
  static std::string text_at(sqlite3_stmt* st, int col) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return rt::utf8_to_cp1252(std::string_view(p, sqlite3_column_bytes(st, col)));
  }

  sqlite3* db_ = nullptr;
};

// Doubling the quotes keeps the value inside its literal: O'Brien becomes 'O''Brien'.
std::string as_literal(std::string_view value) { return "'" + rt::replace_all(value, "'", "''") + "'"; }

TEST(ExprSqlite, FiltersSelectTheSameRowsInTheProcessAndInSql) {
  SqliteTable table;
  // The codes sit where two text rules could part: letter case, leading and trailing blanks,
  // quotes, bytes above 0x7F, and '_', '[' and '`', which lie between 'Z' and 'a' and change
  // places depending on whether letters are folded down or up.
  const char* codes[] = {"01",  "02",    "03",      "1",     "10",     "3",    "A1",  "a1",
                         "B2",  "b",     "_x",      "ab",    "AB",     "Ab  ", "",    "  x",
                         "x y", "O'Brien", "o'BRIEN", "\xD1" "and\xFA", "\xF1" "and\xFA",
                         "\x80uro", "caf\xE9", "CAF\xC9", "caf\x80", "zz",    "Z",      "7x",   "12",  "12.5",
                         "[a]", "`q",    "a'",      "kg",    "UN",     "un ",  "AG5"};
  const char* names[] = {"Alfa", "beta ", "GAMMA", "", "caf\xE9", "O'Neil", "x"};
  int id = 0;
  for (const char* code : codes) {
    ++id;
    // The quantity runs from -5 to 17, so tests such as t:qty < 0 find rows on both sides: row 10
    // gets 70 % 23 - 5 = -4.
    table.insert(id, code, names[id % 7], (id * 7) % 23 - 5, id * 0.75);
  }
  std::vector<std::map<std::string, Value>> rows = table.buffers();

  World w;
  // Only the names, SQL texts and types declared here matter; the values are overwritten when the
  // loop assigns a real record to w.row.
  w.column("T:ID", "T.ID", 0, sql::Type::Integer);
  w.column("T:CODE", "T.CODE", "");
  w.column("T:NAME", "T.NAME", "");
  w.column("T:QTY", "T.QTY", 0, sql::Type::Integer);
  w.column("T:PRICE", "T.PRICE", 0.0, sql::Type::Real);

  // Some ranges change direction with the way they are read: as texts '12' sorts before '7', as
  // numbers after it.
  const std::pair<const char*, const char*> ranges[] = {
      {"01", "03"}, {"a", "B"},    {"O'Brien ", "z"}, {"", "zz"}, {"_", "b"},
      {"1", "3"},   {"AB", "ab"},  {"caf\xE9", "CAF\xC9"},      {"12", "7"},
      {"BETA 01", "gamma 02"}, {"beta", "x"},
  };
  // Both counters guard against passing for nothing, as a to_sql() that always declined would
  // leave no rows to compare. Eleven ranges by 18 filters make 198 comparisons, so at least 149
  // must translate.
  int compared = 0, translated = 0;
  for (auto [desde, hasta] : ranges) {
    w.var("GLO:DESDE", desde);
    w.var("GLO:HASTA", hasta);
    w.var("GLO:N", 4, sql::Type::Integer);
    const std::string filters[] = {
        "CLIP(t:code) >= " + as_literal(rt::clip(desde)) + " AND CLIP(t:code) <= " +
            as_literal(rt::clip(hasta)),
        "UPPER(t:code) >= UPPER(glo:desde) and Upper(t:code) <=  Upper(glo:hasta)",
        "(UPPER(CLIP(t:code)) = UPPER(CLIP(glo:desde)) OR t:name >= glo:hasta)",
        "UPPER(t:name) = UPPER(glo:desde) OR t:code = " + as_literal(desde),
        "t:code = t:name OR t:code <> t:name AND t:qty > glo:n",
        "CLIP(t:name) & t:code >= glo:desde & glo:hasta",
        "CLIP(t:name) & ' ' & t:code = glo:desde",
        "'x' & t:code > 'x' & glo:desde",
        "t:code",
        "NOT t:name OR t:code = ''",
        "t:qty >= glo:desde OR t:price < glo:hasta",
        "t:qty = 12 OR t:price > 1.5 AND NOT (t:code = 'ab' OR t:name < 'b')",
        "(t:code = 'a1') = 1 OR (t:qty < 0) = glo:desde",
        "t:code = 'caf\xC9' OR t:code = '\x80uro' OR t:code < 'b'",
        "t:code >= glo:desde",
        "glo:n > 3 AND t:code <> glo:hasta",
        "t:code = glo:n",
        "t:name & 'q' = 'alfaq'",
    };
    for (const std::string& f : filters) {
      SCOPED_TRACE(f + "   [desde=" + desde + " hasta=" + hasta + "]");
      Expression e = bound(f, w);
      std::set<int64_t> in_process;
      for (const auto& r : rows) {
        // Swapping the record is enough to move the bound expression to the next row, because its
        // closures read w.row each time.
        w.row = r;
        if (e.is_true()) in_process.insert(r.at("T:ID").to_int());
      }
      ++compared;
      auto compiled = e.to_sql(sql::Engine::SQLite);
      if (!compiled) continue;
      ++translated;
      EXPECT_EQ(table.select_ids(*compiled), in_process) << compiled->text;
    }
  }
  // Most filters go to SQL; the few that cannot stay in the process.
  EXPECT_GT(translated, compared * 3 / 4);
}

}  // namespace
}  // namespace dara::expr
