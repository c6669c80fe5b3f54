#include "platform/sql/sql.h"

#include <atomic>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/sql/internal.h"

namespace dara::sql {
namespace detail {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

namespace {

// Where the passwords of a URI stand: user:PASSWORD@host and password=PASSWORD.
std::vector<std::pair<size_t, size_t>> password_spans(std::string_view uri) {
  std::vector<std::pair<size_t, size_t>> spans;
  size_t scheme = uri.find("://");
  if (scheme != std::string_view::npos) {
    size_t start = scheme + 3;
    // A password may hold "/" when it is not percent-encoded: the login ends at the last "@"
    // before the query.
    size_t query = uri.find('?', start);
    size_t at = uri.rfind('@', query == std::string_view::npos ? uri.size() : query);
    if (at != std::string_view::npos && at >= start) {
      size_t colon = uri.find(':', start);
      if (colon < at) spans.emplace_back(colon + 1, at - colon - 1);
    } else {
      // No "@": "user:password" without the host reads as host and port; what follows the colon
      // is hidden unless it is a port number.
      size_t end = uri.find_first_of("/?", start);
      if (end == std::string_view::npos) end = uri.size();
      size_t colon = uri.rfind(':', end);
      if (colon != std::string_view::npos && colon >= start && uri.substr(start, 1) != "[") {
        std::string_view after = uri.substr(colon + 1, end - colon - 1);
        if (after.find_first_not_of("0123456789") != std::string_view::npos) spans.emplace_back(colon + 1, after.size());
      }
    }
  }
  for (size_t pos = 0; (pos = uri.find("password=", pos)) != std::string_view::npos; pos += 9) {
    if (pos > 0 && uri[pos - 1] != '?' && uri[pos - 1] != '&' && uri[pos - 1] != ' ') continue;
    size_t end = uri.find_first_of("& ", pos + 9);
    if (end == std::string_view::npos) end = uri.size();
    spans.emplace_back(pos + 9, end - pos - 9);
  }
  return spans;
}

}  // namespace

std::string redact_uri(std::string_view uri) {
  std::string out(uri);
  auto spans = password_spans(uri);
  // From the end, so that earlier positions stay valid. "user:pass@" loses ":pass".
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    bool in_authority = it->first > 0 && out[it->first - 1] == ':';
    if (in_authority) {
      out.erase(it->first - 1, it->second + 1);
    } else {
      out.replace(it->first, it->second, "***");
    }
  }
  return out;
}

std::string uri_password(std::string_view uri) {
  for (auto [start, length] : password_spans(uri))
    if (length > 0) return std::string(uri.substr(start, length));
  return {};
}

std::string one_line(std::string_view message, std::string_view secret) {
  std::string out;
  for (char c : message) {
    bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // The secret whole, then each piece of it between the URI's separators: a password holding "/"
  // or ":" reaches the engine's messages in pieces (as a port, a database name).
  auto hide = [&](std::string_view piece) {
    if (piece.empty()) return;
    for (size_t pos = 0; (pos = out.find(piece, pos)) != std::string::npos;) out.replace(pos, piece.size(), "***");
  };
  hide(secret);
  for (size_t start = 0; start < secret.size();) {
    size_t end = secret.find_first_of("/?#@:&=%", start);
    if (end == std::string_view::npos) end = secret.size();
    if (end - start >= 2 && end - start < secret.size()) hide(secret.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

namespace {
std::atomic<uint64_t> g_traced_statements{0};
thread_local uint64_t t_last_traced = 0;
}  // namespace

uint64_t last_traced_statement() { return t_last_traced; }

void trace_statement(std::string_view original, std::string_view sent, std::span<const Param> params) {
  if (!trace::enabled()) return;
  if (!trace_values()) {
    trace::emit("sql", {{"text", trace::text(original)}, {"sent", trace::text(sent)}});
    return;
  }
  t_last_traced = ++g_traced_statements;
  trace::Event values = trace::Event::array();
  for (const Param& p : params) {
    static constexpr const char* kTypes[] = {"t", "i", "r", "d", "h"};
    std::optional<std::string> text = param_text(p);
    values.push_back(trace::Event::array({kTypes[static_cast<int>(p.type)], text ? trace::Event(trace::text(*text)) : trace::Event()}));
  }
  trace::emit("sql", {{"text", trace::text(original)},
                      {"sent", trace::text(sent)},
                      {"params", std::move(values)},
                      {"n", t_last_traced}});
}

std::optional<std::string> param_text(const Param& param) {
  const Value& v = param.value;
  if (v.is_null()) return std::nullopt;
  switch (param.type) {
    case Type::Text:
      return v.to_text();
    case Type::Integer:
      return std::to_string(v.to_int());
    case Type::Real:
      return Value(v.to_number()).to_text();
    case Type::Date: {
      // A day number; an ISO date text is taken as well.
      std::optional<int64_t> parsed = v.is_text() ? rt::parse_iso_date(v.text()) : std::nullopt;
      std::string date = rt::iso_date(parsed ? *parsed : v.to_int());
      if (date.empty()) return std::nullopt;
      return date;
    }
    case Type::Time:
      if (v.to_int() == 0) return std::nullopt;  // 0 is "no time"
      return rt::iso_time(v.to_int());
  }
  return std::nullopt;
}

std::string insert_statement(std::string_view table, std::span<const std::string> columns) {
  std::string marks;
  for (size_t i = 0; i < columns.size(); ++i) marks += i ? ", ?" : "?";
  return fmt::format("INSERT INTO {} ({}) VALUES ({})", table, fmt::join(columns, ", "), marks);
}

}  // namespace detail

bool lost_reading(const Error& e) {
  if (e.code() == kErrorConnect || e.code() == kErrorUsage) return true;
  if (!e.sqlstate().empty()) {
    // PostgreSQL: connection exceptions, operator intervention (a terminated backend, a shutdown),
    // system errors, exhausted resources and internal errors (data corrupted).
    std::string_view type = std::string_view(e.sqlstate()).substr(0, 2);
    return type == "08" || type == "57" || type == "58" || type == "53" || type == "XX";
  }
  if (e.code() <= 0) return false;
  // SQLite's primary result codes: NOMEM 7, IOERR 10, CORRUPT 11, FULL 13, CANTOPEN 14, NOTADB 26.
  switch (e.code() & 0xFF) {
    case 7: case 10: case 11: case 13: case 14: case 26: return true;
    default: return false;
  }
}

bool Cursor::next(RowSink& sink) {
  std::vector<Value>& row = sink_row_;
  if (!next(row)) return false;
  for (size_t i = 0; i < row.size(); ++i) {
    const Value& v = row[i];
    const int column = static_cast<int>(i);
    if (v.is_text()) sink.text(column, v.text(), false);
    else if (v.is_int()) sink.integer(column, v.to_int());
    else if (v.is_real()) sink.real(column, v.to_number());
    else sink.null(column);
  }
  return true;
}

namespace {
std::atomic<int> g_network_timeout{kDefaultNetworkTimeout};
std::atomic<bool> g_trace_values{false};
std::atomic<uint64_t> g_writes{0};
}  // namespace

uint64_t write_count() { return g_writes.load(std::memory_order_relaxed); }
namespace detail {
void note_write() { g_writes.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

void set_trace_values(bool on) { g_trace_values = on; }
bool trace_values() { return g_trace_values; }

void set_network_timeout(int seconds) { g_network_timeout = seconds > 0 ? seconds : kDefaultNetworkTimeout; }
int network_timeout() { return g_network_timeout; }

namespace {

// With the values traced, each query's rows are counted: when its cursor goes, the trace records
// how many rows the caller read and whether it reached the end, so that a replay can read as far
// as the caller did (a report that uses only the first rows of a statement).
class CountedCursor final : public Cursor {
 public:
  CountedCursor(std::unique_ptr<Cursor> inner, uint64_t statement) : inner_(std::move(inner)), statement_(statement) {}
  ~CountedCursor() override {
    if (statement_ && trace::enabled())
      trace::emit("read", {{"n", statement_}, {"rows", rows_}, {"end", end_}});
  }
  CountedCursor(const CountedCursor&) = delete;
  CountedCursor& operator=(const CountedCursor&) = delete;
  bool next(std::vector<Value>& row) override {
    if (inner_->next(row)) {
      ++rows_;
      return true;
    }
    end_ = true;
    return false;
  }
  bool next(RowSink& sink) override {
    if (inner_->next(sink)) {
      ++rows_;
      return true;
    }
    end_ = true;
    return false;
  }
  void limit_columns(int count) override { inner_->limit_columns(count); }
  int column_count() const override { return inner_->column_count(); }
  std::string column_name(int i) const override { return inner_->column_name(i); }

 private:
  std::unique_ptr<Cursor> inner_;
  uint64_t statement_;
  int64_t rows_ = 0;
  bool end_ = false;
};

class CountedConnection final : public Connection {
 public:
  explicit CountedConnection(std::unique_ptr<Connection> inner) : inner_(std::move(inner)) {}
  Engine engine() const override { return inner_->engine(); }
  std::unique_ptr<Cursor> query(std::string_view sql, std::span<const Param> params) override {
    uint64_t before = detail::last_traced_statement();
    std::unique_ptr<Cursor> cursor = inner_->query(sql, params);
    uint64_t traced = detail::last_traced_statement();
    return std::make_unique<CountedCursor>(std::move(cursor), traced != before ? traced : 0);
  }
  int64_t execute(std::string_view sql, std::span<const Param> params) override { return inner_->execute(sql, params); }
  void execute_script(std::string_view sql) override { inner_->execute_script(sql); }
  void begin() override { inner_->begin(); }
  void commit() override { inner_->commit(); }
  void rollback() override { inner_->rollback(); }
  void set_column_types(ColumnTypes types) override { inner_->set_column_types(std::move(types)); }
  void insert_rows(std::string_view table, std::span<const std::string> columns,
                   std::span<const std::vector<Param>> rows) override {
    inner_->insert_rows(table, columns, rows);
  }

 private:
  std::unique_ptr<Connection> inner_;
};

std::unique_ptr<Connection> opened(std::unique_ptr<Connection> c) {
  if (!trace_values()) return c;
  return std::make_unique<CountedConnection>(std::move(c));
}

}  // namespace

std::unique_ptr<Connection> connect(std::string_view url) {
  if (detail::starts_with_nocase(url, "sqlite:")) {
    std::string path(url.substr(7));
    if (path.starts_with("//")) path.erase(0, 2);  // sqlite:///abs/path as well as sqlite:/abs/path
    if (path.empty()) throw Error(kErrorConnect, "the database URL \"sqlite:\" names no file");
    return opened(detail::open_sqlite(path));
  }
  if (detail::starts_with_nocase(url, "postgresql://") || detail::starts_with_nocase(url, "postgres://"))
    return opened(detail::open_postgresql(std::string(url)));
  throw Error(kErrorConnect,
              fmt::format("unknown database URL \"{}\": expected sqlite:PATH or postgresql://...",
                          detail::redact_uri(url)));
}

}  // namespace dara::sql
