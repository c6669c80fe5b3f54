#pragma once
// Views: a primary table with joined tables, an order, a filter in the view language and ranges,
// read row by row from one cursor into the tables' buffers of this thread. The filter compiles to
// a parameterised WHERE clause; a filter the compiler cannot translate is evaluated in the
// process on each row, with the same result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/read.h"
#include "platform/data/record.h"
#include "platform/data/schema.h"
#include "platform/expr/expr.h"
#include "platform/runtime/level.h"
#include "platform/sql/sql.h"

namespace dara::data {

enum class JoinKind { Inner, Outer };
enum class FilterMode {
  Auto,       // in SQL when it compiles, else in the process
  InProcess,  // always in the process (diagnostics, and the test that both ways agree)
};

class View {
 public:
  explicit View(std::string_view primary_label);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Joins `label` on its key `key_name`: the key's components equal the link fields (qualified
  // names of fields of tables already in the view), in order; with no links given, the fields of
  // the primary table that have the components' names. Throws std::invalid_argument when a name
  // is unknown.
  View& join(std::string_view label, std::string_view key_name, std::vector<std::string> links = {},
             JoinKind kind = JoinKind::Inner);

  // "bdg:bodega" or "AAT:COMPANIA,AAT:BODEGA,-AAT:AGRUPACION": fields of the view, any case,
  // "-" for descending; a key name ("BDG:BDGLLAVE") stands for its components. Unknown fields: NivelAviso, error::BadOrder, the order stays as it was.
  Level set_order(std::string_view text);
  const std::string& order() const { return order_text_; }

  // Parses and binds at once: names are the view's fields and the names bound with bind_name.
  // A text that does not parse or names an unknown name: NivelAviso, error::BadFilter with the
  // reason, and the filter stays as it was. An empty text removes the filter.
  Level set_filter(std::string_view text);
  const std::string& filter() const { return filter_text_; }
  void set_filter_mode(FilterMode mode) { mode_ = mode; }

  // Keeps only rows whose field equals the value (read when the view opens). Ranges add up.
  void add_range(std::string_view field, std::function<Value()> value);
  void add_range(std::string_view field, Value value);
  void clear_ranges() { ranges_.clear(); }

  // Sends the statement: the changes above take effect at the next open. Reopening starts over.
  // Benign, or Fatal when the database refused it or cannot be reached (the error says why).
  Level open();
  // The next row into the buffers of the primary and joined tables: Read::Row while a row was
  // read, Read::NoRow at the end (or when the view is not open), Read::Failed when the database
  // failed or lost the statement, or the filter could not be evaluated; a failure closes the view
  // and every read after it, or after an open that failed, fails too until the view opens again.
  Read next();
  void close();
  bool is_open() const { return cursor_ != nullptr; }

  const Table& primary() const { return *primary_; }
  int64_t records_read() const { return records_read_; }
  const std::string& statement() const { return statement_; }  // the SELECT last sent
  bool filters_in_process() const { return filter_in_process_; }

  int error_code() const { return error_code_; }
  const std::string& error_text() const { return error_text_; }

 private:
  struct Join {
    const Table* table;
    const Key* key;
    std::vector<FieldRef> links;
    JoinKind kind;
  };
  struct OrderItem {
    FieldRef field;
    bool descending;
  };
  struct Range {
    FieldRef field;
    std::function<Value()> value;
  };

  std::optional<FieldRef> view_field(std::string_view name) const;
  std::optional<std::pair<const Table*, const Key*>> view_key(std::string_view name) const;
  Level fail(Level level, int code, std::string text);
  Level done();

  Read read_failed(int code, std::string text);

  const Table* primary_;
  std::vector<Join> joins_;
  std::string order_text_;
  std::vector<OrderItem> order_;
  std::string filter_text_;
  std::unique_ptr<expr::Expression> filter_;
  FilterMode mode_ = FilterMode::Auto;
  std::vector<Range> ranges_;

  std::string statement_;
  bool filter_in_process_ = false;
  std::shared_ptr<sql::Connection> cursor_connection_;  // outlives the cursor
  std::unique_ptr<sql::Cursor> cursor_;
  RowTarget target_;  // the buffers of the primary and joined tables, in column order
  int64_t records_read_ = 0;
  bool failed_ = false;  // the last open or read failed
  int error_code_ = 0;
  std::string error_text_;
};

}  // namespace dara::data
