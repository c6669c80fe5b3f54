/*
 * Stores a report's finished pages as model text in one unlinked file and turns them back into
 * models or page file bytes on request. New text collects in pending_; once it reaches a block it
 * is swapped into writing_ and written by the spool's own thread, while the page offsets stay
 * absolute positions in the file. A read takes a page's bytes from pending_ or from the file,
 * waiting for the block in flight if need be, and then lays the page's stamps over them. Reads
 * share io_ because they may flush; appending and stamping do not take it, so they must not
 * overlap with reads. PageFiles puts names in front of this and reads files on disk when it has no
 * spool.
 */
#include "platform/report/page_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/report/files.h"
#include "platform/report/render.h"
#include "platform/report/wmf.h"

namespace dara::report {
namespace {

// Appended models are written in blocks of about this size.
constexpr size_t kSpoolBlock = 256 * 1024;

// The live spools by folder, so that a page named by its file can be found (stamping takes names).
std::mutex& registry_mutex() {
  static std::mutex m;
  return m;
}
// Use only with registry_mutex() held. The pointers are not owned: each spool enters itself when
// built and leaves when destroyed. std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, PageSpool*, std::less<>>& registry() {
  static std::map<std::string, PageSpool*, std::less<>> spools;
  return spools;
}

// Page `index` of the engine's name "PAGEnnnn.wmf"; nullopt for another name.
std::optional<size_t> engine_page_index(const std::string& file_name) {
  // The shortest name accepted has 12 characters: "PAGE0001.wmf" gives index 0, and
  // "PAGE10001.wmf" gives 10000.
  if (file_name.size() < 4 + 4 + 4 || file_name.compare(0, 4, "PAGE") != 0 ||
      file_name.compare(file_name.size() - 4, 4, ".wmf") != 0)
    return std::nullopt;
  int number = 0;
  const char* first = file_name.data() + 4;
  const char* last = file_name.data() + file_name.size() - 4;
  auto [end, ec] = std::from_chars(first, last, number);
  // Digits must fill the whole stretch between prefix and suffix, and pages count from 1, so
  // "PAGE12x4.wmf" and "PAGE0000.wmf" are both refused.
  if (ec != std::errc() || end != last || number < 1) return std::nullopt;
  return static_cast<size_t>(number) - 1;
}

// The reason in the message comes from errno, so a caller holding an error code in a variable must
// put it back into errno first.
[[noreturn]] void spool_failure(const std::string& what, const std::filesystem::path& folder) {
  throw std::runtime_error(fmt::format("cannot {} the pages in {}: {}", what, folder.string(), std::strerror(errno)));
}

}  // namespace

std::string page_stem(int number) { return fmt::format("PAGE{:04}", number); }

std::string PageFiles::path_of(const std::filesystem::path& folder, int number) {
  // As folder / name gives it, without taking the folder apart for every page.
  std::string path = folder.native();
  if (!path.empty() && path.back() != '/') path += '/';
  // "PAGE", the number in four digits or more ("PAGE{:04}.wmf"), made by hand: the output asks
  // for every page's name.
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
  // Negative numbers go through fmt, since zeros put in front by hand would land before the sign:
  // -5 must give "-005", not "00-5".
  if (ec != std::errc() || number < 0) {
    fmt::format_to(std::back_inserter(path), "PAGE{:04}.wmf", number);
    return path;
  }
  const size_t made = static_cast<size_t>(end - digits);
  path.reserve(path.size() + 4 + std::max<size_t>(made, 4) + 4);
  path += "PAGE";
  // 7 makes one digit and gets three zeros, "PAGE0007.wmf"; 10001 makes five and gets none.
  if (made < 4) path.append(4 - made, '0');
  path.append(digits, made);
  path += ".wmf";
  return path;
}

PageSpool::PageSpool(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::string templ = (folder_ / "pages.XXXXXX").string();
  // mkostemp writes the chosen name into templ, which the unlink below needs. O_CLOEXEC keeps the
  // descriptor out of programs this process starts.
  fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd_ < 0) spool_failure("keep", folder_);
  ::unlink(templ.c_str());  // the open file stays; its name goes
  std::lock_guard lock(registry_mutex());
  // Entered only once the file is open. A later spool on the same folder takes over the entry.
  registry()[folder_.lexically_normal().string()] = this;
}

PageSpool::~PageSpool() {
  {
    std::lock_guard lock(registry_mutex());
    auto it = registry().find(folder_.lexically_normal().string());
    // The entry may by now belong to a newer spool on the same folder, which must stay findable.
    if (it != registry().end() && it->second == this) registry().erase(it);
  }
  if (writer_.joinable()) {
    {
      std::lock_guard lock(writer_mutex_);
      // Set under the lock so the thread cannot miss it between testing its condition and going to
      // sleep. Text still in pending_ is dropped, as the file vanishes with the descriptor anyway.
      stopping_ = true;
    }
    writer_wakes_.notify_one();
    writer_.join();
  }
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Writes `bytes` at `at`; the errno when it cannot.
int write_all(int fd, const std::string& bytes, uint64_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress sets no errno, so it is reported as a full disk rather than
    // retried forever.
    if (n <= 0) return n == 0 ? ENOSPC : errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

void PageSpool::write_blocks() {
  std::unique_lock lock(writer_mutex_);
  while (true) {
    writer_wakes_.wait(lock, [&] { return busy_ || stopping_; });
    // Reached only when stopping with no block left: a block already handed over is still written
    // before the thread ends.
    if (!busy_) return;
    // The write runs unlocked. busy_ stays true meanwhile, and that is what keeps hand_over() from
    // touching writing_.
    lock.unlock();
    const int error = write_all(fd_, writing_, writing_at_);
    lock.lock();
    if (error != 0 && write_error_ == 0) write_error_ = error;
    writing_.clear();
    busy_ = false;
    writer_done_.notify_all();
  }
}

void PageSpool::wait_for_writer(std::unique_lock<std::mutex>& lock) const {
  writer_done_.wait(lock, [&] { return !busy_; });
  // The error is never reset, so after one failed block every later wait throws too.
  if (write_error_ != 0) {
    errno = write_error_;
    spool_failure("write", folder_);
  }
}

void PageSpool::hand_over() {
  std::unique_lock lock(writer_mutex_);
  wait_for_writer(lock);
  // The emptied buffer of the last block takes the next one, so neither is allocated again.
  writing_.swap(pending_);
  // written_ moves on before the block is on disk: it marks where pending_ begins in the file, not
  // how much has been saved. With written_ at 300000 and a block of 270000, the block goes to
  // 300000 and pending_ restarts at 570000.
  writing_at_ = written_;
  written_ += writing_.size();
  busy_ = true;
  lock.unlock();
  // Started with the first full block, so a small report never has a thread. busy_ is already set,
  // so a thread that starts late still finds its work.
  if (!writer_.joinable()) writer_ = std::thread([this] { write_blocks(); });
  writer_wakes_.notify_one();
}

void PageSpool::written() const {
  std::lock_guard io(io_);
  flush();
}

void PageSpool::append(const Page& page) {
  if (page_open_) throw std::logic_error("a page is appended to the spool while another is being written");
  // An absolute position, which stays right when pending_ is later handed over or flushed.
  offsets_.push_back(written_ + pending_.size());
  encode_page_model_into(page, pending_);
  end_ = written_ + pending_.size();
  if (pending_.size() >= kSpoolBlock) hand_over();
}

std::string& PageSpool::begin_page() {
  if (page_open_) throw std::logic_error("a page is begun in the spool while another is being written");
  page_open_ = true;
  // Kept aside until end_page(), so an unfinished page is not counted and the page before it still
  // ends at end_.
  page_begin_ = written_ + pending_.size();
  return pending_;
}

void PageSpool::end_page() {
  if (!page_open_) throw std::logic_error("no page is being written to the spool");
  page_open_ = false;
  offsets_.push_back(page_begin_);
  end_ = written_ + pending_.size();
  if (pending_.size() >= kSpoolBlock) hand_over();
}

// Call with io_ held, as it changes pending_ and written_.
void PageSpool::flush() const {
  {
    std::unique_lock lock(writer_mutex_);
    wait_for_writer(lock);
  }
  if (const int error = write_all(fd_, pending_, written_); error != 0) {
    errno = error;
    spool_failure("write", folder_);
  }
  // The sum of written_ and pending_.size() is the same before and after, so no recorded offset
  // shifts.
  written_ += pending_.size();
  pending_.clear();
}

std::string PageSpool::model_bytes(size_t index) const {
  if (index >= offsets_.size()) throw std::out_of_range("no page " + std::to_string(index + 1) + " in the spool");
  std::lock_guard lock(io_);
  const uint64_t begin = offsets_[index];
  // The last page has no following offset, hence end_.
  const uint64_t end = index + 1 < offsets_.size() ? offsets_[index + 1] : end_;
  if (begin >= written_) return pending_.substr(begin - written_, end - begin);
  if (end > written_) {
    flush();
  } else {
    // The page may lie in the block the writing thread still has: read it once that is on disk.
    std::unique_lock writer(writer_mutex_);
    // Everything before writing_at_ is already on disk, so older pages are read without waiting.
    if (busy_ && end > writing_at_) wait_for_writer(writer);
  }
  std::string bytes(end - begin, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(begin + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Reading past the end of the file sets no errno; EIO gives the message a reason.
      if (n == 0) errno = EIO;
      spool_failure("read", folder_);
    }
    done += static_cast<size_t>(n);
  }
  return bytes;
}

std::vector<std::pair<int, int>> PageSpool::stamps_of(size_t index) const {
  std::vector<std::pair<int, int>> stamps;
  for (const StampRun& r : stamps_)
    if (index >= r.first && index - r.first < r.count)
      stamps.emplace_back(r.first_number + static_cast<int>(index - r.first), r.total);
  return stamps;
}

Page PageSpool::model(size_t index) const {
  std::string bytes = model_bytes(index);
  if (!stamps_of(index).empty()) {
    // The stamps' records as stamping adds them to a model on disk.
    std::string image = wmf::encode_page(decode_page_model(bytes));
    for (auto [number, total] : stamps_of(index)) {
      std::string why;
      std::optional<StampPatch> patch = stamp_patch(image, number, total, &why);
      if (!patch) throw std::runtime_error("a spooled page is no page file: " + why);
      // Only the model records are kept here, but the image is patched as well so that a second
      // stamp is worked out from a page already bearing the first.
      apply_stamp(image, *patch);
      bytes += patch->model_record;
    }
  }
  return decode_page_model(bytes);
}

std::string PageSpool::image(size_t index) const {
  std::string image = wmf::encode_page(decode_page_model(model_bytes(index)));
  for (auto [number, total] : stamps_of(index)) {
    std::string why;
    std::optional<StampPatch> patch = stamp_patch(image, number, total, &why);
    if (!patch) throw std::runtime_error("a spooled page is no page file: " + why);
    apply_stamp(image, *patch);
  }
  return image;
}

StampResult PageSpool::stamp(size_t index, int page_number, int page_total) {
  if (index >= offsets_.size())
    return {false, PageFiles::path_of(folder_, static_cast<int>(index) + 1) + " is not a page of the report"};
  if (!stamps_.empty()) {
    StampRun& last = stamps_.back();
    // Extends the last run only when page, number and total all continue it: indexes 0, 1, 2
    // stamped 1, 2, 3 of 3 end as one run of count 3. Stamping the same page again starts a new
    // run.
    if (last.first + last.count == index && last.first_number + static_cast<int>(last.count) == page_number &&
        last.total == page_total) {
      ++last.count;
      return {true, {}};
    }
  }
  stamps_.push_back({index, 1, page_number, page_total});
  return {true, {}};
}

std::optional<StampResult> PageSpool::stamp_by_name(const std::filesystem::path& path, int page_number,
                                                    int page_total) {
  // Held until the stamp is recorded, so the spool cannot be destroyed in between: its destructor
  // needs this lock first.
  std::lock_guard lock(registry_mutex());
  // The engine's own names are its folder's as registered, "/" and the file: found by that text
  // first, which spares making the path anew for each page stamped.
  const std::string& name = path.native();
  const size_t slash = name.rfind('/');
  auto it = slash == std::string::npos ? registry().end() : registry().find(std::string_view(name).substr(0, slash));
  // Second try for a path spelled otherwise, such as "/a/./b/PAGE0001.wmf" for a spool registered
  // as "/a/b".
  if (it == registry().end()) it = registry().find(path.parent_path().lexically_normal().string());
  if (it == registry().end()) return std::nullopt;
  std::optional<size_t> index = engine_page_index(path.filename().string());
  if (!index) return std::nullopt;
  return it->second->stamp(*index, page_number, page_total);
}

std::string PageFiles::operator[](size_t index) const {
  if (index >= count_) throw std::out_of_range("no page file " + std::to_string(index + 1));
  if (given_) return names_[index];
  return path_of(folder_, static_cast<int>(index) + 1);
}

void PageFiles::add() {
  if (given_) throw std::logic_error("a list of given page names cannot grow");
  ++count_;
}

void PageFiles::clear() {
  names_.clear();
  // The folder, the spool and given_ stay: an engine list can grow again from PAGE0001, while a
  // list of given names still refuses add().
  count_ = 0;
}

Page PageFiles::model(size_t index) const {
  // Checked against this list's own count, which add() raises without touching the spool; the
  // spool checks its own size as well.
  if (index >= count_) throw std::out_of_range("no page file " + std::to_string(index + 1));
  if (spool_) return spool_->model(index);
  return read_page_model(page_model_path((*this)[index]));
}

std::string PageFiles::image(size_t index) const {
  if (index >= count_) throw std::out_of_range("no page file " + std::to_string(index + 1));
  if (spool_) return spool_->image(index);
  const std::string name = (*this)[index];
  std::optional<std::string> bytes = files::read(name);
  if (!bytes) throw std::runtime_error("cannot read " + name);
  return *bytes;
}

bool PageFiles::write_image(size_t index, const std::filesystem::path& path, std::string* why) const {
  std::string bytes;
  try {
    // Made before the old file is removed, so a page that cannot be produced leaves that file in
    // place.
    bytes = image(index);
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
  // A new file rather than one cut to nothing and rewritten, which the file system would flush
  // to disk when it closes.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (!files::write(path, bytes)) {
    // Read before the unlink below, which may change errno.
    if (why) *why = std::strerror(errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace dara::report
