/*
 * Holds one database URL for the process and opens a connection to it per thread, on first use.
 * Each URL change raises a generation count; a thread whose connection was opened under another
 * count reconnects at its next request. The schema functions run over the registered tables on the
 * calling thread's connection.
 */
#include "platform/data/database.h"

#include <atomic>
#include <mutex>

#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/data/relation.h"
#include "platform/data/schema.h"

namespace dara::data {
namespace {

std::mutex g_url_mutex;
std::string g_url;
std::atomic<uint64_t> g_generation{0};

struct ThreadConnection {
  std::shared_ptr<sql::Connection> connection;
  uint64_t generation = 0;
};

ThreadConnection& this_thread() {
  thread_local ThreadConnection c;
  return c;
}

}  // namespace

void set_database(std::string_view url) {
  std::lock_guard lock(g_url_mutex);
  g_url = std::string(url);
  ++g_generation;
}

std::string database() {
  std::lock_guard lock(g_url_mutex);
  return g_url;
}

std::shared_ptr<sql::Connection> shared_connection() {
  ThreadConnection& c = this_thread();
  // Read before the URL: if set_database() slips in between, the new URL is kept under the old
  // count and the next call just reconnects. The other order could keep an old URL under the new
  // count.
  uint64_t generation = g_generation.load();
  if (c.connection && c.generation == generation) return c.connection;
  c.connection.reset();
  std::string url = database();
  if (url.empty()) throw sql::Error(0, "no database is set");
  std::shared_ptr<sql::Connection> opened = sql::connect(url);
  opened->set_column_types(column_types());
  // Kept only once the column types are installed, so a throw above leaves no connection and the
  // next call tries again.
  c.connection = std::move(opened);
  c.generation = generation;
  return c.connection;
}

sql::Connection& connection() { return *shared_connection(); }

void disconnect() { this_thread().connection.reset(); }

void reset_thread() {
  reset_relations();
  // Destroys this thread's File objects, so references from file() end here.
  reset_files();
  reset_names();
  for (const Table* t : tables()) buffer(*t).clear();
  disconnect();
}

void create_schema() {
  sql::Connection& conn = connection();
  for (const Table* t : tables())
    for (const std::string& statement : ddl(*t, conn.engine())) conn.execute_script(statement);
}

void analyze_schema() {
  sql::Connection& conn = connection();
  if (conn.engine() == sql::Engine::SQLite) {
    conn.execute_script("ANALYZE");  // the file holds this schema only
    return;
  }
  // The schema's tables only: the database may hold others.
  std::string statement = "ANALYZE";
  // Labels ART and PRO give "ANALYZE ART, PRO".
  const char* separator = " ";
  for (const Table* t : tables()) {
    if (t->is_second_handle()) continue;
    statement += separator + t->label;
    separator = ", ";
  }
  conn.execute_script(statement);
}

void drop_schema() {
  sql::Connection& conn = connection();
  for (const Table* t : tables())
    if (!t->is_second_handle()) conn.execute_script("DROP TABLE IF EXISTS " + t->label);
}

}  // namespace dara::data
