#pragma once
// Fields, variables and related rows as windows and reports read them.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variable.h"

namespace dara::report_frame {

// A field of this thread's buffer ("UNI:UND") or a variable, as a layout control reads it.
std::function<Value()> field_value(std::string_view qualified);
std::function<Value()> variable_value(Var& variable);
// The field's text with trailing blanks removed.
std::string clipped(std::string_view qualified);
// The same where the buffer holds it, without a copy: valid until the field changes or the next
// call (a number's text is made in a place of the thread's own).
std::string_view clipped_view(std::string_view qualified);

// A value as a field of a delimited line: the file's separator and line ends inside it are written
// as blanks, so a stored text cannot add a column or a record.
std::string delimited_field(std::string_view value, char separator = '|');

// Whether an entry's variable holds nothing: a text of blanks, or a number 0.
bool blank(const Var& variable);

// A related row fetched for a report: the buffer is cleared, the key fields primed and the row
// fetched; when there is none the buffer is cleared again, so that its texts print blank. A fetch
// the database failed throws classes::ReportFailure, which ends the report as failed. Returns the
// table's buffer.
data::Record& fetch_or_clear(std::string_view table, std::string_view key,
                    std::initializer_list<std::pair<std::string_view, Value>> prime);
// `field` of that row, clipped: empty when there is none.
std::string fetched_text(std::string_view table, std::string_view key, std::string_view field,
                         std::initializer_list<std::pair<std::string_view, Value>> prime);

// A field of this thread's buffer of a table, found once: a report reads the same few fields of
// every row. Made on the thread that reads it.
class BufferField {
 public:
  explicit BufferField(std::string_view qualified);  // "MVM:COSTO"
  data::Record& record() const { return *record_; }
  int index() const { return index_; }
  const Value& held() const { return record_->held(index_); }
  Value get() const { return record_->get(index_); }
  std::string text() const;  // clipped

 private:
  data::Record* record_;
  int index_;
};

// A related row fetched as fetch_or_clear fetches it, its file and its primed fields found once.
class RelatedRow {
 public:
  RelatedRow(std::string_view table, std::string key, std::initializer_list<std::string_view> prime);
  // The buffer cleared, the primed fields given `values` in the order named above, and the row
  // fetched; the buffer cleared again when there is none.
  data::Record& fetch_or_clear(std::initializer_list<Value> values);

 private:
  data::File* file_;
  data::Record* record_;
  std::string key_;
  std::vector<int> prime_;
};

}  // namespace dara::report_frame
