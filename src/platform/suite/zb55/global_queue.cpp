/*
 * Moves values between one buffer of named variables and a list of entries, each entry a vector
 * with one value per variable in buffer order. snapshot and load are the two directions, and
 * adding, writing back, reading and look-up all rest on them. Names become indexes through
 * field_index, and compare works on those indexes, so the key, a one-off sort order and a look-up
 * share the same rules. Callers fill the buffer before an add or put, and a successful get
 * overwrites all of it.
 */
#include "platform/suite/zb55/global_queue.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/text.h"

namespace dara::zb55 {

namespace {

int compare_texts(std::string_view a, std::string_view b) {
  std::string ca = rt::clip(a), cb = rt::clip(b);
  size_t n = std::min(ca.size(), cb.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes compare as unsigned, so accented Windows-1252 letters sort after plain ASCII instead
    // of before it. When one text is the start of the other, the shorter comes first.
    auto x = static_cast<unsigned char>(ca[i]), y = static_cast<unsigned char>(cb[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return ca.size() == cb.size() ? 0 : (ca.size() < cb.size() ? -1 : 1);
}

}  // namespace

GlobalQueue::GlobalQueue(std::string name, std::string prefix, std::vector<QueueField> fields,
                         std::vector<std::string> key)
    : name_(std::move(name)), prefix_(std::move(prefix)), upper_prefix_(rt::upper(prefix_)) {
  for (const QueueField& f : fields) {
    buffer_.push_back(std::make_unique<Var>(prefix_ + ":" + f.name, f.type, f.capacity));
    upper_names_.push_back(rt::upper(f.name));
  }
  // Has to follow the loop, because the key's names are looked up in upper_names_. An unknown key
  // field throws out of the constructor.
  key_ = indexes(key);
}

// The name with or without this queue's prefix, without regard to case, against the names
// upper-cased once: nothing is made for a lookup.
int GlobalQueue::field_index(std::string_view field) const {
  std::string_view bare = field;
  // The strict size test makes the ':' position readable. With prefix "QCL", "qcl:cns" becomes
  // "cns", while "QPOCI:CODIGO" has no ':' at index 3, stays whole and matches no field.
  if (field.size() > prefix_.size() && field[prefix_.size()] == ':' &&
      rt::is_upper_of(field.substr(0, prefix_.size()), upper_prefix_))
    bare = field.substr(prefix_.size() + 1);
  for (size_t i = 0; i < upper_names_.size(); ++i)
    if (rt::is_upper_of(bare, upper_names_[i])) return static_cast<int>(i);
  return -1;
}

Var& GlobalQueue::operator[](std::string_view field) {
  int i = field_index(field);
  if (i < 0) throw std::out_of_range(name_ + " has no field " + std::string(field));
  return *buffer_[static_cast<size_t>(i)];
}

const Var& GlobalQueue::operator[](std::string_view field) const {
  return const_cast<GlobalQueue&>(*this)[field];
}

std::vector<int> GlobalQueue::indexes(const std::vector<std::string>& fields) const {
  std::vector<int> out;
  for (const auto& f : fields) {
    int i = field_index(f);
    if (i < 0) throw std::out_of_range(name_ + " has no field " + f);
    out.push_back(i);
  }
  return out;
}

void GlobalQueue::clear_buffer() {
  for (auto& v : buffer_) v->clear();
}

std::vector<Value> GlobalQueue::snapshot() const {
  Entry e;
  e.reserve(buffer_.size());
  for (const auto& v : buffer_) e.push_back(v->get());
  return e;
}

void GlobalQueue::load(const Entry& e) {
  for (size_t i = 0; i < buffer_.size(); ++i) buffer_[i]->set(e[i]);
}

int GlobalQueue::compare(const Entry& a, const Entry& b, const std::vector<int>& fields) const {
  for (int f : fields) {
    const Var& v = *buffer_[static_cast<size_t>(f)];
    const Value& x = a[static_cast<size_t>(f)];
    const Value& y = b[static_cast<size_t>(f)];
    int c = 0;
    // The buffer variable's declared type picks the comparison, not the type of the stored value.
    if (v.is_text()) {
      c = compare_texts(x.to_text(), y.to_text());
    } else {
      double p = x.to_number(), q = y.to_number();
      c = p < q ? -1 : (q < p ? 1 : 0);
    }
    if (c) return c;
  }
  return 0;
}

size_t GlobalQueue::add() { return entries_.add(snapshot()); }

size_t GlobalQueue::add_by_key() {
  // With an empty key every pair compares equal, so the entry goes to the end.
  return entries_.add_sorted_with(snapshot(), [&](const Entry& a, const Entry& b) { return compare(a, b, key_) < 0; });
}

bool GlobalQueue::get(size_t position) {
  const Entry* e = entries_.get(position);
  if (!e) return false;
  load(*e);
  return true;
}

bool GlobalQueue::put(size_t position) { return entries_.put(position, snapshot()); }

size_t GlobalQueue::put_by_key(size_t position) {
  // The old entry leaves first, so the result counts without it: raising entry 1 of 3 to the
  // highest key returns 3, not 4.
  if (!entries_.remove(position)) return 0;
  return add_by_key();
}

void GlobalQueue::sort_by_key() {
  entries_.sort_with([&](const Entry& a, const Entry& b) { return compare(a, b, key_) < 0; });
}

void GlobalQueue::sort_by(const std::vector<std::string>& fields) {
  // Names are resolved before sorting, so an unknown one throws with the list still in its old
  // order.
  std::vector<int> order = indexes(fields);
  entries_.sort_with([&](const Entry& a, const Entry& b) { return compare(a, b, order) < 0; });
}

size_t GlobalQueue::get_matching(std::string_view field) {
  std::vector<int> on = indexes({std::string(field)});
  Entry wanted = snapshot();
  size_t at = entries_.find_if([&](const Entry& e) { return compare(e, wanted, on) == 0; });
  if (at) load(*entries_.get(at));
  return at;
}

}  // namespace dara::zb55
