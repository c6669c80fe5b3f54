#pragma once
// Fields, variables and related rows as windows and reports read them.
#include <functional>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variable.h"
#include "report_frame/kept_rows.h"

namespace dara::report_frame {

// A field of this thread's buffer ("UNI:UND") or a variable, as a layout control reads it.
std::function<Value()> field_value(std::string_view qualified);
std::function<Value()> variable_value(Var& variable);
// A value the report keeps and sets row by row (a local), as a control reads it: where it is
// kept, without a copy. It must live as long as the layout.
std::function<Value()> kept_value(const Value& value);
// The field's text with trailing blanks removed.
std::string clipped(std::string_view qualified);
// The same where the buffer holds it, without a copy: valid until the field changes or the next
// call (a number's text is made in a place of the thread's own).
std::string_view clipped_view(std::string_view qualified);

// `text` without its trailing blanks, where it is.
std::string_view clip_view(std::string_view text);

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
// every row. Made on the thread that reads it. The views are where the buffer holds the text (a
// number's text is made in this object's place), valid until the field changes or the next call.
class BufferField {
 public:
  explicit BufferField(std::string_view qualified);  // "MVM:COSTO"
  data::Record& record() const { return *record_; }
  int index() const { return index_; }
  const Value& held() const { return record_->held(index_); }
  Value get() const { return record_->get(index_); }
  std::string text() const;  // clipped
  std::string_view whole_view() const;  // as Record::text gives it
  std::string_view clipped_view() const { return clip_view(whole_view()); }

 private:
  data::Record* record_;
  int index_;
  mutable std::string made_;
};

// A related row fetched as fetch_or_clear fetches it, its file and its primed fields found once:
// the primed fields are given the values in the order named, and the row is fetched; the buffer is
// cleared when there is none. The buffer is cleared before the key is primed unless every part of
// the key is given (a row found then fills every field, and one not found clears them).
//
// With Repeats::kept, a fetch given the values of the one before is not sent again while nothing
// has been written and the buffer still holds what that fetch left: the database would give the
// same row. For rows that come in the order of the related key (the prices of one list). With
// Repeats::kept_few, the same holds for each of the last few fetches by their values, the buffer
// put back as that fetch left it: for a code table whose few keys alternate row after row (the two
// parts of a storage place), in the frame's one keyed store (KeptFetches, as KeptRows). A run traced
// without its values sends every fetch, so that its trace shows each.
class RelatedRow {
 public:
  enum class Repeats { fetched, kept, kept_few };
  RelatedRow(std::string_view table, std::string key, const std::vector<std::string_view>& prime,
             Repeats repeats = Repeats::fetched);

  data::Record& fetch_or_clear(std::initializer_list<Value> values);
  template <class... Values>
  data::Record& fetch_or_clear(const Values&... values) {
    static_assert(sizeof...(Values) > 0);
    const Value* given[] = {&static_cast<const Value&>(values)...};
    return fetch_given(given);
  }
  // The primed fields given the values `row` holds at `indexes`, in order.
  data::Record& fetch_from(const data::Record& row, const std::vector<int>& indexes);

 private:
  data::Record& fetch_given(std::span<const Value* const> given);

  data::File* file_;
  data::Record* record_;
  std::string key_;
  std::vector<int> prime_;
  bool whole_key_ = false;  // the primed fields hold every part of the key
  bool keeps_repeats_;
  bool keeps_few_;
  // What the last fetch was given and left, while it may be kept.
  bool known_ = false;
  uint64_t writes_ = 0;
  std::vector<Value> given_;
  std::vector<Value> left_;
  std::vector<const Value*> values_;  // the values of a call, as pointers
  // With kept_few: the buffers the last few fetches left (given_ and left_ are then unused).
  KeptFetches few_{8};
};

}  // namespace dara::report_frame
