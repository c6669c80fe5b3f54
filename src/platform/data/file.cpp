#include "platform/data/file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/dialect.h"

namespace dara::data {
namespace {

bool is_duplicate(const sql::Error& e) {
  // PostgreSQL's unique_violation, SQLite's constraint codes (primary and extended).
  if (e.sqlstate() == "23505") return true;
  if (e.code() == 19 || e.code() == 2067 || e.code() == 1555) return true;
  std::string_view what = e.what();
  return what.find("UNIQUE constraint") != std::string_view::npos;
}

nlohmann::json traced_values(const Record& r, const Key& k) {
  nlohmann::json values = nlohmann::json::array();
  for (int c : k.components) values.push_back(trace::text(r.get(c).to_text()));
  return values;
}

// The most characters a text field holds: a zero-terminated text one less than its capacity.
size_t text_room(const Field& f) {
  return f.kind == FieldKind::CString ? static_cast<size_t>(std::max(f.size - 1, 0)) : static_cast<size_t>(f.size);
}

const Field* column_of(const Table& t, std::string_view column) {
  for (const Field& f : t.fields)
    if (rt::equal_nocase(f.column, column)) return &f;
  return nullptr;
}

// The text literals a pass-through statement writes into text fields, cut to the fields'
// capacity: UPDATE t SET col = 'text', ... and INSERT INTO t (col, ...) VALUES ('text', ...), ...
// Anything else (expressions, other statements) is left as written.
class LiteralFitter {
 public:
  explicit LiteralFitter(std::string_view statement) : tokens_(sql::tokenize(statement)) {
    for (size_t i = 0; i < tokens_.size(); ++i)
      if (tokens_[i].kind != sql::TokenKind::Space && tokens_[i].kind != sql::TokenKind::Comment) sig_.push_back(i);
    replaced_.resize(tokens_.size());
  }

  // The statement with its over-long literals cut; `cut` counts them.
  std::string run(size_t& cut) {
    cut = 0;
    if (word(0, "UPDATE")) update();
    else if (word(0, "INSERT") && word(1, "INTO")) insert();
    std::string out;
    for (size_t i = 0; i < tokens_.size(); ++i) out += replaced_[i] ? *replaced_[i] : std::string(tokens_[i].text);
    cut = cut_;
    return out;
  }

 private:
  const sql::Token* at(size_t p) const { return p < sig_.size() ? &tokens_[sig_[p]] : nullptr; }
  bool word(size_t p, std::string_view w) const {
    const sql::Token* t = at(p);
    return t && t->kind == sql::TokenKind::Word && rt::equal_nocase(t->text, w);
  }
  bool op(size_t p, std::string_view o) const {
    const sql::Token* t = at(p);
    return t && t->kind == sql::TokenKind::Operator && t->text == o;
  }
  bool literal(size_t p) const {
    const sql::Token* t = at(p);
    return t && t->kind == sql::TokenKind::String && t->text.size() >= 2 && t->text.front() == '\'' &&
           t->text.back() == '\'';
  }
  bool name(size_t p) const {
    const sql::Token* t = at(p);
    return t && (t->kind == sql::TokenKind::Word || t->kind == sql::TokenKind::QuotedName);
  }
  std::string name_text(size_t p) const {
    std::string_view t = at(p)->text;
    if (at(p)->kind == sql::TokenKind::QuotedName && t.size() >= 2) t = t.substr(1, t.size() - 2);
    return std::string(t);
  }
  // A table name at p (schema.table taken as table); moves p past it.
  const Table* table_at(size_t& p) const {
    if (!name(p)) return nullptr;
    std::string n = name_text(p++);
    while (op(p, ".") && name(p + 1)) {
      n = name_text(p + 1);
      p += 2;
    }
    return find_table(n);
  }
  // A column reference at p (alias.column taken as column); moves p past it.
  std::string column_at(size_t& p) const {
    std::string n = name_text(p++);
    while (op(p, ".") && name(p + 1)) {
      n = name_text(p + 1);
      p += 2;
    }
    return n;
  }
  // Whether the value starting at p is the literal alone: it ends before a "," or a `closers`.
  bool alone(size_t p, std::initializer_list<std::string_view> closers) const {
    if (!literal(p)) return false;
    if (!at(p + 1) || op(p + 1, ",") || op(p + 1, ";")) return true;
    for (std::string_view c : closers)
      if (op(p + 1, c) || word(p + 1, c)) return true;
    return false;
  }
  // Past the value at p, to the "," or the end of the list at depth 0.
  size_t skip_value(size_t p, std::initializer_list<std::string_view> closers) const {
    int depth = 0;
    for (; at(p); ++p) {
      if (op(p, "(")) ++depth;
      if (depth == 0) {
        if (op(p, ",") || op(p, ";")) return p;
        for (std::string_view c : closers)
          if (op(p, c) || word(p, c)) return p;
      }
      if (op(p, ")")) --depth;
    }
    return p;
  }
  void fit(size_t p, const Table& t, const Field* f) {
    if (!f || !f->is_text()) return;
    std::string text = sql::literal_text(at(p)->text);
    if (text.size() <= text_room(*f)) return;
    std::string kept = text.substr(0, text_room(*f));
    ++cut_;
    trace::emit("write.cut", {{"table", t.label},
                              {"field", f->name},
                              {"text", trace::text(text)},
                              {"length", text.size()},
                              {"capacity", kept.size()}});
    replaced_[sig_[p]] = sql::quote_literal(kept);
  }

  void update() {
    size_t p = 1;
    const Table* t = table_at(p);
    if (!t) return;
    if (word(p, "AS")) ++p;
    if (!word(p, "SET") && name(p)) ++p;  // an alias
    if (!word(p, "SET")) return;
    ++p;
    const std::initializer_list<std::string_view> closers{"WHERE", "FROM", "RETURNING"};
    while (name(p)) {
      std::string column = column_at(p);
      if (!op(p, "=")) return;
      ++p;
      if (alone(p, closers)) fit(p, *t, column_of(*t, column));
      p = skip_value(p, closers);
      if (!op(p, ",")) return;
      ++p;
    }
  }

  void insert() {
    size_t p = 2;
    const Table* t = table_at(p);
    if (!t || !op(p, "(")) return;
    std::vector<const Field*> columns;
    for (++p; name(p); ++p) {
      columns.push_back(column_of(*t, column_at(p)));
      if (!op(p, ",")) break;
    }
    if (!op(p, ")") || !word(p + 1, "VALUES")) return;
    p += 2;
    while (op(p, "(")) {
      ++p;
      for (size_t i = 0; at(p) && !op(p, ")"); ++i) {
        if (alone(p, {")"}) && i < columns.size()) fit(p, *t, columns[i]);
        p = skip_value(p, {")"});
        if (op(p, ",")) ++p;
        else break;
      }
      if (!op(p, ")")) return;
      ++p;
      if (!op(p, ",")) return;
      ++p;
    }
  }

  std::vector<sql::Token> tokens_;
  std::vector<size_t> sig_;
  std::vector<std::optional<std::string>> replaced_;
  size_t cut_ = 0;
};

}  // namespace

std::string fit_statement_literals(std::string_view statement, size_t* cut) {
  if (cut) *cut = 0;
  std::string first = sql::leading_keyword(statement);
  if (first != "UPDATE" && first != "INSERT") return std::string(statement);
  size_t count = 0;
  std::string out = LiteralFitter(statement).run(count);
  if (cut) *cut = count;
  return out;
}

std::string column_list(const Table& table, std::string_view qualifier) {
  std::string out;
  for (const Field& f : table.fields) {
    if (!out.empty()) out += ", ";
    if (!qualifier.empty()) {
      out += qualifier;
      out += '.';
    }
    out += f.column;
  }
  return out;
}

namespace {

// The tables a report reads by key for every line it prints (a movement line's transaction type,
// article and product, a balance's warehouse) and that no report writes: a key fetched again finds
// what it found, while no statement of the process could have changed a row, without a statement
// of its own.
bool is_reference_table(const Table& table) {
  return table.label == "TRA" || table.label == "ART" || table.label == "PRO" || table.label == "BDG";
}

// Enough for the keys of a run's reference rows (a few MB of rows at most); a run over more
// distinct keys starts again.
constexpr size_t kRememberedFetches = 1024;

// A fetch's statement (the one text kept for its key and pattern of null components, named by
// where it is kept) and values as one text.
// Made into `id`, whose storage serves again.
void fetch_identity(const std::string& statement, std::span<const sql::Param> params, std::string& id) {
  const std::string* kept = &statement;
  id.assign(reinterpret_cast<const char*>(&kept), sizeof kept);
  for (const sql::Param& p : params) {
    id += '\0';
    id += static_cast<char>('0' + static_cast<int>(p.type));
    if (p.value.is_null()) {
      id += 'N';
    } else if (p.value.is_text()) {
      id += 'T';
      id += p.value.text();
    } else {
      id += 'V';
      id += p.value.to_text();
    }
  }
}

}  // namespace

File::File(const Table& table) : table_(&table), remembers_fetches_(is_reference_table(table)) {}

File::~File() { end_statement(); }

Level File::done() {
  error_code_ = 0;
  error_text_.clear();
  return NivelBenigno;
}

Level File::fail(Level lvl, int code, std::string text) {
  error_code_ = code;
  error_text_ = std::move(text);
  return lvl;
}

Read File::read_failed(int code, std::string text) {
  static_cast<void>(fail(NivelFatal, code, std::move(text)));
  return Read::Failed;
}

bool File::check_open() {
  if (open_count_ > 0) return true;
  static_cast<void>(fail(NivelFatal, error::FileNotOpen, "file " + table_->label + " is not open"));
  return false;
}

void File::end_statement() {
  cursor_.reset();
  cursor_connection_.reset();
}

RowTarget& File::target() {
  if (target_.empty()) target_.add(record());  // this thread's buffer, which lives as long as it
  return target_;
}

Level File::open() {
  ++open_count_;
  if (trace::enabled()) trace::emit("open", {{"file", table_->label}, {"count", open_count_}});
  return done();
}

Level File::close() {
  if (open_count_ == 0) return fail(NivelAviso, error::FileNotOpen, "file " + table_->label + " is not open");
  if (--open_count_ == 0) {
    end_statement();
    rejected_ = false;
  }
  if (trace::enabled()) trace::emit("close", {{"file", table_->label}, {"count", open_count_}});
  return done();
}

const Key& File::key_or_first_unique(std::string_view key_name) const {
  // A report fetches by the same key name row after row.
  if (last_key_ && key_name == last_key_name_) return *last_key_;
  const Key* k = key_name.empty() ? table_->first_unique_key() : table_->key(key_name);
  if (k) {
    last_key_name_.assign(key_name);
    last_key_ = k;
  }
  if (!k)
    throw std::out_of_range(key_name.empty() ? table_->label + " has no unique key"
                                             : std::string(key_name) + " is not a key of " + table_->label);
  return *k;
}

std::string File::key_condition(const Key& key, std::vector<sql::Param>& params) const {
  const Record& r = record();
  std::string where;
  for (int c : key.components) {
    where += where.empty() ? " WHERE " : " AND ";
    sql::Param p = r.param(c);
    where += table_->fields[c].column;
    if (p.value.is_null()) {
      where += " IS NULL";  // a date of 0 is stored as NULL
    } else {
      where += " = ?";
      params.push_back(std::move(p));
    }
  }
  return where;
}

Read File::fetch(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return Read::Failed;
  // The key's values as parameters; a null one (a date of 0) is matched with IS NULL, so the text
  // depends on which components are null: built once for each such pattern of each key.
  const Record& r = record();
  fetch_params_.clear();
  uint64_t nulls = 0;
  for (size_t i = 0; i < key.components.size(); ++i) {
    sql::Param p = r.param(key.components[i]);
    if (p.value.is_null()) {
      nulls |= uint64_t{1} << std::min<size_t>(i, 63);
    } else {
      fetch_params_.push_back(std::move(p));
    }
  }
  // A key of more than 63 components (none is declared) would share a pattern: its text is not kept.
  std::string built;
  std::string& statement = key.components.size() < 64 ? fetch_sql_[{&key, nulls}] : built;
  if (statement.empty()) {
    std::vector<sql::Param> unused;
    statement = "SELECT " + column_list(*table_) + " FROM " + table_->sql_name() + key_condition(key, unused);
    std::string order;
    for (int c : key.components) order += (order.empty() ? " ORDER BY " : ", ") + table_->fields[c].column;
    statement += order + " LIMIT 1";
  }
  const std::vector<sql::Param>& params = fetch_params_;
  Read result = Read::Failed;
  // A traced run shows every fetch's statement, so it sends each; one traced with its values (to
  // be measured against what the engine received) sends what an untraced run sends.
  const bool remember = remembers_fetches_ && (!trace::enabled() || sql::trace_values()) && &statement != &built;
  std::string& identity = fetch_identity_;
  Fetched* known = nullptr;
  if (remember) {
    if (fetched_writes_ != sql::write_count() || fetched_.size() >= kRememberedFetches) {
      fetched_.clear();
      fetched_writes_ = sql::write_count();
    }
    fetch_identity(statement, params, identity);
    if (auto it = fetched_.find(identity); it != fetched_.end()) known = &it->second;
  }
  try {
    bool found;
    if (known) {
      found = known->found;
      // The buffer as the first fetch left it, unless the conversion may be traced (a date that is
      // no date) or the row had not every field.
      if (found && (trace::enabled() || known->held.empty())) record().assign_row(known->row);
      else if (found) record().restore(known->held, known->token);
    } else {
      auto cursor = connection().query(statement, params);
      if (!remember) {
        found = cursor->next(target());
      } else {
        found = cursor->next(row_);
        bool kept = fetched_writes_ == sql::write_count();
        Fetched fetched{found, kept && found ? row_ : std::vector<Value>{}, {}};
        bool whole = row_.size() >= static_cast<size_t>(record().size());
        if (found) record().take_row(row_);
        if (kept) {
          if (found && whole) {
            fetched.held = record().held_values();
            static std::atomic<uint64_t> tokens{0};
            fetched.token = ++tokens;
          }
          fetched_.emplace(identity, std::move(fetched));
        }
      }
    }
    if (found) {
      static_cast<void>(done());
      result = Read::Row;
    } else {
      static_cast<void>(fail(NivelAviso, error::RecordNotFound, "no " + table_->label + " row for " + key.name));
      result = Read::NoRow;
    }
  } catch (const sql::Error& e) {
    result = read_failed(error::DatabaseError, e.what());
  }
  if (trace::enabled())
    trace::emit("fetch", {{"file", table_->label},
                          {"key", key.name},
                          {"values", traced_values(record(), key)},
                          {"found", result.row()}});
  return result;
}

Level File::set_sql(std::string_view statement) {
  end_statement();
  rejected_ = false;
  sql_ = std::string(statement);
  if (!check_open()) return NivelFatal;
  // A write through the statement cuts its texts as a write through the buffer does.
  std::string fitted;
  std::string_view sent = sql_;
  if (std::string first = sql::leading_keyword(sql_); first == "UPDATE" || first == "INSERT") {
    fitted = fit_statement_literals(sql_);
    sent = fitted;
  }
  try {
    auto conn = shared_connection();
    cursor_ = conn->query(sent);
    // Columns past the buffer's fields are dropped: they need not be read.
    cursor_->limit_columns(record().size());
    cursor_connection_ = std::move(conn);
    return done();
  } catch (const sql::Error& e) {
    end_statement();
    rejected_ = true;
    return fail(NivelFatal, sql::lost_reading(e) ? error::ReadFailed : error::DatabaseError, e.what());
  }
}

Read File::next() {
  if (!cursor_) {
    // A rejected or lost statement keeps its error for every read that follows.
    if (rejected_) return Read::Failed;
    static_cast<void>(fail(NivelAviso, error::RecordNotFound, "no further row"));
    return Read::NoRow;
  }
  try {
    if (cursor_->next(target())) {
      static_cast<void>(done());
      return Read::Row;
    }
  } catch (const sql::Error& e) {
    end_statement();
    rejected_ = true;
    return read_failed(sql::lost_reading(e) ? error::ReadFailed : error::DatabaseError, e.what());
  }
  end_statement();
  static_cast<void>(fail(NivelAviso, error::RecordNotFound, "no further row"));
  return Read::NoRow;
}

Level File::add() {
  if (!check_open()) return NivelFatal;
  const Record& r = record();
  std::vector<sql::Param> params;
  std::string marks;
  for (int i = 0; i < r.size(); ++i) {
    params.push_back(r.param(i));
    marks += i ? ", ?" : "?";
  }
  std::string statement = "INSERT INTO " + table_->sql_name() + " (" + column_list(*table_) + ") VALUES (" + marks + ")";
  try {
    connection().execute(statement, params);
    return done();
  } catch (const sql::Error& e) {
    if (is_duplicate(e)) return fail(NivelAviso, error::DuplicateKey, e.what());
    return fail(NivelFatal, error::DatabaseError, e.what());
  }
}

Level File::put(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return NivelFatal;
  const Record& r = record();
  std::vector<sql::Param> params;
  std::string sets;
  for (int i = 0; i < r.size(); ++i) {
    if (std::find(key.components.begin(), key.components.end(), i) != key.components.end()) continue;
    sets += (sets.empty() ? "" : ", ") + table_->fields[i].column + " = ?";
    params.push_back(r.param(i));
  }
  if (sets.empty()) return done();  // every field is part of the key: nothing to change
  std::string statement = "UPDATE " + table_->sql_name() + " SET " + sets + key_condition(key, params);
  try {
    if (connection().execute(statement, params) == 0)
      return fail(NivelAviso, error::RecordNotFound, "no " + table_->label + " row for " + key.name);
    return done();
  } catch (const sql::Error& e) {
    if (is_duplicate(e)) return fail(NivelAviso, error::DuplicateKey, e.what());
    return fail(NivelFatal, error::DatabaseError, e.what());
  }
}

Level File::remove(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return NivelFatal;
  std::vector<sql::Param> params;
  std::string statement = "DELETE FROM " + table_->sql_name() + key_condition(key, params);
  try {
    if (connection().execute(statement, params) == 0)
      return fail(NivelAviso, error::RecordNotFound, "no " + table_->label + " row for " + key.name);
    return done();
  } catch (const sql::Error& e) {
    return fail(NivelFatal, error::DatabaseError, e.what());
  }
}

namespace {
std::unordered_map<const Table*, std::unique_ptr<File>>& thread_files() {
  thread_local std::unordered_map<const Table*, std::unique_ptr<File>> files;
  return files;
}
// Counts this thread's reset_files(), after which no file found before is valid.
uint64_t& thread_file_resets() {
  thread_local uint64_t resets = 0;
  return resets;
}
}  // namespace

void reset_files() {
  thread_files().clear();
  ++thread_file_resets();
}

File& file(const Table& table) {
  // A report asks for the same few files on every row: the last ones found are kept. Files live
  // until reset_files(), which forgets them.
  struct Last {
    std::array<std::pair<const Table*, File*>, 8> found{};
    size_t next = 0;
    uint64_t resets = 0;
  };
  thread_local Last last;
  if (last.resets == thread_file_resets())
    for (const auto& [t, f] : last.found)
      if (t == &table) return *f;
  if (last.resets != thread_file_resets()) last = Last{.resets = thread_file_resets()};
  auto& slot = thread_files()[&table];
  if (!slot) slot = std::make_unique<File>(table);
  last.found[last.next] = {&table, slot.get()};
  last.next = (last.next + 1) % last.found.size();
  return *slot;
}

File& file(std::string_view label) { return file(data::table(label)); }

BulkInsert::BulkInsert(std::string_view label, size_t batch_rows)
    : table_(&data::table(label)), batch_rows_(batch_rows ? batch_rows : 1) {
  for (const Field& f : table_->fields) columns_.push_back(f.column);
}

BulkInsert::~BulkInsert() {
  try {
    flush();
  } catch (const sql::Error&) {
  }
}

void BulkInsert::add() {
  const Record& r = buffer(*table_);
  std::vector<sql::Param> row;
  row.reserve(columns_.size());
  for (int i = 0; i < r.size(); ++i) row.push_back(r.param(i));
  pending_.push_back(std::move(row));
  if (pending_.size() >= batch_rows_) flush();
}

void BulkInsert::flush() {
  if (pending_.empty()) return;
  std::vector<std::vector<sql::Param>> rows = std::move(pending_);
  pending_.clear();
  connection().insert_rows(table_->sql_name(), columns_, rows);
  written_ += rows.size();
}

size_t insert_rows(std::string_view label, std::span<const std::string> columns,
                   std::vector<std::vector<sql::Param>> rows) {
  const Table& t = data::table(label);
  std::vector<const Field*> fields;
  for (const std::string& column : columns) {
    auto f = std::find_if(t.fields.begin(), t.fields.end(),
                          [&](const Field& field) { return rt::equal_nocase(field.column, column); });
    if (f == t.fields.end()) throw std::out_of_range(column + " is not a column of " + t.label);
    fields.push_back(&*f);
  }
  size_t cut = 0;
  for (std::vector<sql::Param>& row : rows) {
    for (size_t i = 0; i < row.size() && i < fields.size(); ++i) {
      const Field& f = *fields[i];
      if (!f.is_text() || row[i].value.is_null()) continue;
      std::string given = rt::clip(row[i].value.to_text());
      sql::Param fitted = field_param(f, field_value(f, Value(given)));
      if (fitted.value.text().size() == given.size()) continue;
      ++cut;
      trace::emit("write.cut", {{"table", t.label},
                                {"field", f.name},
                                {"text", trace::text(given)},
                                {"length", given.size()},
                                {"capacity", fitted.value.text().size()}});
      row[i].value = std::move(fitted.value);
    }
  }
  connection().insert_rows(t.sql_name(), columns, rows);
  return cut;
}

}  // namespace dara::data
