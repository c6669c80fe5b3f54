#include "platform/ascii/ascii_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"

namespace dara::ascii {
namespace {

constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kReadChunk = 64 * 1024;

std::string os_path(std::string_view name) { return rt::cp1252_to_utf8(rt::clip(name)); }

// ---- Sharing among the open files of the process, and the cross-process lock ----

struct Holder {
  uint64_t id;
  Access access;
  Share share;
};

struct OpenFile {
  int lock_fd = -1;       // one description per file carries the process's flock
  bool exclusive = false;  // kind of lock held
  std::vector<Holder> holders;
};

using FileId = std::pair<dev_t, ino_t>;

struct Registry {
  std::mutex mutex;
  std::map<FileId, OpenFile> files;
  uint64_t next_id = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool denies(Share share, Access access) {
  switch (share) {
    case Share::Exclusive: return true;
    case Share::DenyWrite: return access == Access::ReadWrite;
    case Share::DenyNone: return false;
  }
  return false;
}

bool needs_exclusive_lock(const Holder& h) {
  return h.share == Share::Exclusive || (h.share == Share::DenyWrite && h.access == Access::ReadWrite);
}

bool try_lock(int fd, bool exclusive) { return ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0; }

std::optional<FileId> file_id(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// Whether some file of this process has the file open; caller holds the registry mutex.
bool open_in_process(const FileId& id) {
  auto& files = registry().files;
  auto it = files.find(id);
  return it != files.end() && !it->second.holders.empty();
}

// For create, remove and copy: an fd on `path` that no other file holds open, locked against other
// processes (exclusively to change the file, shared to read it). -1 with `refusal` set to the errno,
// or to EBUSY when a file of this process holds it. Caller holds the registry mutex.
int open_unheld(const std::string& path, int flags, bool to_change, int& refusal) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    refusal = errno;
    return -1;
  }
  auto id = file_id(fd);
  bool held_here = false;
  if (id) {
    auto it = registry().files.find(*id);
    if (it != registry().files.end())
      for (const Holder& h : it->second.holders)
        held_here = held_here || to_change || h.share == Share::Exclusive;
  }
  // A file this process holds carries the process's own lock: the holders alone decide then.
  bool open_here = id && open_in_process(*id);
  if (held_here || (!open_here && !try_lock(fd, to_change))) {
    refusal = held_here ? EBUSY : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool parent_exists(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st{};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void trace_file(std::string_view action, std::string_view name, trace::Event extra = trace::Event::object()) {
  if (!trace::enabled()) return;
  trace::Event e = {{"action", std::string(action)}, {"name", trace::text(rt::clip(name))}};
  for (auto& [k, v] : extra.items()) e[k] = v;
  trace::emit("file", std::move(e));
}

}  // namespace

std::string error_message(int code) {
  switch (code) {
    case error::kNone: return "";
    case error::kFileNotFound: return "File Not Found";
    case error::kPathNotFound: return "Path Not Found";
    case error::kAccessDenied: return "Access Denied";
    case error::kNoMoreRecords: return "Record Not Available";
    case error::kFileNotOpen: return "File Not Open";
    case error::kFileAlreadyOpen: return "File Already Open";
    case error::kFileSystem: return "File System Error";
    default: return "Error " + std::to_string(code);
  }
}

AsciiFile::AsciiFile(size_t record_size) : record_size_(record_size) {}

AsciiFile::~AsciiFile() {
  if (is_open()) close();
}

int AsciiFile::succeed() {
  error_ = error::kNone;
  error_text_.clear();
  error_detail_.clear();
  return 0;
}

int AsciiFile::fail(int code, std::string detail) {
  error_ = code;
  error_text_ = error_message(code);
  error_detail_ = std::move(detail);
  return code;
}

int AsciiFile::fail_errno(int err, std::string_view path, bool creating) {
  std::string detail = std::string(path) + ": " + std::strerror(err);
  switch (err) {
    case ENOENT:
      return fail(creating || !parent_exists(std::string(path)) ? error::kPathNotFound : error::kFileNotFound,
                  std::move(detail));
    case ENOTDIR: return fail(error::kPathNotFound, std::move(detail));
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return fail(error::kAccessDenied, std::move(detail));
    case EWOULDBLOCK: return fail(error::kAccessDenied, std::string(path) + ": open in another process");
    case EBUSY: return fail(error::kAccessDenied, std::string(path) + ": open elsewhere in this process");
    default: return fail(error::kFileSystem, std::move(detail));
  }
}

int AsciiFile::open(std::string_view name, Access access, Share share) {
  if (is_open()) return fail(error::kFileAlreadyOpen, name_);
  std::string path = os_path(name);
  int fd = ::open(path.c_str(), (access == Access::ReadWrite ? O_RDWR | O_APPEND : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return fail_errno(errno, path, false);
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fail_errno(err, path, false);
  }
  FileId id{st.st_dev, st.st_ino};
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  OpenFile& file = reg.files[id];
  Holder me{reg.next_id++, access, share};
  for (const Holder& other : file.holders) {
    if (denies(other.share, access) || denies(share, other.access)) {
      ::close(fd);
      return fail(error::kAccessDenied, path + ": open elsewhere in this process");
    }
  }
  bool exclusive = needs_exclusive_lock(me);
  if (file.lock_fd < 0) {
    if (!try_lock(fd, exclusive)) {
      int err = errno;
      reg.files.erase(id);
      ::close(fd);
      return fail_errno(err, path, false);
    }
    file.lock_fd = ::dup(fd);
    file.exclusive = exclusive;
  } else if (exclusive && !file.exclusive) {
    // Raising a shared lock may drop it for a moment; take the shared one back if refused.
    if (!try_lock(file.lock_fd, true)) {
      int err = errno;
      try_lock(file.lock_fd, false);
      ::close(fd);
      return fail_errno(err, path, false);
    }
    file.exclusive = true;
  }
  file.holders.push_back(me);

  fd_ = fd;
  name_ = rt::clip(name);
  path_ = std::move(path);
  access_ = access;
  holder_id_ = me.id;
  lines_added_ = 0;
  pending_.clear();
  read_buffer_.clear();
  read_pos_ = 0;
  read_offset_ = 0;
  read_eof_ = false;
  record_.clear();
  return succeed();
}

int AsciiFile::flush() {
  if (pending_.empty()) return 0;
  bool ok = write_all(fd_, pending_.data(), pending_.size());
  int err = errno;
  pending_.clear();
  return ok ? 0 : fail_errno(err, path_, false);
}

int AsciiFile::close() {
  if (!is_open()) return fail(error::kFileNotOpen);
  int flushed = flush();
  int flush_error = error_;
  std::string flush_text = error_text_, flush_detail = error_detail_;

  auto id = file_id(fd_);
  {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = id ? reg.files.find(*id) : reg.files.end();
    if (it != reg.files.end()) {
      OpenFile& file = it->second;
      std::erase_if(file.holders, [&](const Holder& h) { return h.id == holder_id_; });
      if (file.holders.empty()) {
        if (file.lock_fd >= 0) ::close(file.lock_fd);
        reg.files.erase(it);
      } else if (file.exclusive) {
        bool still = false;
        for (const Holder& h : file.holders) still = still || needs_exclusive_lock(h);
        if (!still && try_lock(file.lock_fd, false)) file.exclusive = false;
      }
    }
  }
  ::close(fd_);
  fd_ = -1;
  if (access_ == Access::ReadWrite) trace_file("close", name_, {{"lines", lines_added_}});
  if (flushed != 0) {
    error_ = flush_error;
    error_text_ = flush_text;
    error_detail_ = flush_detail;
    return flush_error;
  }
  return succeed();
}

int AsciiFile::create(std::string_view name) {
  std::string path = os_path(name);
  std::lock_guard lock(registry().mutex);
  int refusal = 0;
  int fd = open_unheld(path, O_WRONLY | O_CREAT, true, refusal);
  if (fd < 0) return fail_errno(refusal, path, true);
  bool ok = ::ftruncate(fd, 0) == 0;
  int err = errno;
  ::close(fd);
  if (!ok) return fail_errno(err, path, true);
  trace_file("create", name);
  return succeed();
}

int AsciiFile::remove(std::string_view name) {
  std::string path = os_path(name);
  std::lock_guard lock(registry().mutex);
  int refusal = 0;
  int fd = open_unheld(path, O_RDONLY, true, refusal);
  if (fd < 0) return fail_errno(refusal, path, false);
  bool ok = ::unlink(path.c_str()) == 0;
  int err = errno;
  ::close(fd);
  if (!ok) return fail_errno(err, path, false);
  trace_file("remove", name);
  return succeed();
}

int AsciiFile::copy(std::string_view from, std::string_view to) {
  std::string source = os_path(from), target = os_path(to);
  std::lock_guard lock(registry().mutex);
  int refusal = 0;
  int in = open_unheld(source, O_RDONLY, false, refusal);
  if (in < 0) return fail_errno(refusal, source, false);
  auto source_id = file_id(in);
  // The target may be the source itself: a copy onto itself changes nothing.
  struct stat st{};
  if (source_id && ::stat(target.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == *source_id) {
    ::close(in);
    trace_file("copy", from, {{"to", trace::text(rt::clip(to))}});
    return succeed();
  }
  int out = open_unheld(target, O_WRONLY | O_CREAT, true, refusal);
  if (out < 0) {
    ::close(in);
    return fail_errno(refusal, target, true);
  }
  int result = 0;
  if (::ftruncate(out, 0) != 0) result = fail_errno(errno, target, true);
  std::vector<char> buffer(kReadChunk);
  while (result == 0) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = fail_errno(errno, source, false);
    if (n <= 0) break;
    if (!write_all(out, buffer.data(), static_cast<size_t>(n))) result = fail_errno(errno, target, true);
  }
  ::close(out);
  ::close(in);
  if (result != 0) return result;
  trace_file("copy", from, {{"to", trace::text(rt::clip(to))}});
  return succeed();
}

int AsciiFile::add(std::string_view record) {
  if (!is_open()) return fail(error::kFileNotOpen);
  if (access_ != Access::ReadWrite) return fail(error::kAccessDenied, path_ + ": opened read-only");
  const size_t start = pending_.size();
  pending_.append(record.substr(0, std::min(record.size(), record_size_)));
  // A line end inside a record would begin another: it is written as a blank.
  for (size_t i = start; i < pending_.size(); ++i)
    if (pending_[i] == '\r' || pending_[i] == '\n') pending_[i] = ' ';
  pending_.append("\r\n");
  ++lines_added_;
  if (pending_.size() >= kWriteChunk && flush() != 0) return error_;
  return succeed();
}

int AsciiFile::next() {
  if (!is_open()) return fail(error::kFileNotOpen);
  if (flush() != 0) return error_;
  std::string line;
  bool found_end = false;
  while (!found_end) {
    if (read_pos_ >= read_buffer_.size()) {
      if (read_eof_) break;
      read_buffer_.resize(kReadChunk);
      ssize_t n = ::pread(fd_, read_buffer_.data(), kReadChunk, read_offset_);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read_buffer_.clear();
        return fail_errno(errno, path_, false);
      }
      read_buffer_.resize(static_cast<size_t>(n));
      read_pos_ = 0;
      read_offset_ += n;
      if (n == 0) {
        read_eof_ = true;
        break;
      }
    }
    size_t end = read_buffer_.find('\n', read_pos_);
    size_t stop = end == std::string::npos ? read_buffer_.size() : end;
    line.append(read_buffer_, read_pos_, stop - read_pos_);
    read_pos_ = end == std::string::npos ? read_buffer_.size() : end + 1;
    found_end = end != std::string::npos;
  }
  if (!found_end && line.empty()) {
    read_eof_ = false;  // lines added later are still read
    return fail(error::kNoMoreRecords);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > record_size_) line.resize(record_size_);
  record_ = std::move(line);
  return succeed();
}

int AsciiFile::set() {
  if (!is_open()) return fail(error::kFileNotOpen);
  read_buffer_.clear();
  read_pos_ = 0;
  read_offset_ = 0;
  read_eof_ = false;
  return succeed();
}

int64_t AsciiFile::size() {
  if (!is_open()) {
    fail(error::kFileNotOpen);
    return -1;
  }
  if (flush() != 0) return -1;
  struct stat st{};
  if (::fstat(fd_, &st) != 0) {
    fail_errno(errno, path_, false);
    return -1;
  }
  succeed();
  return static_cast<int64_t>(st.st_size);
}

}  // namespace dara::ascii
