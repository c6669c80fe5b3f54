#pragma once
// In-memory queues of entries, as the runtime keeps them: positions count from 1, keys are
// projections of an entry (a member, or a std::tuple of members for several key fields).
//   Queue<Line> q;
//   q.add_sorted(line, [](const Line& l) { return std::tie(l.nivel, l.campo); });
//   if (size_t at = q.find(&Line::campo, "ART.GRUPO")) q.put(at, changed);
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace dara {

template <class T>
class Queue {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  // Appends; returns the new entry's position.
  size_t add(T entry) {
    entries_.push_back(std::move(entry));
    return entries_.size();
  }

  // Inserts in the order of `key` (ascending), after the entries whose key is equal, so entries
  // added with the same key keep the order they came in. Returns the new entry's position.
  template <class Key>
  size_t add_sorted(T entry, Key key) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [&](const T& a, const T& b) {
      return std::invoke(key, a) < std::invoke(key, b);
    });
    at = entries_.insert(at, std::move(entry));
    return static_cast<size_t>(at - entries_.begin()) + 1;
  }

  // The same with a "less" comparison of two entries.
  template <class Less>
  size_t add_sorted_with(T entry, Less less) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, less);
    at = entries_.insert(at, std::move(entry));
    return static_cast<size_t>(at - entries_.begin()) + 1;
  }

  // The entry at a position (1 to count()); nullptr outside.
  T* get(size_t position) { return valid(position) ? &entries_[position - 1] : nullptr; }
  const T* get(size_t position) const { return valid(position) ? &entries_[position - 1] : nullptr; }

  // Position of the first entry whose key equals `value`; 0 when none does.
  template <class Key, class Wanted>
  size_t find(Key key, const Wanted& value) const {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (std::invoke(key, entries_[i]) == value) return i + 1;
    return 0;
  }
  // Position of the first entry for which `match` is true; 0 when none.
  template <class Predicate>
  size_t find_if(Predicate match) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), match);
    return it == entries_.end() ? 0 : static_cast<size_t>(it - entries_.begin()) + 1;
  }

  // Replaces the entry at a position; false when there is none.
  bool put(size_t position, T entry) {
    if (!valid(position)) return false;
    entries_[position - 1] = std::move(entry);
    return true;
  }

  // Removes the entry at a position, closing the gap; false when there is none.
  bool remove(size_t position) {
    if (!valid(position)) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    return true;
  }

  // Stable sort by a key, ascending unless `descending`; equal keys keep their order.
  template <class Key>
  void sort(Key key, bool descending = false) {
    std::stable_sort(entries_.begin(), entries_.end(), [&](const T& a, const T& b) {
      return descending ? std::invoke(key, b) < std::invoke(key, a) : std::invoke(key, a) < std::invoke(key, b);
    });
  }
  // Stable sort with a "less" comparison of two entries.
  template <class Less>
  void sort_with(Less less) {
    std::stable_sort(entries_.begin(), entries_.end(), less);
  }

  void free() { entries_.clear(); }
  size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  bool valid(size_t position) const { return position >= 1 && position <= entries_.size(); }

  std::vector<T> entries_;
};

}  // namespace dara
