#pragma once
// The database of the process and each thread's connection to it. The URL is one for the process;
// every thread opens its own connection on first use (handles are never shared between threads),
// with the schema's column types installed for the dialect layer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/sql/sql.h"

namespace dara::data {

// "sqlite:PATH" or a PostgreSQL URI. Threads reconnect on their next use after a change.
void set_database(std::string_view url);
std::string database();

// This thread's connection; throws sql::Error when no database is set or it cannot be reached.
sql::Connection& connection();
// The same, shared by whoever holds a cursor of it, so the connection outlives its cursors.
std::shared_ptr<sql::Connection> shared_connection();
// Drops this thread's connection (cursors still held keep it alive until they end).
void disconnect();

// Ends this thread's data state: its file and relation managers (open counts and statements),
// its name bindings and its connection; buffers are cleared. Between runs and between tests.
void reset_thread();

// Creates every registered table and its indexes where missing, on this thread's connection.
void create_schema();
// Drops every registered table (a demo refresh, tests).
void drop_schema();
// Has the engine gather the statistics of every registered table, by which it plans statements
// (after a bulk load: without them the planner guesses, and may scan what an index would serve).
void analyze_schema();

}  // namespace dara::data
