#include "platform/data/row_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace dara::data {

// A row's bytes at its place:
//   u32 length of what follows
//   the counters, nine bytes each: a kind and eight bytes (an integer, a real or nothing)
//   u32 key length, the key
//   u32 number of values, then every value that is not a counter: a kind, then a text's u32
//   length and bytes, or an integer's or a real's eight bytes, or nothing for null
namespace {

enum Kind : char { kNull = 0, kText = 1, kInt = 2, kReal = 3 };
constexpr size_t kCounterBytes = 9;

void put_u32(std::string& out, size_t n) {
  if (n > UINT32_MAX) throw std::invalid_argument("a row of the spool is too long");
  const auto v = static_cast<uint32_t>(n);
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
uint32_t get_u32(const char* at) {
  uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void put_number(std::string& out, const Value& v) {
  if (v.is_int()) {
    out += kInt;
    int64_t i = v.to_int();
    out.append(reinterpret_cast<const char*>(&i), sizeof i);
  } else if (v.is_real()) {
    out += kReal;
    double d = v.to_number();
    out.append(reinterpret_cast<const char*>(&d), sizeof d);
  } else if (v.is_null()) {
    out += kNull;
    out.append(8, '\0');
  } else {
    throw std::invalid_argument("a counter of the spool holds a text");
  }
}

void put_value(std::string& out, const Value& v) {
  if (v.is_text()) {
    out += kText;
    put_u32(out, v.text().size());
    out += v.text();
  } else if (v.is_null()) {
    out += kNull;
  } else {
    put_number(out, v);
  }
}

Value get_number(const char* at) {
  switch (at[0]) {
    case kInt: {
      int64_t i;
      std::memcpy(&i, at + 1, sizeof i);
      return Value(i);
    }
    case kReal: {
      double d;
      std::memcpy(&d, at + 1, sizeof d);
      return Value(d);
    }
    default:
      return Value();
  }
}

[[noreturn]] void io_failure(const char* what) {
  throw std::runtime_error(std::string("cannot ") + what + " the gathered rows' temporary file: " + std::strerror(errno));
}

}  // namespace

// The file, read and written through a few blocks kept in memory: a row is mostly read, and its
// counters rewritten, soon after a row near it, and rows are added at the end.
class RowSpool::Blocks {
 public:
  Blocks() {
    std::string templ = (std::filesystem::temp_directory_path() / "dara4-rows.XXXXXX").string();
    fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd_ < 0) io_failure("make");
    ::unlink(templ.c_str());  // the open file stays; its name goes
  }
  ~Blocks() { ::close(fd_); }
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  void read(uint64_t at, char* out, size_t size) {
    while (size > 0) {
      Block& b = block(at / kSize);
      const size_t within = at % kSize, n = std::min(size, kSize - within);
      std::memcpy(out, b.bytes.data() + within, n);
      out += n, at += n, size -= n;
    }
  }
  void write(uint64_t at, const char* bytes, size_t size) {
    while (size > 0) {
      Block& b = block(at / kSize);
      const size_t within = at % kSize, n = std::min(size, kSize - within);
      std::memcpy(b.bytes.data() + within, bytes, n);
      b.dirty = true;
      bytes += n, at += n, size -= n;
    }
  }
  // Forgets every block; the file is emptied.
  void clear() {
    for (Block& b : blocks_) b = Block{};
    if (::ftruncate(fd_, 0) != 0) io_failure("empty");
  }

 private:
  static constexpr size_t kSize = 64 * 1024;
  static constexpr uint64_t kNone = UINT64_MAX;
  struct Block {
    uint64_t number = kNone;
    uint64_t used = 0;  // when it was last used
    bool dirty = false;
    std::vector<char> bytes;
  };

  Block& block(uint64_t number) {
    ++clock_;
    Block* oldest = &blocks_[0];
    for (Block& b : blocks_) {
      if (b.number == number) {
        b.used = clock_;
        return b;
      }
      if (b.used < oldest->used) oldest = &b;
    }
    Block& b = *oldest;
    if (b.dirty) put(b);
    b.bytes.resize(kSize);
    b.number = number;
    b.used = clock_;
    b.dirty = false;
    size_t done = 0;  // past the file's end the block is zeros
    while (done < kSize) {
      const ssize_t n = ::pread(fd_, b.bytes.data() + done, kSize - done, static_cast<off_t>(number * kSize + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) io_failure("read");
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    std::fill(b.bytes.begin() + static_cast<std::ptrdiff_t>(done), b.bytes.end(), '\0');
    return b;
  }
  void put(Block& b) {
    size_t done = 0;
    while (done < kSize) {
      const ssize_t n = ::pwrite(fd_, b.bytes.data() + done, kSize - done, static_cast<off_t>(b.number * kSize + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = ENOSPC;
        io_failure("write");
      }
      done += static_cast<size_t>(n);
    }
    b.dirty = false;
  }

  int fd_ = -1;
  uint64_t clock_ = 0;
  std::array<Block, 8> blocks_;
};

// Key hashes to places, by extendible hashing: a directory over segments of a fixed number of
// slots, a full segment split in two by one more bit of the hash. The table grows a segment at a
// time, never by copying the whole of it. A slot holds 28 bits of the key's hash and the place
// plus one (0 is a free slot); a key is compared with the one in the file when the bits match.
class RowSpool::Index {
 public:
  Index() { clear(); }

  void clear() {
    segments_.clear();
    segments_.push_back(std::make_unique<Segment>());
    directory_.assign(1, segments_[0].get());
    depth_ = 0;
  }

  std::optional<Place> find(uint32_t tag, const std::function<bool(Place)>& same) const {
    const Segment& s = *directory_[tag >> (kTagBits - depth_)];
    for (size_t i = position(tag);; i = (i + 1) % kSlots) {
      const uint64_t slot = s.slots[i];
      if (slot == 0) return std::nullopt;
      if ((slot >> kPlaceBits) == tag && same((slot & kPlaceMask) - 1)) return (slot & kPlaceMask) - 1;
    }
  }

  void insert(uint32_t tag, Place place) {
    if (place + 1 > kPlaceMask) throw std::runtime_error("the gathered rows' temporary file is too large");
    Segment* s = directory_[tag >> (kTagBits - depth_)];
    while (s->count + 1 > kSlots * 4 / 5) {
      split(s);
      s = directory_[tag >> (kTagBits - depth_)];
    }
    put(*s, tag, (static_cast<uint64_t>(tag) << kPlaceBits) | (place + 1));
  }

 private:
  static constexpr int kTagBits = 28;
  static constexpr int kPlaceBits = 36;
  static constexpr uint64_t kPlaceMask = (uint64_t{1} << kPlaceBits) - 1;
  static constexpr size_t kSlots = 4096;
  struct Segment {
    int depth = 0;  // the leading bits of the tag its slots share
    size_t count = 0;
    std::array<uint64_t, kSlots> slots{};
  };

  static size_t position(uint32_t tag) { return (tag * 2654435761u) >> (32 - 12); }
  static void put(Segment& s, uint32_t tag, uint64_t slot) {
    size_t i = position(tag);
    while (s.slots[i] != 0) i = (i + 1) % kSlots;
    s.slots[i] = slot;
    ++s.count;
  }

  void split(Segment* full) {
    if (full->depth == kTagBits) throw std::runtime_error("too many gathered rows");
    if (full->depth == depth_) {
      std::vector<Segment*> twice;
      twice.reserve(directory_.size() * 2);
      for (Segment* s : directory_) twice.insert(twice.end(), {s, s});
      directory_.swap(twice);
      ++depth_;
    }
    auto zero = std::make_unique<Segment>(), one = std::make_unique<Segment>();
    zero->depth = one->depth = full->depth + 1;
    const int bit = kTagBits - zero->depth;
    for (uint64_t slot : full->slots)
      if (slot != 0) {
        const auto tag = static_cast<uint32_t>(slot >> kPlaceBits);
        put((tag >> bit) & 1 ? *one : *zero, tag, slot);
      }
    // The directory's entries for `full` are a run: its first half goes to `zero`.
    const int below = depth_ - zero->depth;
    for (size_t i = 0; i < directory_.size(); ++i)
      if (directory_[i] == full) directory_[i] = (i >> below) & 1 ? one.get() : zero.get();
    auto it = std::find_if(segments_.begin(), segments_.end(), [&](const auto& s) { return s.get() == full; });
    *it = std::move(zero);
    segments_.push_back(std::move(one));
  }

  std::vector<std::unique_ptr<Segment>> segments_;
  std::vector<Segment*> directory_;  // by the tag's leading depth_ bits
  int depth_ = 0;
};

namespace {
uint32_t tag_of(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>{}(key) >> 36); }
}  // namespace

RowSpool::RowSpool(std::vector<size_t> counters)
    : counters_(std::move(counters)), blocks_(std::make_unique<Blocks>()), index_(std::make_unique<Index>()) {
  if (!std::is_sorted(counters_.begin(), counters_.end()) ||
      std::adjacent_find(counters_.begin(), counters_.end()) != counters_.end())
    throw std::invalid_argument("the spool's counters are not in ascending order");
}

RowSpool::~RowSpool() = default;

bool RowSpool::has_key(Place place, std::string_view key) const {
  std::string& bytes = row_bytes_;
  bytes.resize(4 + key.size());
  blocks_->read(place + 4 + counters_.size() * kCounterBytes, bytes.data(), bytes.size());
  return get_u32(bytes.data()) == key.size() && std::string_view(bytes).substr(4) == key;
}

std::optional<RowSpool::Place> RowSpool::find(std::string_view key) const {
  return index_->find(tag_of(key), [&](Place p) { return has_key(p, key); });
}

RowSpool::Place RowSpool::add(std::string_view key, const std::vector<Value>& row) {
  const Place place = append(key, row);
  index_->insert(tag_of(key), place);
  return place;
}

RowSpool::Place RowSpool::add(const std::vector<Value>& row) { return append({}, row); }

RowSpool::Place RowSpool::append(std::string_view key, const std::vector<Value>& row) {
  if (!counters_.empty() && counters_.back() >= row.size())
    throw std::invalid_argument("a row of the spool is shorter than its counters");
  std::string& out = row_bytes_;
  out.assign(4, '\0');
  for (size_t c : counters_) put_number(out, row[c]);
  put_u32(out, key.size());
  out += key;
  put_u32(out, row.size());
  for (size_t i = 0, c = 0; i < row.size(); ++i) {
    if (c < counters_.size() && counters_[c] == i) {
      ++c;
      continue;
    }
    put_value(out, row[i]);
  }
  const uint32_t length = static_cast<uint32_t>(out.size() - 4);
  std::memcpy(out.data(), &length, sizeof length);
  const Place place = end_;
  blocks_->write(place, out.data(), out.size());
  end_ += out.size();
  ++rows_;
  return place;
}

std::vector<Value> RowSpool::counters(Place place) const {
  std::string& bytes = row_bytes_;
  bytes.resize(counters_.size() * kCounterBytes);
  blocks_->read(place + 4, bytes.data(), bytes.size());
  std::vector<Value> out;
  for (size_t i = 0; i < counters_.size(); ++i) out.push_back(get_number(bytes.data() + i * kCounterBytes));
  return out;
}

void RowSpool::set_counters(Place place, const std::vector<Value>& values) {
  if (values.size() != counters_.size()) throw std::invalid_argument("not as many values as the spool's counters");
  std::string& out = row_bytes_;
  out.clear();
  for (const Value& v : values) put_number(out, v);
  blocks_->write(place + 4, out.data(), out.size());
}

void RowSpool::rewind() { cursor_ = 0; }

bool RowSpool::next(std::vector<Value>& row) {
  if (cursor_ >= end_) return false;
  std::string& bytes = row_bytes_;
  char length[4];
  blocks_->read(cursor_, length, sizeof length);
  bytes.resize(get_u32(length));
  blocks_->read(cursor_ + 4, bytes.data(), bytes.size());
  cursor_ += 4 + bytes.size();

  const char* at = bytes.data();
  const char* const counters = at;
  at += counters_.size() * kCounterBytes;
  at += 4 + get_u32(at);  // the key
  const uint32_t n = get_u32(at);
  at += 4;
  row.resize(n);
  for (size_t i = 0, c = 0; i < n; ++i) {
    if (c < counters_.size() && counters_[c] == i) {
      row[i] = get_number(counters + c++ * kCounterBytes);
      continue;
    }
    switch (*at++) {
      case kText: {
        const uint32_t size = get_u32(at);
        row[i] = Value(std::string(at + 4, size));
        at += 4 + size;
        break;
      }
      case kInt:
      case kReal:
        row[i] = get_number(at - 1);
        at += 8;
        break;
      default:
        row[i] = Value();
    }
  }
  return true;
}

void RowSpool::clear() {
  blocks_->clear();
  index_->clear();
  rows_ = 0;
  end_ = cursor_ = 0;
}

}  // namespace dara::data
