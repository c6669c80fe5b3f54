#include "floor.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/data/schema.h"
#include "platform/runtime/text.h"
#include "platform/sql/dialect.h"
#include "platform/sql/internal.h"

namespace dara::bench {

namespace {

std::string first_word(const std::string& sql) {
  size_t start = sql.find_first_not_of(" \t\r\n(");
  if (start == std::string::npos) return {};
  size_t end = start;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
  std::string word = sql.substr(start, end - start);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// The layer's own transaction control: the floor holds one transaction of its own instead.
bool transaction_control(const std::string& sql) {
  std::string w = first_word(sql);
  return w == "BEGIN" || w == "COMMIT" || w == "ROLLBACK" || w == "SAVEPOINT" || w == "RELEASE" || w == "END";
}

bool reads_only(const std::string& sql) {
  std::string w = first_word(sql);
  return w == "SELECT" || w == "WITH" || w == "VALUES" || w == "PRAGMA";
}

std::string short_text(const std::string& sql) { return sql.size() > 200 ? sql.substr(0, 200) + "..." : sql; }

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

FloorTiming sqlite_floor(const std::string& path, const std::vector<FloorStatement>& statements) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    throw std::runtime_error("the floor cannot open " + path + ": " + message);
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  std::map<std::string, sqlite3_stmt*> prepared;
  struct Finalize {
    std::map<std::string, sqlite3_stmt*>& all;
    ~Finalize() {
      for (auto& [text, s] : all) sqlite3_finalize(s);
    }
  } finalize{prepared};
  auto fail = [&](const FloorStatement& s) {
    throw std::runtime_error(fmt::format("the floor's replay failed: {}\n  in {}", sqlite3_errmsg(db.get()),
                                         short_text(s.sent)));
  };
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(fmt::format("the floor's {} failed: {}", sql, sqlite3_errmsg(db.get())));
  };
  FloorTiming t;
  bool writes = false;
  auto start = Clock::now();
  exec("BEGIN");
  for (const FloorStatement& s : statements) {
    if (transaction_control(s.sent)) continue;
    sqlite3_stmt*& st = prepared[s.sent];
    if (!st) {
      if (sqlite3_prepare_v2(db.get(), s.sent.c_str(), static_cast<int>(s.sent.size()), &st, nullptr) != SQLITE_OK)
        fail(s);
      if (!st) continue;  // only a comment or blanks
    } else {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    if (!sqlite3_stmt_readonly(st)) writes = true;
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(s.params.size()))
      throw std::runtime_error(fmt::format("the trace gives {} values to a statement with {} placeholders: {}",
                                           s.params.size(), sqlite3_bind_parameter_count(st), short_text(s.sent)));
    for (size_t i = 0; i < s.params.size(); ++i) {
      const FloorValue& v = s.params[i];
      int n = static_cast<int>(i + 1), rc;
      if (!v.value) rc = sqlite3_bind_null(st, n);
      else if (v.type == 'i') rc = sqlite3_bind_int64(st, n, std::strtoll(v.value->c_str(), nullptr, 10));
      else if (v.type == 'r') rc = sqlite3_bind_double(st, n, std::strtod(v.value->c_str(), nullptr));
      else rc = sqlite3_bind_text(st, n, v.value->data(), static_cast<int>(v.value->size()), SQLITE_STATIC);
      if (rc != SQLITE_OK) fail(s);
    }
    int rc;
    volatile int64_t sink = 0;
    int64_t taken = 0;
    // A caller that stopped early read its rows and closed the statement.
    while ((s.read < 0 || taken < s.read) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      ++taken;
      ++t.rows;
      int columns = sqlite3_column_count(st);
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: sink = sink + sqlite3_column_int64(st, c); break;
          case SQLITE_FLOAT: sink = sink + static_cast<int64_t>(sqlite3_column_double(st, c)); break;
          case SQLITE_TEXT: sink = sink + (sqlite3_column_text(st, c) ? sqlite3_column_bytes(st, c) : 0); break;
          case SQLITE_BLOB: sink = sink + (sqlite3_column_blob(st, c) ? sqlite3_column_bytes(st, c) : 0); break;
          default: break;
        }
        ++t.values;
      }
    }
    if (s.read >= 0 && taken == s.read) continue;
    if (rc != SQLITE_DONE) fail(s);
  }
  exec(writes ? "ROLLBACK" : "COMMIT");
  t.ms = ms_since(start);
  return t;
}

// The libpq side of the floor: commands sent together in one round trip (libpq's pipeline mode),
// as the driver sends a cursor's declaration with its first fetch, and the closing of a finished
// cursor with whatever comes next.
class PgFloor {
 public:
  explicit PgFloor(const std::string& uri) : conn_(PQconnectdb(uri.c_str()), PQfinish) {
    if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK)
      throw std::runtime_error(std::string("the floor cannot connect: ") + (conn_ ? PQerrorMessage(conn_.get()) : ""));
    PQsetClientEncoding(conn_.get(), "UTF8");
    // The driver's session: its statements planned with their values at every execution.
    Result set(PQexec(conn_.get(), sql::detail::kPgSessionSettings), PQclear);
    if (PQresultStatus(set.get()) != PGRES_COMMAND_OK) fail(PQerrorMessage(conn_.get()), sql::detail::kPgSessionSettings);
  }

  using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
  struct Command {
    std::string sql;
    const std::vector<FloorValue>* params = nullptr;
    std::string prepared;  // run as this prepared statement
    bool prepare = false;  // prepare `prepared` from `sql` first
  };

  // Runs `commands` (and the closings left from before) in one round trip; the result of each.
  std::vector<Result> run(std::vector<Command> commands) {
    std::vector<Command> all;
    for (std::string& later : later_) all.push_back({std::move(later)});
    later_.clear();
    size_t own = commands.size();
    for (Command& c : commands) all.push_back(std::move(c));
    std::vector<Result> results;
    if (all.size() == 1 && !all[0].prepare) {
      results.push_back(send_one(all[0]));
      check(results.back(), all[0]);
    } else {
      if (PQenterPipelineMode(conn_.get()) != 1) fail("cannot enter pipeline mode", "");
      for (Command& c : all) {
        if (c.prepare) {
          set_values(c);
          if (PQsendPrepare(conn_.get(), c.prepared.c_str(), c.sql.c_str(), static_cast<int>(oids_.size()),
                            oids_.data()) != 1)
            fail(PQerrorMessage(conn_.get()), c.sql);
        }
        if (!send(c)) fail(PQerrorMessage(conn_.get()), c.sql);
      }
      if (PQpipelineSync(conn_.get()) != 1) fail(PQerrorMessage(conn_.get()), "");
      for (Command& c : all) {
        if (c.prepare) check(next_result(), c);
        Result r = next_result();
        check(r, c);
        results.push_back(std::move(r));
      }
      Result sync(PQgetResult(conn_.get()), PQclear);
      if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) fail("the pipeline did not end", "");
      if (PQexitPipelineMode(conn_.get()) != 1) fail(PQerrorMessage(conn_.get()), "");
    }
    results.erase(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(results.size() - own));
    return results;
  }
  // Sent with the next round trip.
  void later(std::string sql) { later_.push_back(std::move(sql)); }
  void flush() {
    if (!later_.empty()) run({});
  }

 private:
  void set_values(const Command& c) {
    values_.clear();
    oids_.clear();
    if (!c.params) return;
    for (const FloorValue& v : *c.params) {
      values_.push_back(v.value ? v.value->c_str() : nullptr);
      // As the layer binds them: texts of no type (the server takes the column's), numbers as
      // int8 and float8, dates and times as such.
      oids_.push_back(v.type == 'i' ? 20 : v.type == 'r' ? 701 : v.type == 'd' ? 1082 : v.type == 'h' ? 1083 : 0);
    }
  }
  Result send_one(const Command& c) {
    set_values(c);
    int n = static_cast<int>(values_.size());
    if (!c.prepared.empty())
      return Result(PQexecPrepared(conn_.get(), c.prepared.c_str(), n, values_.data(), nullptr, nullptr, 0), PQclear);
    return Result(PQexecParams(conn_.get(), c.sql.c_str(), n, oids_.data(), values_.data(), nullptr, nullptr, 0),
                  PQclear);
  }
  bool send(const Command& c) {
    set_values(c);
    int n = static_cast<int>(values_.size());
    if (!c.prepared.empty())
      return PQsendQueryPrepared(conn_.get(), c.prepared.c_str(), n, values_.data(), nullptr, nullptr, 0) == 1;
    return PQsendQueryParams(conn_.get(), c.sql.c_str(), n, oids_.data(), values_.data(), nullptr, nullptr, 0) == 1;
  }
  // A command's result, and the end of its results.
  Result next_result() {
    Result r(PQgetResult(conn_.get()), PQclear);
    if (!r) fail("no result", "");
    while (PGresult* more = PQgetResult(conn_.get())) PQclear(more);
    return r;
  }
  void check(const Result& r, const Command& c) {
    ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(PQerrorMessage(conn_.get()), c.sql);
  }
  [[noreturn]] void fail(const std::string& why, const std::string& sql) {
    throw std::runtime_error(fmt::format("the floor's replay failed: {}  in {}", why, short_text(sql)));
  }

  std::unique_ptr<PGconn, void (*)(PGconn*)> conn_;
  std::vector<std::string> later_;
  std::vector<const char*> values_;
  std::vector<Oid> oids_;
};

FloorTiming postgresql_floor(const std::string& uri, const std::vector<FloorStatement>& statements) {
  PgFloor pg(uri);
  FloorTiming t;
  bool writes = false;
  std::map<std::string, std::string> seen_texts;  // each text sent, and the name it was prepared with
  int named = 0, cursors = 0;
  sql::detail::QueryForms forms;  // which queries the driver would send whole by now
  // Reads the values of the first `rows` rows of `r`.
  auto read = [&](const PGresult* r, int rows) {
    volatile int64_t sink = 0;
    int columns = PQnfields(r);
    for (int row = 0; row < rows; ++row)
      for (int c = 0; c < columns; ++c) {
        sink = sink + (PQgetisnull(r, row, c) ? 0 : PQgetvalue(r, row, c)[0]);
        ++t.values;
      }
    t.rows += rows;
  };
  auto start = Clock::now();
  pg.run({{"BEGIN"}});
  for (const FloorStatement& s : statements) {
    if (transaction_control(s.sent)) continue;
    if (!reads_only(s.sent)) writes = true;
    if (s.cursor && !forms.whole(s.whole)) {
      // Declared with the first batch asked for; each full batch taken asks for the next, as the
      // driver sizes it, before the caller reads it, so a caller that stops leaves one batch more
      // fetched.
      std::string name = fmt::format("floor_c{}", ++cursors);
      int asked = sql::detail::kPgFirstFetch;
      std::vector<PgFloor::Result> first =
          pg.run({{fmt::format("DECLARE {} NO SCROLL CURSOR FOR {}", name, s.sent), &s.params},
                  {fmt::format("FETCH {} FROM {}", asked, name)}});
      PgFloor::Result batch = std::move(first[1]);
      forms.record(s.whole, PQntuples(batch.get()));
      int64_t taken = 0;
      for (;;) {
        int rows = PQntuples(batch.get());
        int use = s.read < 0 ? rows : static_cast<int>(std::min<int64_t>(rows, s.read - taken));
        read(batch.get(), use);
        taken += use;
        if (rows < asked) break;
        asked = sql::detail::pg_next_fetch(asked, PQresultMemorySize(batch.get()));
        if (s.read >= 0 && taken >= s.read) {
          pg.later(fmt::format("FETCH {} FROM {}", asked, name));
          break;
        }
        batch = std::move(pg.run({{fmt::format("FETCH {} FROM {}", asked, name)}})[0]);
      }
      pg.later("CLOSE " + name);
      continue;
    }
    // A text sent again is prepared on the server once, on its second sending, as the layer does.
    const std::string& sent = s.cursor ? s.whole : s.sent;
    auto [seen, first] = seen_texts.try_emplace(sent, std::string());
    PgFloor::Command c{sent, s.cursor ? &s.whole_params : &s.params};
    if (!first) {
      if (seen->second.empty()) {
        seen->second = fmt::format("floor_{}", ++named);
        c.prepare = true;
      }
      c.prepared = seen->second;
    }
    PgFloor::Result r = std::move(pg.run({std::move(c)})[0]);
    int rows = PQntuples(r.get());
    if (s.cursor) forms.record(s.whole, rows);
    read(r.get(), s.read < 0 ? rows : static_cast<int>(std::min<int64_t>(rows, s.read)));
  }
  pg.flush();
  pg.run({{writes ? "ROLLBACK" : "COMMIT"}});
  t.ms = ms_since(start);
  return t;
}

}  // namespace

std::vector<FloorStatement> read_floor(const std::filesystem::path& trace_file, sql::Engine engine) {
  std::ifstream in(trace_file);
  if (!in) throw std::runtime_error("cannot read the trace " + trace_file.string());
  sql::ColumnTypes types = data::column_types();
  std::vector<FloorStatement> out;
  std::map<uint64_t, size_t> numbered;  // a statement's number in the trace, and its place in `out`
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.is_object()) continue;
    if (e.value("kind", "") == "read") {
      // The caller closed a statement: read as far as it did.
      auto found = numbered.find(e.value("n", uint64_t{0}));
      if (found != numbered.end() && !e.value("end", true)) out[found->second].read = e.value("rows", int64_t{0});
      continue;
    }
    if (e.value("kind", "") != "sql") continue;
    std::string text = e.value("text", "");
    if (!e.contains("sent") || !e.contains("params") || !e["params"].is_array())
      throw std::runtime_error("a traced statement carries no values (was the run traced with --trace-values?): " +
                               short_text(text));
    if (!e.contains("n") || !e["n"].is_number_unsigned())
      throw std::runtime_error("a traced statement carries no number: " + short_text(text));
    numbered[e["n"].get<uint64_t>()] = out.size();
    std::string traced = e["sent"].get<std::string>();
    std::vector<FloorValue> caller;
    for (const auto& p : e["params"]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || p[0].get<std::string>().size() != 1 ||
          !(p[1].is_string() || p[1].is_null()))
        throw std::runtime_error("a traced statement's value cannot be replayed (" + p.dump() +
                                 "): " + short_text(traced));
      FloorValue v{p[0].get<std::string>()[0], {}};
      if (p[1].is_string()) v.value = p[1].get<std::string>();
      caller.push_back(std::move(v));
    }
    // A script the layer passes through as written (no values, traced as it is).
    if (text == traced && caller.empty() && text.find(';') != std::string::npos) {
      out.push_back({traced, {}});
      continue;
    }
    // The trace records the statement with its literals in place; the engine got it as the layer
    // prepares it: the literals lifted into bound values and the index-served period range added.
    // The same translation, from the statement's own text, gives exactly that.
    sql::Translation t = sql::translate_for_sending(rt::utf8_to_cp1252(text), engine, types);
    if (rt::cp1252_to_utf8(t.traced) != traced)
      throw std::runtime_error("the floor's translation is not the traced statement:\n  " + short_text(traced) +
                               "\n  " + short_text(rt::cp1252_to_utf8(t.traced)));
    FloorStatement s{rt::cp1252_to_utf8(t.sent), {}};
    if (t.slots.empty()) {
      s.params = caller;
    } else {
      for (const sql::Slot& slot : t.slots) {
        if (slot.param >= 0) {
          if (static_cast<size_t>(slot.param) >= caller.size())
            throw std::runtime_error("the trace gives too few values to: " + short_text(traced));
          s.params.push_back(caller[static_cast<size_t>(slot.param)]);
          continue;
        }
        static constexpr char kTypes[] = {'t', 'i', 'r', 'd', 'h'};
        std::optional<std::string> value = sql::detail::param_text(slot.value);
        if (value) value = rt::cp1252_to_utf8(*value);
        s.params.push_back({kTypes[static_cast<int>(slot.value.type)], std::move(value)});
      }
    }
    if (engine == sql::Engine::PostgreSQL && sql::detail::postgresql_reads_by_cursor(t.traced)) {
      // The driver declares a cursor for it, its literals in place and the caller's values bound,
      // unless its earlier sendings gave few rows: then it goes whole, as `s`.
      out.push_back({rt::cp1252_to_utf8(t.unlifted), std::move(caller), -1, true, std::move(s.sent),
                     std::move(s.params)});
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<FloorStatement> after_startup(std::vector<FloorStatement> run, const std::vector<FloorStatement>& startup) {
  if (startup.size() > run.size())
    throw std::runtime_error(fmt::format("the start-up run sent {} statements, the report's run only {}",
                                         startup.size(), run.size()));
  for (size_t i = 0; i < startup.size(); ++i)
    if (startup[i].sent != run[i].sent)
      throw std::runtime_error(fmt::format("the start-up run's statement {} is not the report's:\n  {}\n  {}", i + 1,
                                           short_text(startup[i].sent), short_text(run[i].sent)));
  run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(startup.size()));
  return run;
}

FloorTiming time_floor(const std::string& url, const std::vector<FloorStatement>& statements) {
  if (url.starts_with("sqlite:")) {
    std::string path = url.substr(7);
    if (path.starts_with("//")) path.erase(0, 2);
    return sqlite_floor(path, statements);
  }
  return postgresql_floor(url, statements);
}

}  // namespace dara::bench
