// The embedded engine. Statements are prepared and stepped one row at a time; several statements
// may be open at once on one connection, which SQLite allows natively.
//
// A connection keeps its translations (see TranslationCache: a statement that differs from an
// earlier one only in its literals is not translated again) and the statements it prepared, by
// what it sends (see translate_for_sending): a statement sent again (a keyed fetch, a stored
// setting read per row), or one that differs only in its literals, is reset and bound anew, not
// prepared again. A statement in use by an open cursor is not handed out twice: a second cursor
// over the same text gets a statement of its own, which is kept as well when it ends.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/dialect.h"
#include "platform/sql/internal.h"

namespace dara::sql::detail {
namespace {

constexpr int kBusyTimeoutMs = 5000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A statement prepared once, by what is sent: its idle statements.
struct Prepared {
  std::vector<Statement> idle;
};

// Enough for the statements of any procedure; a run that builds texts with their values in them
// (pass-through SQL) would otherwise grow them without end, so each is emptied when full. Texts
// that differ only in their literals share one prepared statement, the literals bound.
constexpr size_t kCachedTexts = 256;
constexpr size_t kCachedStatements = 256;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Shared by a connection and its cursors, so that a cursor never outlives the database handle.
struct Database {
  sqlite3* db = nullptr;
  ColumnTypes types;
  TranslationCache translations{Engine::SQLite, kCachedTexts};                         // by the system's text
  std::unordered_map<std::string, Prepared, TextHash, std::equal_to<>> prepared;         // by what is sent
  uint64_t generation = 0;  // counts the times `prepared` was emptied
  bool utf8 = true;         // the database's texts are in UTF-8 (as every one this system creates)
  // The slots of the translations kept that were sent last, found by the translation's address
  // while neither the translations nor the statements were dropped since.
  struct RecentSlot {
    const Translation* translation = nullptr;
    uint64_t translations_generation = 0;
    uint64_t generation = 0;
    Prepared* slot = nullptr;
  };
  std::array<RecentSlot, 8> recent_slots{};
  size_t next_recent_slot = 0;
  Prepared* recent_slot(const Translation& t) const {
    for (const RecentSlot& r : recent_slots)
      if (r.translation == &t && r.generation == generation && r.translations_generation == translations.generation())
        return r.slot;
    return nullptr;
  }
  void remember_slot(const Translation& t, Prepared* slot) {
    if (!translations.kept(t)) return;
    recent_slots[next_recent_slot] = {&t, translations.generation(), generation, slot};
    next_recent_slot = (next_recent_slot + 1) % recent_slots.size();
  }
  ~Database() {
    prepared.clear();  // finalized before the handle closes
    // As SQLite recommends on closing: it gathers statistics again where the statements run on
    // this connection would plan better with them (rarely anything after a demo's ANALYZE). A
    // database another connection holds locked is left as it is.
    sqlite3_busy_timeout(db, 0);
    sqlite3_exec(db, "PRAGMA optimize", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
  // A statement given back by a cursor or a finished execute, ready to be bound again.
  void give_back(Prepared* slot, uint64_t slot_generation, Statement statement) {
    if (!slot || !statement || slot_generation != generation) return;
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    slot->idle.push_back(std::move(statement));
  }
};

Error error_of(sqlite3* db) {
  return Error(sqlite3_extended_errcode(db), rt::utf8_to_cp1252(one_line(sqlite3_errmsg(db))));
}

[[noreturn]] void fail(sqlite3* db) { throw error_of(db); }

// One statement only: a second one after ";" would silently not run.
Statement prepare(sqlite3* db, std::string_view translated) {
  std::string utf8 = rt::cp1252_to_utf8(translated);
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size()), &raw, &tail) != SQLITE_OK) fail(db);
  Statement statement(raw);
  if (!statement) throw Error(kErrorStatement, "the statement is empty");
  std::string_view rest(tail, utf8.data() + utf8.size() - tail);
  for (const Token& t : tokenize(rest))
    if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment && t.text != ";")
      throw Error(kErrorStatement, "only one statement may be sent at a time");
  return statement;
}

// Eight bytes at a time: a byte of 0x80 or more in any of them.
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kLowBits = 0x0101010101010101ULL;

uint64_t word_at(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

bool is_ascii(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size(), i = 0;
  for (; i + 8 <= n; i += 8)
    if (word_at(p + i) & kHighBits) return false;
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// ASCII without a NUL: the same bytes in Windows-1252, and a text no field cuts short.
bool is_plain(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w = word_at(p + i);
    if ((w & kHighBits) || ((w - kLowBits) & ~w & kHighBits)) return false;
  }
  for (; i < n; ++i)
    if (p[i] == 0 || static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

void bind_one(sqlite3* db, sqlite3_stmt* statement, int i, const Param& p) {
  int rc = SQLITE_OK;
  if (p.value.is_null()) {
    rc = sqlite3_bind_null(statement, i + 1);
  } else if (p.type == Type::Integer) {
    rc = sqlite3_bind_int64(statement, i + 1, p.value.to_int());
  } else if (p.type == Type::Real) {
    rc = sqlite3_bind_double(statement, i + 1, p.value.to_number());
  } else if (p.type == Type::Text && p.value.is_text() && is_ascii(p.value.text())) {
    // The same bytes in UTF-8: bound as they are.
    const std::string& text = p.value.text();
    rc = sqlite3_bind_text(statement, i + 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else if (std::optional<std::string> text = param_text(p)) {
    std::string utf8 = rt::cp1252_to_utf8(*text);
    rc = sqlite3_bind_text(statement, i + 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  } else {
    rc = sqlite3_bind_null(statement, i + 1);
  }
  if (rc != SQLITE_OK) fail(db);
}

// Binds `count` values, the i-th being `at(i)`.
template <class ParamAt>
void bind_all(sqlite3* db, sqlite3_stmt* statement, size_t count, const ParamAt& at) {
  int expected = sqlite3_bind_parameter_count(statement);
  if (expected != static_cast<int>(count))
    throw Error(kErrorStatement,
                fmt::format("the statement has {} placeholders but {} parameters were given", expected, count));
  for (int i = 0; i < expected; ++i) bind_one(db, statement, i, at(static_cast<size_t>(i)));
}

void bind_params(sqlite3* db, sqlite3_stmt* statement, std::span<const Param> params) {
  bind_all(db, statement, params.size(), [&](size_t i) -> const Param& { return params[i]; });
}

// The bytes of a text value, in UTF-8. A UTF-8 database's text is read as the bytes it holds: read
// as a zero-terminated text, a value that points into a page of the database is first copied to
// be terminated.
std::string_view utf8_of(sqlite3_value* value, bool utf8_database) {
  const auto* text = utf8_database ? static_cast<const char*>(sqlite3_value_blob(value))
                                   : reinterpret_cast<const char*>(sqlite3_value_text(value));
  auto size = static_cast<size_t>(sqlite3_value_bytes(value));
  return text ? std::string_view(text, size) : std::string_view();
}

// Column i of the current row into `value`; a text into the text `value` held, whose storage
// serves again (the rows of a statement follow one another in the same values).
void read_column(sqlite3_value* column, bool utf8_database, Value& value) {
  switch (sqlite3_value_type(column)) {
    case SQLITE_INTEGER:
      value.set_int(static_cast<int64_t>(sqlite3_value_int64(column)));
      return;
    case SQLITE_FLOAT:
      value.set_real(sqlite3_value_double(column));
      return;
    case SQLITE_TEXT: {
      std::string_view utf8 = utf8_of(column, utf8_database);
      if (is_ascii(utf8)) value.text_to_fill().assign(utf8);
      else value = Value(rt::utf8_to_cp1252(utf8));
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(column));
      value = Value(std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(column))));
      return;
    }
    default:
      value = Value();
  }
}

class SqliteCursor final : public Cursor {
 public:
  // `slot` is where the statement goes back when the cursor ends (nullptr: finalized). The slots
  // of a database live as long as it does, unless the cache is emptied: `generation` tells.
  SqliteCursor(std::shared_ptr<Database> database, Statement statement, Prepared* slot, uint64_t generation)
      : database_(std::move(database)), statement_(std::move(statement)), slot_(slot), generation_(generation) {
    // The first step runs the statement, so that its errors show where it is sent. A failing first
    // step gives the statement back (the destructor does not run).
    try {
      step();
    } catch (...) {
      give_back();
      throw;
    }
    pending_ = true;
  }

  ~SqliteCursor() override { give_back(); }

  bool next(std::vector<Value>& row) override {
    if (done_) return false;
    if (!pending_) step();
    pending_ = false;
    if (done_) return false;
    int n = std::min(sqlite3_column_count(statement_.get()), limit_);
    row.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      read_column(sqlite3_column_value(statement_.get(), i), database_->utf8, row[static_cast<size_t>(i)]);
    return true;
  }

  // Each column's value found once, and read through it: a text without a conversion goes to the
  // sink straight from the engine's memory.
  bool next(RowSink& sink) override {
    if (done_) return false;
    if (!pending_) step();
    pending_ = false;
    if (done_) return false;
    sqlite3_stmt* statement = statement_.get();
    int n = std::min(sqlite3_column_count(statement), limit_);
    for (int i = 0; i < n; ++i) {
      sqlite3_value* value = sqlite3_column_value(statement, i);
      switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
          sink.integer(i, static_cast<int64_t>(sqlite3_value_int64(value)));
          break;
        case SQLITE_FLOAT:
          sink.real(i, sqlite3_value_double(value));
          break;
        case SQLITE_TEXT: {
          std::string_view text = utf8_of(value, database_->utf8);
          if (is_plain(text.data(), text.size())) {
            sink.text(i, text, true);
          } else {
            converted_ = rt::utf8_to_cp1252(text);
            sink.text(i, converted_, false);
          }
          break;
        }
        case SQLITE_BLOB: {
          const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
          auto size = static_cast<size_t>(sqlite3_value_bytes(value));
          sink.text(i, bytes ? std::string_view(bytes, size) : std::string_view(), false);
          break;
        }
        default:
          sink.null(i);
      }
    }
    return true;
  }

  void limit_columns(int count) override { limit_ = std::max(count, 0); }

  int column_count() const override { return sqlite3_column_count(statement_.get()); }

  std::string column_name(int i) const override {
    const char* name = sqlite3_column_name(statement_.get(), i);
    return name ? rt::utf8_to_cp1252(name) : std::string();
  }

 private:
  void step() {
    int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) return;
    done_ = true;
    std::optional<Error> error;
    if (rc != SQLITE_DONE) error = error_of(database_->db);
    // A finished statement gives its read lock back at once, even while the cursor is kept.
    sqlite3_reset(statement_.get());
    if (error) throw *error;
  }

  void give_back();

  std::shared_ptr<Database> database_;
  Statement statement_;
  Prepared* slot_;
  uint64_t generation_;
  int limit_ = std::numeric_limits<int>::max();  // the columns wanted
  std::string converted_;  // a text of the row in Windows-1252, as the sink is handed it
  bool pending_ = false;  // the row of the last step has not been handed out yet
  bool done_ = false;
};

void SqliteCursor::give_back() {
  database_->give_back(slot_, generation_, std::move(statement_));
  slot_ = nullptr;
}

void ydm_datetime(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  std::string_view input(text ? text : "", sqlite3_value_bytes(args[0]));
  std::string date = normalize_date_text(input, DateOrder::YearDayMonth);
  if (date.empty()) {
    std::string message = fmt::format("conversion failed: '{}' is no year-day-month date", input);
    sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
    return;
  }
  sqlite3_result_text(context, date.c_str(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
}

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(std::shared_ptr<Database> database) : database_(std::move(database)) {}

  Engine engine() const override { return Engine::SQLite; }

  std::unique_ptr<Cursor> query(std::string_view sql, std::span<const Param> params) override {
    Prepared* slot = nullptr;
    Statement statement = send(sql, params, slot);
    // A statement with rows may write too (pass-through SQL, RETURNING): it runs at the first step.
    std::optional<WriteNoted> noted;
    if (!sqlite3_stmt_readonly(statement.get())) noted.emplace();
    return std::make_unique<SqliteCursor>(database_, std::move(statement), slot, database_->generation);
  }

  int64_t execute(std::string_view sql, std::span<const Param> params) override {
    WriteNoted noted;
    Prepared* slot = nullptr;
    Statement statement = send(sql, params, slot);
    uint64_t generation = database_->generation;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      Error error = error_of(db());
      database_->give_back(slot, generation, std::move(statement));
      throw error;
    }
    int64_t changed = sqlite3_stmt_readonly(statement.get()) ? 0 : sqlite3_changes64(db());
    database_->give_back(slot, generation, std::move(statement));
    return changed;
  }

  void execute_script(std::string_view sql) override {
    WriteNoted noted;
    trace_statement(sql, sql);
    char* message = nullptr;
    if (sqlite3_exec(db(), rt::cp1252_to_utf8(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string text = message ? message : sqlite3_errmsg(db());
      sqlite3_free(message);
      throw Error(sqlite3_extended_errcode(db()), rt::utf8_to_cp1252(one_line(text)));
    }
  }

  void begin() override { run("BEGIN"); }
  void commit() override { run("COMMIT"); }
  void rollback() override {
    WriteNoted noted;
    run("ROLLBACK");
  }

  void set_column_types(ColumnTypes types) override {
    database_->types = std::move(types);
    database_->translations.clear();  // they may read otherwise now
    forget_statements();
  }

  void insert_rows(std::string_view table, std::span<const std::string> columns,
                   std::span<const std::vector<Param>> rows) override {
    WriteNoted noted;
    std::string statement_text = insert_statement(table, columns);
    if (trace::enabled()) {
      trace::emit("sql", {{"text", trace::text(statement_text)}, {"sent", trace::text(statement_text)},
                          {"rows", rows.size()}});
    }
    // One transaction for all rows, or a savepoint inside the caller's.
    bool own = sqlite3_get_autocommit(db()) != 0;
    run(own ? "BEGIN" : "SAVEPOINT dara_insert_rows");
    try {
      Statement statement = prepare(db(), statement_text);
      for (const std::vector<Param>& row : rows) {
        bind_params(db(), statement.get(), row);
        if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(db());
        sqlite3_reset(statement.get());
      }
      run(own ? "COMMIT" : "RELEASE dara_insert_rows");
    } catch (...) {
      if (own) {
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
      } else {
        sqlite3_exec(db(), "ROLLBACK TO dara_insert_rows; RELEASE dara_insert_rows", nullptr, nullptr, nullptr);
      }
      throw;
    }
  }

 private:
  sqlite3* db() const { return database_->db; }

  // The statement of `sql`, bound to `params`: an idle one prepared earlier for the same text, or
  // a new one; `slot` is where it goes back.
  Statement send(std::string_view sql, std::span<const Param> params, Prepared*& slot) {
    const Translation& translation = database_->translations.translate(sql, database_->types);
    trace_statement(sql, translation.traced, params);
    // The caller's values and the lifted literals, as the slots place them.
    bool lifted = !translation.slots.empty();
    if (lifted) check_own_params(translation, params);
    auto& cache = database_->prepared;
    Statement statement;
    slot = database_->recent_slot(translation);
    if (!slot) {
      if (auto found = cache.find(translation.sent); found != cache.end()) {
        slot = &found->second;
        database_->remember_slot(translation, slot);
      }
    }
    if (slot) {
      if (!slot->idle.empty()) {
        statement = std::move(slot->idle.back());
        slot->idle.pop_back();
      } else {
        statement = prepare(db(), translation.sent);
      }
    } else {
      try {
        statement = prepare(db(), translation.sent);
        if (cache.size() >= kCachedStatements) forget_statements();
        slot = &cache.emplace(translation.sent, Prepared{}).first->second;
        database_->remember_slot(translation, slot);
      } catch (const Error&) {
        // What the engine refuses with placeholders goes as translated, literals in place: it
        // runs as it did, or fails with the message that quotes the statement as written.
        if (translation.sent == translation.traced) throw;
        statement = prepare(db(), translation.traced);
        lifted = false;
        slot = nullptr;
      }
    }
    try {
      if (lifted) {
        bind_all(db(), statement.get(), translation.slots.size(), [&](size_t i) -> const Param& {
          const Slot& s = translation.slots[i];
          return s.param >= 0 ? params[static_cast<size_t>(s.param)] : s.value;
        });
      } else {
        bind_params(db(), statement.get(), params);
      }
    } catch (...) {
      database_->give_back(slot, database_->generation, std::move(statement));
      throw;
    }
    return statement;
  }

  // Statements in use stay with their cursors and are finalized when these end.
  void forget_statements() {
    database_->prepared.clear();
    ++database_->generation;
  }

  void run(const char* command) {
    if (sqlite3_exec(db(), command, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db());
  }

  std::shared_ptr<Database> database_;
};

}  // namespace

std::unique_ptr<Connection> open_sqlite(const std::string& path) {
  // SQLite counts the memory it allocates under a global mutex by default; nothing reads the
  // count. Takes effect only before the library initializes, so once, before the first open.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
  auto database = std::make_shared<Database>();
  // A connection is used by one thread only (each thread opens its own), so SQLite need not lock
  // it on every call: a row of twelve columns took some forty lock and unlock pairs.
  int rc = sqlite3_open_v2(path.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto refuse = [&](std::string_view why) {
    throw Error(kErrorConnect, fmt::format("cannot open the SQLite database \"{}\": {}", path, why));
  };
  if (rc != SQLITE_OK) refuse(database->db ? sqlite3_errmsg(database->db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(database->db, 1);
  sqlite3_busy_timeout(database->db, kBusyTimeoutMs);
  sqlite3_create_function_v2(database->db, "ydm_datetime", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             ydm_datetime, nullptr, nullptr, nullptr);
  // The file is read lazily: a file that is no database shows only on the first statement.
  if (sqlite3_exec(database->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    refuse(sqlite3_errmsg(database->db));
  auto is_utf8 = [](void* utf8, int, char** values, char**) {
    *static_cast<bool*>(utf8) = values[0] && std::string_view(values[0]) == "UTF-8";
    return 0;
  };
  database->utf8 = false;
  sqlite3_exec(database->db, "PRAGMA encoding", is_utf8, &database->utf8, nullptr);
  return std::make_unique<SqliteConnection>(std::move(database));
}

}  // namespace dara::sql::detail
