#pragma once
// The data library's global queues (GLO:QCL, GLO:QPOCI): a list of entries and one entry buffer
// whose fields are named variables ("QCL:CNS", "QCL:CLASIFICA", ...), so windows bind controls to
// them and expressions read them by name. The queue operations copy the buffer into an entry and
// an entry back into the buffer, as the runtime's queues do: add, add at the key position, get
// and put by position, write back at the key position, sort, look up by a field, free.
// Positions count from 1. A key orders numbers numerically and texts by their bytes, trailing
// blanks ignored and letter case kept; entries with equal keys keep the order they came in.
// A global queue is one for the process and is not guarded: one user of it at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/queue/queue.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variable.h"

namespace dara::zb55 {

struct QueueField {
  std::string name;  // "CNS"
  Var::Type type;
  size_t capacity = 0;  // texts only
};

class GlobalQueue {
 public:
  // `name` "GLO:QCL"; `prefix` "QCL" names the buffer's variables; `key` lists fields by name.
  GlobalQueue(std::string name, std::string prefix, std::vector<QueueField> fields, std::vector<std::string> key);
  GlobalQueue(const GlobalQueue&) = delete;
  GlobalQueue& operator=(const GlobalQueue&) = delete;

  const std::string& name() const { return name_; }
  // A field of the buffer by its name, with or without the prefix ("CNS", "qcl:cns"); throws
  // std::out_of_range for a field the queue does not have.
  Var& operator[](std::string_view field);
  const Var& operator[](std::string_view field) const;
  int field_index(std::string_view field) const;  // -1 when unknown
  size_t field_count() const { return buffer_.size(); }
  Var& field(size_t index) { return *buffer_[index]; }

  void clear_buffer();
  size_t count() const { return entries_.count(); }
  bool empty() const { return entries_.empty(); }
  void free() { entries_.free(); }

  // The buffer as a new entry: at the end, or at its key position (after equal keys). Both return
  // the new entry's position.
  size_t add();
  size_t add_by_key();
  // The entry at `position` into the buffer; false (and the buffer untouched) when there is none.
  bool get(size_t position);
  // The buffer into the entry at `position`, which stays where it is; false when there is none.
  bool put(size_t position);
  // The buffer into the entry at `position`, which moves to its key position; returns the new
  // position, 0 when there is no such entry.
  size_t put_by_key(size_t position);
  bool remove(size_t position) { return entries_.remove(position); }
  // Stable sorts: by the queue's key, or by other fields in order.
  void sort_by_key();
  void sort_by(const std::vector<std::string>& fields);
  // Position of the first entry whose `field` equals the buffer's value of it (texts with
  // trailing blanks ignored), loaded into the buffer; 0 (buffer untouched) when none does.
  size_t get_matching(std::string_view field);

  // An entry's values in field order, for lists that show the queue; nullptr outside.
  const std::vector<Value>* entry(size_t position) const { return entries_.get(position); }

 private:
  using Entry = std::vector<Value>;
  std::vector<Value> snapshot() const;
  void load(const Entry& e);
  // -1, 0, 1 comparing two entries on the given fields.
  int compare(const Entry& a, const Entry& b, const std::vector<int>& fields) const;
  std::vector<int> indexes(const std::vector<std::string>& fields) const;

  std::string name_;
  std::string prefix_;
  std::string upper_prefix_;
  std::vector<std::unique_ptr<Var>> buffer_;
  std::vector<std::string> upper_names_;  // each field's name without the prefix, upper-cased
  std::vector<int> key_;
  Queue<Entry> entries_;
};

}  // namespace dara::zb55
