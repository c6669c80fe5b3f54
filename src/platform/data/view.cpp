/*
 * Turns a view's settings into one SELECT and reads its rows into the buffers of the tables
 * involved. Joins, order, filter and ranges are checked against the view's tables when they are
 * set, but reach the database only when open() builds the statement. next() then advances the
 * cursor and applies the filter itself if it was not sent as SQL. Tables must be joined before an
 * order, filter, range or further join names their fields. The failure flag lets next() tell the
 * end of the rows from a broken read.
 */
#include "platform/data/view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/runtime/text.h"

namespace dara::data {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A table in the FROM list: a second handle reads its stored table under its own label.
std::string from_item(const Table& t) { return t.is_second_handle() ? t.sql_name() + " " + t.label : t.label; }

// Tables are compared by address, so equal field positions in two different tables do not match.
bool same_field(const FieldRef& a, const FieldRef& b) { return &a.table() == &b.table() && a.index() == b.index(); }

// Dates of 0 are NULL: they sort first, as the smallest day number would, on every engine.
std::string order_term(const FieldRef& f, bool descending) {
  std::string term = f.sql_name();
  if (descending) term += " DESC";
  // By default PostgreSQL puts NULLs last in an ascending order and SQLite puts them first, so the
  // place is spelled out.
  if (f.field().is_nullable()) term += descending ? " NULLS LAST" : " NULLS FIRST";
  return term;
}

}  // namespace

View::View(std::string_view primary_label) : primary_(&table(primary_label)) {}

View::~View() { close(); }

Level View::done() {
  error_code_ = 0;
  error_text_.clear();
  return NivelBenigno;
}

// Records the error and hands the level back for the caller to return; order, filter and cursor
// are left alone.
Level View::fail(Level lvl, int code, std::string text) {
  error_code_ = code;
  error_text_ = std::move(text);
  return lvl;
}

// Setting the flag after closing makes later calls of next() fail too, until open() succeeds.
Read View::read_failed(int code, std::string text) {
  close();
  failed_ = true;
  static_cast<void>(fail(NivelFatal, code, std::move(text)));
  return Read::Failed;
}

// A name may be a known field and still be refused: its table must be the primary or already
// joined.
std::optional<FieldRef> View::view_field(std::string_view name) const {
  auto f = find_field(trim(name));
  if (!f) return std::nullopt;
  if (f->table == primary_) return FieldRef(*f->table, f->index);
  for (const Join& j : joins_)
    if (j.table == f->table) return FieldRef(*f->table, f->index);
  return std::nullopt;
}

// Looks in the primary first, then in the joined tables in join order. A name without a colon is
// never taken for a key.
std::optional<std::pair<const Table*, const Key*>> View::view_key(std::string_view name) const {
  std::vector<const Table*> in_view{primary_};
  for (const Join& j : joins_) in_view.push_back(j.table);
  for (const Table* t : in_view)
    if (name.find(':') != std::string_view::npos)
      if (const Key* k = t->key(name)) return std::make_pair(t, k);
  return std::nullopt;
}

// The join is built aside and appended last, so a throw leaves the view unchanged. Fewer links
// than key components are allowed; open() orders by the components left over.
View& View::join(std::string_view label, std::string_view key_name, std::vector<std::string> links, JoinKind kind) {
  Join j{&table(label), nullptr, {}, kind};
  j.key = j.table->key(key_name);
  if (!j.key) throw std::invalid_argument(std::string(key_name) + " is not a key of " + j.table->label);
  if (links.empty())
    for (int c : j.key->components) links.push_back(primary_->label + ":" + j.table->fields[c].name);
  if (links.size() > j.key->components.size())
    throw std::invalid_argument("more link fields than components of " + j.key->name);
  for (const std::string& name : links) {
    auto f = view_field(name);
    if (!f) throw std::invalid_argument(name + " is not a field of the view");
    j.links.push_back(*f);
  }
  joins_.push_back(std::move(j));
  return *this;
}

// Items are collected aside and replace the old order only once every part is resolved. Empty
// parts are skipped, so an empty text leaves just the tie-breaking order of open().
Level View::set_order(std::string_view text) {
  std::string clipped = rt::clip(text);
  std::vector<OrderItem> items;
  std::string_view rest = clipped;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view part = trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (part.empty()) continue;
    bool descending = false;
    // For "-bdg:compania" this sets descending and leaves "bdg:compania" to look up.
    if (part.front() == '+' || part.front() == '-') {
      descending = part.front() == '-';
      part = trim(part.substr(1));
    }
    if (auto f = view_field(part)) {
      items.push_back({*f, descending});
    } else if (auto key = view_key(part)) {
      // A sign before a key name applies to each of its components.
      for (int c : key->second->components) items.push_back({FieldRef(*key->first, c), descending});
    } else {
      return fail(NivelAviso, error::BadOrder,
                  "order \"" + clipped + "\": " + std::string(part) + " is not a field or key of the view");
    }
  }
  order_ = std::move(items);
  order_text_ = std::move(clipped);
  return done();
}

Level View::set_filter(std::string_view text) {
  std::string clipped = rt::clip(text);
  if (trim(clipped).empty()) {
    filter_.reset();
    filter_text_.clear();
    return done();
  }
  try {
    auto parsed = std::make_unique<expr::Expression>(expr::Expression::parse(clipped));
    parsed->bind([this](std::string_view name) -> std::optional<expr::Binding> {
      // A field of the view wins over a bound name spelled the same.
      if (auto f = view_field(name)) return f->binding();
      return find_name(name);
    });
    // The old filter is replaced only after parsing and binding succeeded, and clipped is moved
    // after that, so the handler below can still quote it.
    filter_ = std::move(parsed);
    filter_text_ = std::move(clipped);
    return done();
  } catch (const expr::Error& e) {
    return fail(NivelAviso, error::BadFilter, "filter \"" + clipped + "\": " + e.what());
  }
}

void View::add_range(std::string_view field, std::function<Value()> value) {
  auto f = view_field(field);
  if (!f) throw std::invalid_argument(std::string(field) + " is not a field of the view");
  ranges_.push_back({*f, std::move(value)});
}

void View::add_range(std::string_view field, Value value) {
  add_range(field, [value] { return value; });
}

Level View::open() {
  close();
  records_read_ = 0;
  failed_ = true;  // until the statement is sent
  std::shared_ptr<sql::Connection> conn;
  try {
    conn = shared_connection();
  } catch (const sql::Error& e) {
    return fail(NivelFatal, error::DatabaseError, e.what());
  }

  // The columns come primary first, then table by table in join order; target_ must be filled in
  // the same order below.
  std::string select = "SELECT " + column_list(*primary_, primary_->label);
  std::string from = " FROM " + from_item(*primary_);
  for (const Join& j : joins_) {
    select += ", " + column_list(*j.table, j.table->label);
    from += (j.kind == JoinKind::Inner ? " INNER JOIN " : " LEFT JOIN ") + from_item(*j.table) + " ON ";
    for (size_t i = 0; i < j.links.size(); ++i) {
      if (i) from += " AND ";
      from += j.table->label + "." + j.table->fields[j.key->components[i]].column + " = " + j.links[i].sql_name();
    }
  }

  std::vector<sql::Param> params;
  std::vector<std::string> conditions;
  for (const Range& r : ranges_) {
    // The value function runs here, so each open sees the current value.
    sql::Param p = field_param(r.field.field(), field_value(r.field.field(), r.value()));
    if (p.value.is_null()) {
      // In SQL "= NULL" matches no row, so a null value needs its own test and takes no parameter.
      conditions.push_back(r.field.sql_name() + " IS NULL");
    } else {
      conditions.push_back(r.field.sql_name() + " = ?");
      params.push_back(std::move(p));
    }
  }
  filter_in_process_ = false;
  if (filter_) {
    std::optional<expr::CompiledSql> compiled;
    // Without a compiled form the filter stays out of the WHERE clause and next() evaluates it on
    // each row.
    if (mode_ == FilterMode::Auto) compiled = filter_->to_sql(conn->engine());
    if (compiled) {
      // The parentheses keep an OR inside the filter from bypassing the ranges: a = ? AND (b OR
      // c). Its parameters follow those of the ranges, as its placeholders do.
      conditions.push_back("(" + compiled->text + ")");
      params.insert(params.end(), compiled->params.begin(), compiled->params.end());
    } else {
      filter_in_process_ = true;
    }
  }
  std::string where;
  for (const std::string& c : conditions) where += (where.empty() ? " WHERE " : " AND ") + c;

  // The order asked for, then the primary's first unique key, then each joined table's key, so
  // that ties come out alike on every engine and the rows joined to one primary row come in the
  // order of the key they are joined on.
  std::vector<OrderItem> order = order_;
  // Appends, ascending, the components not yet ordered by. With the order -BODEGA and a key of
  // COMPANIA and BODEGA, the result is BODEGA DESC, COMPANIA.
  auto break_ties = [&](const Table& t, std::vector<int> components) {
    for (int c : components) {
      FieldRef f(t, c);
      if (std::none_of(order.begin(), order.end(), [&](const OrderItem& o) { return same_field(o.field, f); }))
        order.push_back({f, false});
    }
  };
  if (const Key* unique = primary_->first_unique_key()) {
    break_ties(*primary_, unique->components);
  } else {
    // Without a unique key, rows can tie only if they agree in every field of the primary.
    std::vector<int> every_field;
    for (int i = 0; i < static_cast<int>(primary_->fields.size()); ++i) every_field.push_back(i);
    break_ties(*primary_, every_field);
  }
  // A joined key's linked components equal fields already fixed by the rows before it.
  for (const Join& j : joins_)
    break_ties(*j.table, std::vector<int>(j.key->components.begin() + static_cast<std::ptrdiff_t>(j.links.size()),
                                          j.key->components.end()));
  std::string order_by;
  for (const OrderItem& o : order) order_by += (order_by.empty() ? " ORDER BY " : ", ") + order_term(o.field, o.descending);

  statement_ = select + from + where + order_by;
  target_.clear();
  target_.add(buffer(*primary_));
  for (const Join& j : joins_) target_.add(buffer(*j.table));
  try {
    cursor_ = conn->query(statement_, params);
    // Held until close(), so that the connection lasts as long as its cursor.
    cursor_connection_ = std::move(conn);
    failed_ = false;
    return done();
  } catch (const sql::Error& e) {
    close();
    return fail(NivelFatal, error::DatabaseError, e.what());
  }
}

Read View::next() {
  if (!cursor_) {
    if (failed_) return Read::Failed;  // the error of the failure stays to read
    static_cast<void>(fail(NivelAviso, error::RecordNotFound, "the view is not open or has no further row"));
    return Read::NoRow;
  }
  try {
    while (cursor_->next(target_)) {
      // The filter reads the buffers just filled, so a rejected row has already overwritten them;
      // it is not counted in records_read_.
      if (filter_in_process_ && !filter_->is_true()) continue;
      ++records_read_;
      static_cast<void>(done());
      return Read::Row;
    }
  } catch (const sql::Error& e) {
    return read_failed(error::DatabaseError, e.what());
  } catch (const expr::Error& e) {
    return read_failed(error::BadFilter, e.what());
  }
  // The flag stays false here, so a further call reports NoRow again and not a failure.
  close();
  static_cast<void>(fail(NivelAviso, error::RecordNotFound, "no further row"));
  return Read::NoRow;
}

void View::close() {
  // The cursor goes first, while its connection is still held.
  cursor_.reset();
  cursor_connection_.reset();
}

}  // namespace dara::data
