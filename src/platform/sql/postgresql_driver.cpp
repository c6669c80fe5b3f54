// The shared server, through libpq.
//
// Every query runs as a named cursor inside one transaction that the first cursor opens and the last
// one closed ends, fetched a batch at a time: several statements stay open at once on one
// connection and no result is held whole. While a transaction is open every statement runs inside
// a savepoint, so that a failing one leaves the transaction and the other cursors as they were (as
// a failing statement does in SQLite). The commands of one step (savepoint, declare, first fetch,
// release) go in one round trip through libpq's pipeline mode.
//
// A cursor asks for its next batch as soon as it takes the current one, and reads on while the
// server prepares it: the rows are converted and used while the next batch is made and sent. The
// batch asked ahead is taken in before anything else uses the connection, so every command still
// has the connection to itself; a batch that failed fails the read that reaches it, as a fetch
// made then would have.
#include <libpq-fe.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/dialect.h"
#include "platform/sql/internal.h"

namespace dara::sql::detail {
namespace {

// A cursor's first batch is small, so that the first rows come at once; each further batch is
// twice the one before, up to the largest in rows or as many as fit in a set size (pg_next_fetch),
// so that a long result takes few round trips (each with its savepoint) while a batch held stays
// the same size however many rows the result has.
constexpr int kFetchBatch = kPgFirstFetch;
// While a batch is asked ahead, what has come of it is read every so many rows of the one before.
constexpr int kReadAheadRows = 512;
constexpr const char* kConnectTimeoutSeconds = "10";

// Type OIDs of the server's built-in types (pg_type.oid, fixed across versions).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266,
              kNumeric = 1700;

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

bool succeeded(const PGresult* r) {
  ExecStatusType status = PQresultStatus(r);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Waiting on the server, bounded: libpq's own calls wait for ever on a server that stopped
// answering while its machine still acknowledges the network (a frozen process), which neither
// keepalives nor the TCP user timeout notice. A wait that lasts the network timeout asks the
// server, on a connection of its own, whether this connection's statement is still running: a
// server that answers and is working on it is waited for again, however long the statement
// takes; one that does not answer, or no longer runs the statement, fails it with a connection
// error, and the connection is not used again. A statement waiting for a lock another session
// holds is no work going on: it fails after the timeout too.
[[noreturn]] void cut(PGconn* conn, const std::string& why) {
  // The socket is shut, so that every later use of the connection fails at once instead of
  // waiting again.
  if (int fd = PQsocket(conn); fd >= 0) shutdown(fd, SHUT_RDWR);
  throw Error(kErrorConnect, why);
}

[[noreturn]] void no_answer(PGconn* conn) {
  cut(conn, fmt::format("the connection to the database failed: the server did not answer within {} seconds "
                        "(setting db_timeout)",
                        network_timeout()));
}

using Clock = std::chrono::steady_clock;

// Waits until the connection has its result or `deadline` passes; false when it passed.
bool wait_until(PGconn* conn, Clock::time_point deadline) {
  while (PQisBusy(conn)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{PQsocket(conn), POLLIN, 0};
    if (p.fd < 0) return true;  // the connection is gone: PQgetResult tells
    int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) return true;
    if (ready > 0 && PQconsumeInput(conn) == 0) return true;
  }
  return true;
}

enum class Statement { Running, WaitingForLock, Unknown };

// What the server says of the statement of `conn`, asked on a new connection with the same
// parameters, each wait bounded by the network timeout.
Statement statement_state(PGconn* conn) {
  PQconninfoOption* options = PQconninfo(conn);
  if (!options) return Statement::Unknown;
  const std::string connect_timeout = std::to_string(std::max(2, network_timeout()));
  std::vector<const char*> keywords, values;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val || !*o->val || std::string_view(o->keyword) == "connect_timeout") continue;
    keywords.push_back(o->keyword);
    values.push_back(o->val);
  }
  keywords.push_back("connect_timeout");
  values.push_back(connect_timeout.c_str());
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* probe = PQconnectdbParams(keywords.data(), values.data(), 0);
  PQconninfoFree(options);
  Statement state = Statement::Unknown;
  if (probe && PQstatus(probe) == CONNECTION_OK) {
    std::string question = fmt::format(
        "SELECT wait_event_type IS NOT DISTINCT FROM 'Lock' FROM pg_stat_activity WHERE pid = {} AND state = 'active'",
        PQbackendPID(conn));
    if (PQsendQuery(probe, question.c_str()) == 1 &&
        wait_until(probe, Clock::now() + std::chrono::seconds(network_timeout()))) {
      while (PGresult* r = PQgetResult(probe)) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
          state = std::string_view(PQgetvalue(r, 0, 0)) == "t" ? Statement::WaitingForLock : Statement::Running;
        PQclear(r);
      }
    } else if (int fd = PQsocket(probe); fd >= 0) {
      shutdown(fd, SHUT_RDWR);  // so that closing the probe does not wait on it
    }
  }
  if (probe) PQfinish(probe);
  return state;
}

void await_result(PGconn* conn) {
  while (!wait_until(conn, Clock::now() + std::chrono::seconds(network_timeout()))) {
    switch (statement_state(conn)) {
      case Statement::Running:
        continue;
      case Statement::WaitingForLock:
        cut(conn, fmt::format("the statement waited more than {} seconds for a lock another session holds "
                              "(setting db_timeout)",
                              network_timeout()));
      case Statement::Unknown:
        no_answer(conn);
    }
  }
}

PGresult* bounded_get_result(PGconn* conn) {
  await_result(conn);
  return PQgetResult(conn);
}

// The last result of what was sent, as PQexec gives it; a COPY result ends the wait at once.
PGresult* last_result(PGconn* conn) {
  PGresult* last = nullptr;
  while (PGresult* r = bounded_get_result(conn)) {
    if (last) PQclear(last);
    last = r;
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) break;
    if (PQstatus(conn) == CONNECTION_BAD) break;
  }
  return last;
}

// PQexec with a bounded wait; nullptr when the statement could not be sent.
PGresult* bounded_exec(PGconn* conn, const char* sql) {
  if (PQsendQuery(conn, sql) != 1) return nullptr;
  return last_result(conn);
}

// A statement and its parameters as the server takes them: UTF-8 texts and type OIDs (0 lets the
// server infer the type from the context, as it does for a quoted literal).
// A command names the server-side prepared statement it executes (`statement`, with `sql` its
// text), or creates it first (`create`), or is sent as an unnamed statement (`statement` empty).
struct Command {
  std::string sql;
  std::vector<std::optional<std::string>> values;
  std::vector<Oid> types;
  std::string statement;
  bool create = false;
};

Command command(std::string sql) { return Command{std::move(sql), {}, {}, {}, false}; }

Command command(std::string sql, std::span<const Param> params) {
  Command c{std::move(sql), {}, {}, {}, false};
  for (const Param& p : params) {
    std::optional<std::string> text = param_text(p);
    if (text && p.type == Type::Text) text = rt::cp1252_to_utf8(*text);
    c.values.push_back(std::move(text));
    switch (p.type) {
      case Type::Text: c.types.push_back(0); break;
      case Type::Integer: c.types.push_back(kInt8); break;
      case Type::Real: c.types.push_back(kFloat8); break;
      case Type::Date: c.types.push_back(kDate); break;
      case Type::Time: c.types.push_back(kTime); break;
    }
  }
  return c;
}

std::vector<const char*> value_pointers(const Command& c) {
  std::vector<const char*> values;
  for (const auto& v : c.values) values.push_back(v ? v->c_str() : nullptr);
  return values;
}

// A command that creates its prepared statement is two in the pipeline: the preparation (whose
// result run() drops) and the execution.
int send_params(PGconn* conn, const Command& c) {
  std::vector<const char*> values = value_pointers(c);
  int n = static_cast<int>(values.size());
  if (c.statement.empty())
    return PQsendQueryParams(conn, c.sql.c_str(), n, c.types.data(), values.data(), nullptr, nullptr, 0);
  if (c.create && PQsendPrepare(conn, c.statement.c_str(), c.sql.c_str(), n, c.types.data()) != 1) return 0;
  return PQsendQueryPrepared(conn, c.statement.c_str(), n, values.data(), nullptr, nullptr, 0);
}

size_t results_of(const Command& c) { return c.create ? 2 : 1; }

Result exec_params(PGconn* conn, const Command& c) {
  if (send_params(conn, c) != 1) return nullptr;
  return Result(last_result(conn));
}

// SQLSTATE "42P01" packed six bits a character, as the server packs it.
int packed_sqlstate(std::string_view state) {
  int code = 0;
  for (size_t i = 0; i < state.size() && i < 5; ++i) code |= ((state[i] - '0') & 0x3F) << (6 * i);
  return code;
}

// How a column's texts become values, found once for each batch from the column's type.
enum class Conversion : uint8_t { Integer, Numeric, Real, Bool, Timestamp, Time, Date, Text };

Conversion conversion_of(Oid type) {
  switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
      return Conversion::Integer;
    case kNumeric:
      return Conversion::Numeric;
    case kFloat4:
    case kFloat8:
      return Conversion::Real;
    case kBool:
      return Conversion::Bool;
    case kTimestamp:
    case kTimestampTz:
      return Conversion::Timestamp;
    case kTime:
    case kTimeTz:
      return Conversion::Time;
    case kDate:
      return Conversion::Date;
    default:
      return Conversion::Text;
  }
}

bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A column of a row, as its conversion reads it, handed to `out`: out.null(), out.integer(i),
// out.real(d), out.ascii(text) for a text known to be ASCII, out.utf8(text) for any other text.
// A text from the server holds no NUL.
template <class Out>
void read_column(const PGresult* r, int row, int column, Conversion how, Out& out) {
  if (PQgetisnull(r, row, column)) {
    out.null();
    return;
  }
  const char* text = PQgetvalue(r, row, column);
  std::string_view v(text, PQgetlength(r, row, column));
  auto as_real = [&] {
    double d = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size()) out.utf8(v);
    else out.real(d);
  };
  switch (how) {
    case Conversion::Integer: {
      int64_t i = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
      if (ec == std::errc() && end == v.data() + v.size()) out.integer(i);
      else as_real();
      return;
    }
    case Conversion::Numeric: {
      if (v.find_first_of(".eEN") == std::string_view::npos) {
        int64_t i = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
        if (ec == std::errc() && end == v.data() + v.size()) {
          out.integer(i);
          return;
        }
      }
      as_real();
      return;
    }
    case Conversion::Real:
      as_real();
      return;
    case Conversion::Bool:
      out.integer(v == "t" ? 1 : 0);
      return;
    case Conversion::Timestamp:
      out.utf8(v.substr(0, v.size() >= 19 && v[10] == ' ' ? 19 : v.size()));
      return;
    case Conversion::Time:
      out.utf8(v.substr(0, std::min<size_t>(v.size(), 8)));
      return;
    case Conversion::Date:
      out.utf8(v);
      return;
    case Conversion::Text:
      out.utf8(v);
      return;
  }
}

// The column into a Value, a text into the storage the value already has.
struct IntoValue {
  Value& value;
  void null() { value = Value(); }
  void integer(int64_t i) { value.set_int(i); }
  void real(double d) { value.set_real(d); }
  void utf8(std::string_view text) {
    if (is_ascii(text)) value.text_to_fill().assign(text);
    else value = Value(rt::utf8_to_cp1252(text));
  }
};

// The column to a sink; a text that needs converting is converted into `scratch`.
struct IntoSink {
  RowSink& sink;
  int column;
  std::string& scratch;
  void null() { sink.null(column); }
  void integer(int64_t i) { sink.integer(column, i); }
  void real(double d) { sink.real(column, d); }
  void utf8(std::string_view text) {
    if (is_ascii(text)) {
      sink.text(column, text, true);
    } else {
      scratch = rt::utf8_to_cp1252(text);
      sink.text(column, scratch, false);
    }
  }
};

// SELECT of aggregates only (SUM(...), COUNT(*) AS N, ...) without GROUP BY, HAVING or a set
// operation: exactly one row.
bool aggregates_only(std::string_view statement) {
  std::vector<Token> tokens = tokenize(statement);
  std::vector<const Token*> sig;
  for (const Token& t : tokens)
    if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) sig.push_back(&t);
  auto word = [&](size_t i, std::string_view w) {
    return i < sig.size() && sig[i]->kind == TokenKind::Word && rt::equal_nocase(sig[i]->text, w);
  };
  auto op = [&](size_t i, std::string_view o) {
    return i < sig.size() && sig[i]->kind == TokenKind::Operator && sig[i]->text == o;
  };
  if (!word(0, "SELECT")) return false;
  size_t i = 1;
  for (;;) {
    if (!(word(i, "SUM") || word(i, "COUNT") || word(i, "MIN") || word(i, "MAX") || word(i, "AVG")) || !op(i + 1, "("))
      return false;
    int depth = 0;
    for (i += 1; i < sig.size(); ++i) {
      if (op(i, "(")) ++depth;
      if (op(i, ")") && --depth == 0) break;
    }
    if (i >= sig.size()) return false;
    ++i;
    if (word(i, "AS")) i += 2;
    if (!op(i, ",")) break;
    ++i;
  }
  if (!word(i, "FROM")) return false;
  int depth = 0;
  for (; i < sig.size(); ++i) {
    if (op(i, "(")) ++depth;
    if (op(i, ")")) --depth;
    if (depth == 0 && (word(i, "GROUP") || word(i, "HAVING") || word(i, "UNION") || word(i, "EXCEPT") ||
                       word(i, "INTERSECT") || word(i, "LIMIT") || word(i, "OFFSET") || word(i, "FETCH")))
      return false;
  }
  return true;
}

bool ends_with_limit_one(std::string_view statement) {
  std::vector<Token> tokens = tokenize(statement);
  std::vector<const Token*> last;
  for (const Token& t : tokens)
    if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) last.push_back(&t);
  while (!last.empty() && last.back()->text == ";") last.pop_back();
  size_t n = last.size();
  return n >= 2 && last[n - 2]->kind == TokenKind::Word && rt::equal_nocase(last[n - 2]->text, "LIMIT") &&
         last[n - 1]->kind == TokenKind::Number && last[n - 1]->text == "1";
}

// A keyed fetch: it ends with LIMIT 1, or selects aggregates only.
bool one_row_at_most(std::string_view traced) { return ends_with_limit_one(traced) || aggregates_only(traced); }

void ignore_notice(void*, const char*) {}

class PgCursor;

// The connection's state, shared by the connection and its cursors.
class Session {
 public:
  enum class Transaction {
    None,
    Implicit,            // opened by a cursor, ended when the last cursor closes
    Explicit,            // opened by begin(); commit() with cursors open makes it Implicit
    ExplicitInImplicit,  // begin() while cursors were open: a savepoint inside the implicit one
  };

  explicit Session(PGconn* conn) : conn_(conn) {}
  ~Session() {
    settle();
    // Statements run while cursors were open belong to the implicit transaction: keep them.
    if (transaction_ == Transaction::Implicit) {
      try {
        PQclear(bounded_exec(conn_, "COMMIT"));
      } catch (const Error&) {
        // The server did not answer: nothing more can be kept.
      }
    }
    PQfinish(conn_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  PGconn* conn() const { return conn_; }
  ColumnTypes types;
  std::string citext_problem;  // why the citext extension could not be made, if it could not

  Error error_of(const PGresult* r) const {
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    std::string message = one_line(primary ? primary : PQresultErrorMessage(r));
    if (message.empty()) message = one_line(PQerrorMessage(conn_));
    if (!citext_problem.empty() && message.find("citext") != std::string::npos)
      message += " (the extension citext is missing: " + citext_problem + ")";
    return Error(state ? packed_sqlstate(state) : kErrorConnect, rt::utf8_to_cp1252(message), state ? state : "");
  }

  [[noreturn]] void lost() {
    std::string why = one_line(PQerrorMessage(conn_));
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) {
      while (PGresult* r = bounded_get_result(conn_)) PQclear(r);
      PQexitPipelineMode(conn_);
    }
    throw Error(kErrorConnect, rt::utf8_to_cp1252("the connection to the database failed: " + why));
  }

  // A command on its own; throws on failure.
  Result exec(const Command& c) {
    settle();
    Result r = exec_params(conn_, c);
    if (!r) lost();
    if (!succeeded(r.get())) {
      if (PQstatus(conn_) == CONNECTION_BAD) lost();
      throw error_of(r.get());
    }
    return r;
  }

  // Several commands in one round trip, sent: their answers are not waited for.
  void send_pipeline(const std::vector<Command>& commands) {
    if (PQenterPipelineMode(conn_) != 1) lost();
    for (const Command& c : commands)
      if (send_params(conn_, c) != 1) lost();
    if (PQpipelineSync(conn_) != 1) lost();  // which also sends them
  }

  // The answers of `count` commands sent by send_pipeline(): the results up to the first failure,
  // which is the last one returned; the commands after it did not run.
  // A command that creates its prepared statement gives the preparation's result when that failed.
  std::vector<Result> receive_pipeline(const std::vector<Command>& commands) {
    std::vector<Result> results;
    bool failed = false;
    for (const Command& c : commands) {
      Result r;
      for (size_t k = 0; k < results_of(c); ++k) {
        Result part(bounded_get_result(conn_));
        if (!part) lost();
        while (PGresult* end = bounded_get_result(conn_)) PQclear(end);  // up to the end of this command
        if (!r || succeeded(r.get())) r = std::move(part);
      }
      if (failed || PQresultStatus(r.get()) == PGRES_PIPELINE_ABORTED) continue;
      failed = !succeeded(r.get());
      results.push_back(std::move(r));
    }
    Result sync(bounded_get_result(conn_));
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) lost();
    if (PQexitPipelineMode(conn_) != 1) lost();
    if (failed && PQstatus(conn_) == CONNECTION_BAD) lost();
    return results;
  }

  // Runs `work` so that a failure leaves everything as it was. Outside a transaction a statement
  // is its own transaction; inside one it runs in a savepoint. `open_transaction` makes the
  // statement open the implicit transaction (a cursor's declaration). Returns the results of `work`.
  std::vector<Result> run(std::vector<Command> work, bool open_transaction) {
    settle();
    Step step = prepare(std::move(work), open_transaction);
    std::vector<Result> results;
    if (step.commands.size() == 1 && !step.commands[0].create) {
      results = one(step.commands[0]);
    } else {
      send_pipeline(step.commands);
      results = receive_pipeline(step.commands);
    }
    return finish(step, std::move(results));
  }

  // Sends a cursor's next fetch (`work`, run as run() runs it) and returns at once: the answer is
  // taken in by settle(), which hands it to `owner`. False when it could not be sent (the
  // connection is gone): the cursor then fetches when it needs the rows, and fails there.
  bool ask_ahead(PgCursor* owner, std::vector<Command> work) {
    settle();
    try {
      Step step = prepare(std::move(work), false);
      send_pipeline(step.commands);
      ahead_ = Ahead{owner, std::move(step)};
      return true;
    } catch (const Error&) {
      return false;
    }
  }
  bool asked_ahead_by(const PgCursor* cursor) const { return ahead_ && ahead_->owner == cursor; }
  // Reads what has come of the batch asked ahead, without waiting, so that the server can go on
  // sending it while the rows before it are used.
  void read_ahead() {
    if (ahead_ && PQconsumeInput(conn_) == 0) {
      // The connection is gone: settle() tells the cursor.
    }
  }
  // Takes in the batch asked ahead, if one is in flight, and hands it (or its failure) to its
  // cursor. Every other use of the connection calls this first.
  void settle();

  void register_cursor(PgCursor* c) { cursors_.push_back(c); }
  void unregister_cursor(PgCursor* c) { std::erase(cursors_, c); }
  void cursor_opened() { ++open_on_server_; }
  // The cursor `name` has nothing more to give: close it on the server, and end the implicit
  // transaction when it was the last one.
  void cursor_done(const std::string& name, bool since_begin);

  std::string next_cursor_name() { return "dara_c" + std::to_string(++cursor_serial_); }
  Transaction transaction() const { return transaction_; }

  void begin();
  void commit();
  void rollback();

 private:
  // The commands of one run(): the work with its transaction or savepoint around it.
  struct Step {
    std::vector<Command> commands;
    bool began = false;
    bool savepoint = false;
    size_t first_work = 0;
    size_t work_count = 0;
  };
  struct Ahead {
    PgCursor* owner;
    Step step;
  };

  Step prepare(std::vector<Command> work, bool open_transaction) {
    Step step;
    std::vector<Command>& commands = step.commands;
    if (transaction_ == Transaction::None && open_transaction) {
      commands.push_back(command("BEGIN"));
      step.began = true;
    } else if (transaction_ != Transaction::None) {
      commands.push_back(command("SAVEPOINT dara_statement"));
    }
    step.first_work = commands.size();
    if (transaction_ != Transaction::None) {
      for (auto& [close, since_begin] : pending_closes_) commands.push_back(command(close));
      step.first_work = commands.size();
      pending_closes_.clear();
    }
    step.work_count = work.size();
    for (Command& c : work) commands.push_back(std::move(c));
    step.savepoint = transaction_ != Transaction::None;
    if (step.savepoint) commands.push_back(command("RELEASE SAVEPOINT dara_statement"));
    return step;
  }

  // The results of the work of `step`, or its failure thrown once everything is as it was.
  std::vector<Result> finish(const Step& step, std::vector<Result> results) {
    if (results.size() < step.commands.size() || !succeeded(results.back().get())) {
      Error error = error_of(results.back().get());
      if (step.began) {
        PQclear(bounded_exec(conn_, "ROLLBACK"));
      } else if (step.savepoint) {
        Result undo(bounded_exec(conn_, "ROLLBACK TO SAVEPOINT dara_statement; RELEASE SAVEPOINT dara_statement"));
        if (!undo || !succeeded(undo.get())) end_transaction_lost();
      }
      if (PQstatus(conn_) == CONNECTION_BAD) lost();
      throw error;
    }
    if (step.began) transaction_ = Transaction::Implicit;
    std::vector<Result> out;
    for (size_t i = step.first_work; i < step.first_work + step.work_count; ++i) out.push_back(std::move(results[i]));
    return out;
  }

  std::vector<Result> one(const Command& c) {
    Result r = exec_params(conn_, c);
    if (!r) lost();
    std::vector<Result> results;
    results.push_back(std::move(r));
    return results;
  }

  // The transaction ended underneath the cursors (commit, rollback, or a failure that could not
  // be undone): their remaining rows on the server are gone.
  void end_cursors(bool only_since_begin);
  void end_transaction_lost() {
    PQclear(bounded_exec(conn_, "ROLLBACK"));
    transaction_ = Transaction::None;
    end_cursors(false);
  }

  PGconn* conn_;
  Transaction transaction_ = Transaction::None;
  std::vector<PgCursor*> cursors_;
  int open_on_server_ = 0;
  // CLOSE statements of finished cursors, sent with the next round trip; whether the cursor was
  // opened after begin() inside the implicit transaction (a rollback to its savepoint closes it).
  std::vector<std::pair<std::string, bool>> pending_closes_;
  uint64_t cursor_serial_ = 0;
  std::optional<Ahead> ahead_;  // a cursor's next batch, asked for and not yet taken in
};

class PgCursor final : public Cursor {
 public:
  // `name` is empty for a statement that was run whole (not a query): all its rows are in `first`.
  PgCursor(std::shared_ptr<Session> session, std::string name, Result first)
      : session_(std::move(session)), name_(std::move(name)) {
    since_begin_ = session_->transaction() == Session::Transaction::ExplicitInImplicit;
    session_->register_cursor(this);
    server_open_ = !name_.empty();
    if (server_open_) session_->cursor_opened();
    try {
      take(std::move(first));
    } catch (...) {
      session_->unregister_cursor(this);
      throw;
    }
  }

  ~PgCursor() override {
    if (session_->asked_ahead_by(this)) session_->settle();
    session_->unregister_cursor(this);
    try {
      close_on_server();
    } catch (const Error&) {
      // Closing fails only when the connection is gone; nothing is left to release then.
    }
  }

  bool next(std::vector<Value>& row) override {
    if (!at_row()) return false;
    const int n = std::min(static_cast<int>(conversions_.size()), limit_);
    row.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      IntoValue into{row[static_cast<size_t>(i)]};
      read_column(batch_.get(), row_, i, conversions_[i], into);
    }
    ++row_;
    return true;
  }

  bool next(RowSink& sink) override {
    if (!at_row()) return false;
    const int n = std::min(static_cast<int>(conversions_.size()), limit_);
    for (int i = 0; i < n; ++i) {
      IntoSink into{sink, i, converted_};
      read_column(batch_.get(), row_, i, conversions_[i], into);
    }
    ++row_;
    return true;
  }

  void limit_columns(int count) override { limit_ = std::max(count, 0); }

  int column_count() const override { return batch_ ? PQnfields(batch_.get()) : 0; }

  std::string column_name(int i) const override {
    const char* name = batch_ ? PQfname(batch_.get(), i) : nullptr;
    return name ? rt::utf8_to_cp1252(name) : std::string();
  }

  // Called by the session when the transaction holding the cursor ended: a batch asked ahead is
  // not read, as it would not have been fetched.
  void transaction_ended(bool only_since_begin) {
    if (!server_open_ || (only_since_begin && !since_begin_)) return;
    server_open_ = false;
    ended_ = true;
    asked_ahead_ = false;
    ahead_batch_.reset();
    ahead_failure_.reset();
  }
  // The session hands over the batch asked ahead, or why it could not be fetched.
  void arrived(Result batch) { ahead_batch_ = std::move(batch); }
  void arrival_failed(const Error& error) {
    ahead_failure_ = error;
    asked_ahead_ = true;  // told at the read that reaches it, even when the transaction ended meanwhile
  }
  bool server_open() const { return server_open_; }
  bool since_begin() const { return since_begin_; }
  void keep_after_begin() { since_begin_ = false; }

 private:
  // Whether a row is there to read (a batch fetched when the last one is used up).
  bool at_row() {
    if (row_ >= rows_) {
      if (!server_open_ && !asked_ahead_) {
        if (ended_) throw Error(kErrorUsage, "the cursor was closed when its transaction ended");
        return false;
      }
      fetch();
      if (rows_ == 0) return false;
    }
    if (asked_ahead_ && row_ % kReadAheadRows == 0) session_->read_ahead();
    return true;
  }

  void take(Result batch) {
    batch_ = std::move(batch);
    conversions_.resize(PQnfields(batch_.get()));
    for (size_t i = 0; i < conversions_.size(); ++i) conversions_[i] = conversion_of(PQftype(batch_.get(), static_cast<int>(i)));
    rows_ = PQntuples(batch_.get());
    row_ = 0;
    // A result that came whole has nothing more on the server, however many rows it gave.
    if (!server_open_ || rows_ < asked_) {
      close_on_server();
      return;
    }
    const int next = pg_next_fetch(asked_, PQresultMemorySize(batch_.get()));
    std::vector<Command> work;
    work.push_back(command(fmt::format("FETCH {} FROM {}", next, name_)));
    if (session_->ask_ahead(this, std::move(work))) {
      asked_ = next;
      asked_ahead_ = true;
    }
  }

  void fetch() {
    if (asked_ahead_) {
      if (session_->asked_ahead_by(this)) session_->settle();
      asked_ahead_ = false;
      if (ahead_failure_) {
        Error error = std::move(*ahead_failure_);
        ahead_failure_.reset();
        failed_fetch();
        throw error;
      }
      Result batch = std::move(*ahead_batch_);
      ahead_batch_.reset();
      take(std::move(batch));
      return;
    }
    asked_ = pg_next_fetch(asked_, PQresultMemorySize(batch_.get()));
    std::vector<Command> work;
    work.push_back(command(fmt::format("FETCH {} FROM {}", asked_, name_)));
    std::vector<Result> results;
    try {
      results = session_->run(std::move(work), false);
    } catch (const Error&) {
      failed_fetch();
      throw;
    }
    take(std::move(results[0]));
  }

  // A failed fetch leaves the cursor unusable on the server.
  void failed_fetch() {
    rows_ = row_ = 0;
    try {
      close_on_server();
    } catch (const Error&) {
    }
  }

  void close_on_server() {
    if (!server_open_) return;
    server_open_ = false;
    session_->cursor_done(name_, since_begin_);
  }

  std::shared_ptr<Session> session_;
  std::string name_;
  Result batch_;
  std::vector<Conversion> conversions_;  // of each column of batch_
  int limit_ = std::numeric_limits<int>::max();  // the columns wanted
  std::string converted_;  // a text of the row in Windows-1252, as the sink is handed it
  int rows_ = 0, row_ = 0;
  int asked_ = kFetchBatch;  // the rows the last fetch asked for
  bool server_open_ = false;
  bool ended_ = false;
  bool since_begin_ = false;
  bool asked_ahead_ = false;  // the next batch was asked for: it comes as ahead_batch_ or ahead_failure_
  std::optional<Result> ahead_batch_;
  std::optional<Error> ahead_failure_;
};

void Session::settle() {
  if (!ahead_) return;
  Ahead ahead = std::move(*ahead_);
  ahead_.reset();
  try {
    std::vector<Result> results = finish(ahead.step, receive_pipeline(ahead.step.commands));
    ahead.owner->arrived(std::move(results[0]));
  } catch (const Error& e) {
    ahead.owner->arrival_failed(e);
  }
}

void Session::cursor_done(const std::string& name, bool since_begin) {
  --open_on_server_;
  if (open_on_server_ == 0 && transaction_ == Transaction::Implicit) {
    transaction_ = Transaction::None;
    pending_closes_.clear();
    exec(command("COMMIT"));
    return;
  }
  pending_closes_.emplace_back("CLOSE " + name, since_begin);
}

void Session::end_cursors(bool only_since_begin) {
  for (PgCursor* c : cursors_) {
    if (!c->server_open() || (only_since_begin && !c->since_begin())) continue;
    c->transaction_ended(only_since_begin);
    --open_on_server_;
  }
  if (only_since_begin) {
    std::erase_if(pending_closes_, [](const auto& p) { return p.second; });
  } else {
    pending_closes_.clear();
  }
}

void Session::begin() {
  settle();
  switch (transaction_) {
    case Transaction::None:
      exec(command("BEGIN"));
      transaction_ = Transaction::Explicit;
      return;
    case Transaction::Implicit:
      exec(command("SAVEPOINT dara_explicit"));
      transaction_ = Transaction::ExplicitInImplicit;
      return;
    default:
      throw Error(kErrorUsage, "a transaction is already open");
  }
}

void Session::commit() {
  settle();
  switch (transaction_) {
    case Transaction::Explicit:
      if (open_on_server_ > 0) {
        // Cursors opened inside read on: the transaction is theirs now, and commits with the last.
        transaction_ = Transaction::Implicit;
        return;
      }
      transaction_ = Transaction::None;
      pending_closes_.clear();
      exec(command("COMMIT"));
      return;
    case Transaction::ExplicitInImplicit:
      exec(command("RELEASE SAVEPOINT dara_explicit"));
      transaction_ = Transaction::Implicit;
      for (PgCursor* c : cursors_) c->keep_after_begin();
      for (auto& p : pending_closes_) p.second = false;
      if (open_on_server_ == 0) {
        transaction_ = Transaction::None;
        pending_closes_.clear();
        exec(command("COMMIT"));
      }
      return;
    default:
      throw Error(kErrorUsage, "no transaction is open");
  }
}

void Session::rollback() {
  settle();
  switch (transaction_) {
    case Transaction::Explicit:
      transaction_ = Transaction::None;
      end_cursors(false);
      exec(command("ROLLBACK"));
      return;
    case Transaction::ExplicitInImplicit: {
      Result undo(bounded_exec(conn_, "ROLLBACK TO SAVEPOINT dara_explicit; RELEASE SAVEPOINT dara_explicit"));
      if (!undo || !succeeded(undo.get())) {
        Error error = undo ? error_of(undo.get()) : Error(kErrorConnect, "the connection to the database failed");
        end_transaction_lost();
        throw error;
      }
      transaction_ = Transaction::Implicit;
      end_cursors(true);
      if (open_on_server_ == 0) {
        transaction_ = Transaction::None;
        pending_closes_.clear();
        exec(command("COMMIT"));
      }
      return;
    }
    default:
      throw Error(kErrorUsage, "no transaction is open");
  }
}

// Statements that DECLARE takes; anything else runs on its own and its rows, if any, come whole.
bool is_query(std::string_view translated) {
  std::string keyword = leading_keyword(translated);
  return keyword == "SELECT" || keyword == "WITH" || keyword == "VALUES" || keyword == "TABLE";
}

std::string copy_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

class PgConnection final : public Connection {
 public:
  explicit PgConnection(std::shared_ptr<Session> session) : session_(std::move(session)) {}

  Engine engine() const override { return Engine::PostgreSQL; }

  std::unique_ptr<Cursor> query(std::string_view sql, std::span<const Param> params) override {
    const Translated& translated = translation_of(sql, params);
    // A statement of one row at most, or of a few rows each time so far (see QueryForms), comes
    // whole, without a cursor to declare and close: one round trip, parsed once when sent again,
    // and no transaction of its own outside one.
    if (!translated.query || translated.single_row || forms_.whole(translated.sent)) {
      std::optional<WriteNoted> noted;
      if (!translated.query) noted.emplace();  // pass-through SQL that writes
      std::vector<Command> work = named_work(command(translated.sent, bound(translated, params)));
      std::vector<Result> results = run_named(std::move(work));
      if (translated.query && !translated.single_row) forms_.record(translated.sent, PQntuples(results.back().get()));
      return std::make_unique<PgCursor>(session_, std::string(), std::move(results.back()));
    }
    // A cursor's statement is parsed and planned when it is declared, prepared or not: it goes
    // unnamed, its literals in place, planned as it always was.
    std::string name = session_->next_cursor_name();
    std::vector<Command> work;
    work.push_back(command(fmt::format("DECLARE {} NO SCROLL CURSOR FOR {}", name, translated.unlifted), params));
    work.push_back(command(fmt::format("FETCH {} FROM {}", kFetchBatch, name)));
    std::vector<Result> results = session_->run(std::move(work), true);
    forms_.record(translated.sent, PQntuples(results[1].get()));
    return std::make_unique<PgCursor>(session_, name, std::move(results[1]));
  }

  int64_t execute(std::string_view sql, std::span<const Param> params) override {
    WriteNoted noted;
    const Translated& translated = translation_of(sql, params);
    std::vector<Result> results = run_named(named_work(command(translated.sent, bound(translated, params))));
    const char* affected = PQcmdTuples(results.back().get());
    return affected && *affected ? std::strtoll(affected, nullptr, 10) : 0;
  }

  void execute_script(std::string_view sql) override {
    WriteNoted noted;
    trace_statement(sql, sql);
    // Several statements go through the simple protocol, outside the pipeline.
    session_->settle();
    PGconn* conn = session_->conn();
    bool savepoint = session_->transaction() != Session::Transaction::None;
    if (savepoint) session_->exec(command("SAVEPOINT dara_statement"));
    Result r(bounded_exec(conn, rt::cp1252_to_utf8(sql).c_str()));
    if (!r) session_->lost();
    if (!succeeded(r.get())) {
      Error error = session_->error_of(r.get());
      if (savepoint) PQclear(bounded_exec(conn, "ROLLBACK TO SAVEPOINT dara_statement; RELEASE SAVEPOINT dara_statement"));
      if (PQstatus(conn) == CONNECTION_BAD) session_->lost();
      throw error;
    }
    if (savepoint) session_->exec(command("RELEASE SAVEPOINT dara_statement"));
  }

  void begin() override { session_->begin(); }
  void commit() override { session_->commit(); }
  void rollback() override {
    WriteNoted noted;
    session_->rollback();
  }

  void set_column_types(ColumnTypes types) override {
    session_->types = std::move(types);
    translations_.clear();
    shapes_.clear();
    kinds_.clear();
  }

  void insert_rows(std::string_view table, std::span<const std::string> columns,
                   std::span<const std::vector<Param>> rows) override {
    WriteNoted noted;
    std::string copy = fmt::format("COPY {} ({}) FROM STDIN", table, fmt::join(columns, ", "));
    if (trace::enabled()) {
      trace::emit("sql", {{"text", trace::text(insert_statement(table, columns))}, {"sent", trace::text(copy)},
                          {"rows", rows.size()}});
    }
    session_->settle();
    PGconn* conn = session_->conn();
    bool savepoint = session_->transaction() != Session::Transaction::None;
    if (savepoint) session_->exec(command("SAVEPOINT dara_statement"));
    auto undo = [&] {
      if (savepoint) PQclear(bounded_exec(conn, "ROLLBACK TO SAVEPOINT dara_statement; RELEASE SAVEPOINT dara_statement"));
    };

    Result started(bounded_exec(conn, rt::cp1252_to_utf8(copy).c_str()));
    if (!started) session_->lost();
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
      Error error = session_->error_of(started.get());
      undo();
      throw error;
    }
    std::string buffer;
    std::optional<Error> refused;
    auto flush = [&] {
      if (PQputCopyData(conn, buffer.data(), static_cast<int>(buffer.size())) != 1) session_->lost();
      buffer.clear();
    };
    for (const std::vector<Param>& row : rows) {
      if (row.size() != columns.size()) {
        refused = Error(kErrorStatement,
                        fmt::format("a row of {} values for {} columns of {}", row.size(), columns.size(), table));
        break;
      }
      for (size_t i = 0; i < row.size(); ++i) {
        if (i) buffer += '\t';
        std::optional<std::string> text = param_text(row[i]);
        buffer += text ? copy_escaped(row[i].type == Type::Text ? rt::cp1252_to_utf8(*text) : *text) : "\\N";
      }
      buffer += '\n';
      if (buffer.size() >= (1 << 20)) flush();
    }
    if (!refused && !buffer.empty()) flush();
    if (PQputCopyEnd(conn, refused ? "refused by the client" : nullptr) != 1) session_->lost();
    Result done(bounded_get_result(conn));
    while (PGresult* more = bounded_get_result(conn)) PQclear(more);
    if (!done) session_->lost();
    if (refused || !succeeded(done.get())) {
      Error error = refused ? *refused : session_->error_of(done.get());
      undo();
      throw error;
    }
    if (savepoint) session_->exec(command("RELEASE SAVEPOINT dara_statement"));
  }

 private:
  struct Translated {
    std::string sent;  // in UTF-8, as unlifted
    std::vector<Slot> slots;
    std::string unlifted;
    bool query = false;
    bool single_row = false;  // it ends with LIMIT 1, or selects aggregates only: one row at most
  };

  // The statement as the server gets it (see translate_for_sending), traced; kept by the system's
  // text, so that a statement sent again is not translated again, and translated from an earlier
  // one that differs only in its literals (see TranslationCache). What kind of statement it is
  // depends on its lifted text alone: found once for each.
  const Translated& translation_of(std::string_view sql, std::span<const Param> params) {
    auto found = translations_.find(sql);
    if (found == translations_.end()) {
      const Translation& t = shapes_.translate(sql, session_->types);
      if (translations_.size() >= kCachedTexts) translations_.clear();
      std::string sent = rt::cp1252_to_utf8(t.sent);
      auto kind = kinds_.find(sent);
      if (kind == kinds_.end()) {
        if (kinds_.size() >= kCachedTexts) kinds_.clear();
        kind = kinds_.emplace(sent, std::pair{is_query(t.traced), one_row_at_most(t.traced)}).first;
      }
      Translated entry{std::move(sent), t.slots, rt::cp1252_to_utf8(t.unlifted), kind->second.first,
                       kind->second.second};
      found = translations_.emplace(std::string(sql), Traced{t.traced, std::move(entry)}).first;
    }
    trace_statement(sql, found->second.traced, params);
    return found->second.translated;
  }

  static std::vector<Param> bound(const Translated& translated, std::span<const Param> params) {
    if (translated.slots.empty()) return {params.begin(), params.end()};
    return bound_values(Translation{{}, {}, translated.slots}, params);
  }

  // A statement sent again runs as a prepared statement of the server, parsed once (and planned
  // with its values each time: see the session's settings). The second sending prepares it; the least recently sent is deallocated when there are too many.
  // Keyed by the text and the parameters' types, which a prepared statement fixes.
  std::vector<Command> named_work(Command c) {
    std::string key = c.sql;
    key += '\0';
    for (Oid type : c.types) key += std::to_string(type) + ",";
    auto found = named_.find(key);
    if (found == named_.end()) {
      recent_.push_front(key);
      found = named_.emplace(std::move(key), Named{{}, 0, recent_.begin()}).first;
    } else {
      recent_.splice(recent_.begin(), recent_, found->second.recent);
    }
    Named& named = found->second;
    std::vector<Command> work;
    if (++named.uses >= 2) {
      c.create = named.name.empty();
      if (c.create) named.name = "dara_s" + std::to_string(++statement_serial_);
      c.statement = named.name;
      naming_ = &found->first;
    }
    while (named_.size() > kPreparedStatements) {
      auto last = named_.find(recent_.back());
      if (!last->second.name.empty()) work.push_back(command("DEALLOCATE " + last->second.name));
      recent_.pop_back();
      named_.erase(last);
    }
    work.push_back(std::move(c));
    return work;
  }

  // Runs what named_work() gave. A statement that failed as it was being prepared is prepared
  // again at its next sending. One whose tables changed their columns since it was prepared (the
  // server refuses to run it: SQLSTATE 0A000) is deallocated and runs unnamed.
  std::vector<Result> run_named(std::vector<Command> work) {
    const std::string* naming = std::exchange(naming_, nullptr);
    Command statement = work.back();
    try {
      return session_->run(std::move(work), false);
    } catch (const Error& e) {
      auto found = naming ? named_.find(*naming) : named_.end();
      if (found == named_.end()) throw;
      found->second.name.clear();
      found->second.uses = 0;
      if (statement.create || e.sqlstate() != "0A000") throw;
      std::vector<Command> again;
      again.push_back(command("DEALLOCATE " + statement.statement));
      statement.statement.clear();
      again.push_back(std::move(statement));
      return session_->run(std::move(again), false);
    }
  }

  struct Traced {
    std::string traced;
    Translated translated;
  };
  struct Named {
    std::string name;  // empty until prepared
    int uses = 0;
    std::list<std::string>::iterator recent;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static constexpr size_t kCachedTexts = 256;
  static constexpr size_t kPreparedStatements = 256;
  std::unordered_map<std::string, Traced, TextHash, std::equal_to<>> translations_;
  TranslationCache shapes_{Engine::PostgreSQL, kCachedTexts};
  std::unordered_map<std::string, std::pair<bool, bool>, TextHash, std::equal_to<>> kinds_;  // query, one row at most
  std::unordered_map<std::string, Named> named_;
  std::list<std::string> recent_;  // keys of named_, the most recently sent first
  const std::string* naming_ = nullptr;  // the key of the statement named_work() last gave a name
  uint64_t statement_serial_ = 0;
  QueryForms forms_;
  std::shared_ptr<Session> session_;
};

// Makes sure the citext extension is there; remembers why not when it cannot be.
// `present` is the answer to kCitextCheck.
constexpr const char* kCitextCheck = "SELECT 1 FROM pg_extension WHERE extname = 'citext'";

void ensure_citext(Session& session, const PGresult* present) {
  PGconn* conn = session.conn();
  if (PQntuples(present) > 0) return;
  Result created(bounded_exec(conn, "CREATE EXTENSION IF NOT EXISTS citext"));
  if (created && succeeded(created.get())) return;
  const char* primary = created ? PQresultErrorField(created.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string why = one_line(primary ? primary : PQerrorMessage(conn));
  // Another connection may have created it at the same moment.
  Result again(bounded_exec(conn, kCitextCheck));
  if (again && PQresultStatus(again.get()) == PGRES_TUPLES_OK && PQntuples(again.get()) > 0) return;
  session.citext_problem = why;
}

}  // namespace

bool postgresql_reads_by_cursor(std::string_view traced) { return is_query(traced) && !one_row_at_most(traced); }

bool QueryForms::whole(std::string_view sent) const {
  auto found = largest_.find(sent);
  return found != largest_.end() && found->second < kPgFirstFetch;
}

void QueryForms::record(std::string_view sent, int64_t rows) {
  auto found = largest_.find(sent);
  if (found == largest_.end()) {
    if (largest_.size() >= kKnownTexts) largest_.clear();
    largest_.emplace(std::string(sent), rows);
  } else {
    found->second = std::max(found->second, rows);
  }
}

std::unique_ptr<Connection> open_postgresql(const std::string& uri) {
  // Keywords after the URI override what it says; those before it give way to it. Keepalives
  // start after half the timeout without traffic and give up after five unanswered probes, so
  // that a silent server is dropped within the timeout, as unacknowledged data is.
  const int timeout = network_timeout();
  const std::string idle = std::to_string(std::max(1, timeout / 2));
  const std::string interval = std::to_string(std::max(1, timeout / 10));
  const std::string user_timeout = std::to_string(int64_t{timeout} * 1000);
  const char* keywords[] = {"connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
                            "keepalives_count", "tcp_user_timeout", "dbname",          "client_encoding",
                            nullptr};
  const char* values[] = {kConnectTimeoutSeconds, "1", idle.c_str(), interval.c_str(), "5", user_timeout.c_str(),
                          uri.c_str(), "UTF8", nullptr};
  PGconn* conn = PQconnectdbParams(keywords, values, 1);
  if (!conn) throw Error(kErrorConnect, "cannot connect to the database: out of memory");
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string why = one_line(PQerrorMessage(conn), uri_password(uri));
    PQfinish(conn);
    throw Error(kErrorConnect,
                rt::utf8_to_cp1252(fmt::format("cannot connect to {}: {}", redact_uri(uri), why)));
  }
  PQsetNoticeProcessor(conn, ignore_notice, nullptr);
  auto session = std::make_shared<Session>(conn);
  // One round trip: the settings, then whether citext is there (the last result is the check's).
  std::string setup = fmt::format("{}; {}", kPgSessionSettings, kCitextCheck);
  Result settings(bounded_exec(conn, setup.c_str()));
  if (!settings || !succeeded(settings.get()))
    throw Error(kErrorConnect, rt::utf8_to_cp1252(fmt::format("cannot set up the session on {}: {}", redact_uri(uri),
                                                              one_line(PQerrorMessage(conn)))));
  ensure_citext(*session, settings.get());
  return std::make_unique<PgConnection>(std::move(session));
}

}  // namespace dara::sql::detail
