#include "platform/data/file.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/database.h"
#include "platform/runtime/trace.h"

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

}  // namespace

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

File::File(const Table& table) : table_(&table) {}

File::~File() { end_statement(); }

int File::done() {
  error_code_ = 0;
  error_text_.clear();
  return level::Benign;
}

int File::fail(int lvl, int code, std::string text) {
  error_code_ = code;
  error_text_ = std::move(text);
  return lvl;
}

bool File::check_open() {
  if (open_count_ > 0) return true;
  fail(level::Fatal, error::FileNotOpen, "file " + table_->label + " is not open");
  return false;
}

void File::end_statement() {
  cursor_.reset();
  cursor_connection_.reset();
}

int File::open() {
  ++open_count_;
  trace::emit("open", {{"file", table_->label}, {"count", open_count_}});
  return done();
}

int File::close() {
  if (open_count_ == 0) return fail(level::Notify, error::FileNotOpen, "file " + table_->label + " is not open");
  if (--open_count_ == 0) {
    end_statement();
    rejected_ = false;
  }
  trace::emit("close", {{"file", table_->label}, {"count", open_count_}});
  return done();
}

const Key& File::key_or_first_unique(std::string_view key_name) const {
  const Key* k = key_name.empty() ? table_->first_unique_key() : table_->key(key_name);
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

int File::fetch(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return level::Fatal;
  std::vector<sql::Param> params;
  std::string statement = "SELECT " + column_list(*table_) + " FROM " + table_->sql_name() + key_condition(key, params);
  std::string order;
  for (int c : key.components) order += (order.empty() ? " ORDER BY " : ", ") + table_->fields[c].column;
  statement += order + " LIMIT 1";
  int result;
  try {
    auto cursor = connection().query(statement, params);
    std::vector<Value> row;
    if (cursor->next(row)) {
      record().assign_row(row);
      result = done();
    } else {
      result = fail(level::Notify, error::RecordNotFound, "no " + table_->label + " row for " + key.name);
    }
  } catch (const sql::Error& e) {
    result = fail(level::Fatal, error::DatabaseError, e.what());
  }
  if (trace::enabled())
    trace::emit("fetch", {{"file", table_->label},
                          {"key", key.name},
                          {"values", traced_values(record(), key)},
                          {"found", result == level::Benign}});
  return result;
}

int File::set_sql(std::string_view statement) {
  end_statement();
  rejected_ = false;
  sql_ = std::string(statement);
  if (!check_open()) return level::Fatal;
  try {
    auto conn = shared_connection();
    cursor_ = conn->query(sql_);
    cursor_connection_ = std::move(conn);
    return done();
  } catch (const sql::Error& e) {
    end_statement();
    rejected_ = true;
    return fail(level::Fatal, error::DatabaseError, e.what());
  }
}

int File::next() {
  if (!cursor_) {
    // A rejected statement keeps its error for every read that follows.
    if (rejected_) return level::Fatal;
    return fail(level::Notify, error::RecordNotFound, "no further row");
  }
  try {
    if (cursor_->next(row_)) {
      record().assign_row(row_);
      return done();
    }
  } catch (const sql::Error& e) {
    end_statement();
    rejected_ = true;
    return fail(level::Fatal, error::DatabaseError, e.what());
  }
  end_statement();
  return fail(level::Notify, error::RecordNotFound, "no further row");
}

int File::add() {
  if (!check_open()) return level::Fatal;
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
    if (is_duplicate(e)) return fail(level::Notify, error::DuplicateKey, e.what());
    return fail(level::Fatal, error::DatabaseError, e.what());
  }
}

int File::put(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return level::Fatal;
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
      return fail(level::Notify, error::RecordNotFound, "no " + table_->label + " row for " + key.name);
    return done();
  } catch (const sql::Error& e) {
    if (is_duplicate(e)) return fail(level::Notify, error::DuplicateKey, e.what());
    return fail(level::Fatal, error::DatabaseError, e.what());
  }
}

int File::remove(std::string_view key_name) {
  const Key& key = key_or_first_unique(key_name);
  if (!check_open()) return level::Fatal;
  std::vector<sql::Param> params;
  std::string statement = "DELETE FROM " + table_->sql_name() + key_condition(key, params);
  try {
    if (connection().execute(statement, params) == 0)
      return fail(level::Notify, error::RecordNotFound, "no " + table_->label + " row for " + key.name);
    return done();
  } catch (const sql::Error& e) {
    return fail(level::Fatal, error::DatabaseError, e.what());
  }
}

namespace {
std::unordered_map<const Table*, std::unique_ptr<File>>& thread_files() {
  thread_local std::unordered_map<const Table*, std::unique_ptr<File>> files;
  return files;
}
}  // namespace

void reset_files() { thread_files().clear(); }

File& file(const Table& table) {
  auto& slot = thread_files()[&table];
  if (!slot) slot = std::make_unique<File>(table);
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

}  // namespace dara::data
