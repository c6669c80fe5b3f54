#pragma once
// The finished pages of a report, in page order, without a string kept per page: the engine's
// pages are its folder and their count, each name made when asked for (folder/PAGE0001.wmf, ...),
// so a listing of many thousand pages holds no list of names.
//
// The engine keeps its pages' models in one spool file of the folder, with an offset table,
// instead of a page file and a model per page: creating, stamping and removing two files a page
// cost more than the report's own work. The names stay the pages' names (stamping, the traces and
// the output routine use them); a page's picture is made from its model, with its stamps, only
// where an output needs it, and written once under its final name. A list of given names is also
// possible, for page files on disk that were not written by the engine.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/report/page.h"
#include "platform/report/stamp.h"

namespace dara::report {

// The stem the engine gives page `number` (1-based): "PAGE0001".
std::string page_stem(int number);

// The page models of one report, appended to an unnamed file of the page folder (removed by the
// system when the spool closes, so a killed run leaves nothing), with their offsets in memory:
// eight bytes a page. Stamps are kept as runs of the numbers they show (stamping pages 1 to T
// "of T" in order is one run) and added to the model and to the page file when a page is read,
// exactly as stamping a page file on disk adds them.
//
// Full blocks of models are written by a thread of the spool while the report goes on drawing; a
// block that could not be written fails the next append, end_page() or written().
class PageSpool {
 public:
  // A spool in `folder` (which must exist); std::runtime_error when no file can be made there.
  explicit PageSpool(std::filesystem::path folder);
  ~PageSpool();
  PageSpool(const PageSpool&) = delete;
  PageSpool& operator=(const PageSpool&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  size_t size() const { return offsets_.size(); }

  // Appends a finished page; std::runtime_error when it cannot be written.
  void append(const Page& page);
  // Or page by page as it is drawn: begin_page() gives the text its model is written into (with a
  // PageModelWriter), valid until end_page(), which adds the page (std::runtime_error when it
  // cannot be written). Nothing else is appended meanwhile.
  std::string& begin_page();
  void end_page();
  // Waits until everything appended is written; std::runtime_error when some of it could not be.
  void written() const;
  // Page `index` (from 0) as its model says, with its stamps. Pages may be read from several
  // threads while none is appended or stamped.
  Page model(size_t index) const;
  // The page file of page `index`, with its stamps.
  std::string image(size_t index) const;
  // Adds "Pagina N de T" to page `index`.
  StampResult stamp(size_t index, int page_number, int page_total);

  // Stamps the page the engine names `path` when it belongs to a live spool; nullopt when no
  // spool holds that folder (the path is then a file on disk).
  static std::optional<StampResult> stamp_by_name(const std::filesystem::path& path, int page_number,
                                                  int page_total);

 private:
  // Pages first, first + 1, ... first + count - 1 stamped first_number, first_number + 1, ... "of total".
  struct StampRun {
    size_t first = 0, count = 0;
    int first_number = 0, total = 0;
  };
  void flush() const;
  // Hands the full block of pending_ to the writing thread.
  void hand_over();
  // Waits for the block being written; throws when it could not be. Takes the writer's lock.
  void wait_for_writer(std::unique_lock<std::mutex>& lock) const;
  void write_blocks();  // the writing thread
  std::string model_bytes(size_t index) const;
  std::vector<std::pair<int, int>> stamps_of(size_t index) const;

  std::filesystem::path folder_;
  int fd_ = -1;
  mutable std::mutex io_;  // pages may be read from several threads at once
  mutable std::string pending_;  // appended bytes not yet written
  mutable uint64_t written_ = 0;
  uint64_t end_ = 0;  // where the last page added ends
  uint64_t page_begin_ = 0;
  bool page_open_ = false;
  std::vector<uint64_t> offsets_;  // where each page's model begins; it ends where the next begins
  std::vector<StampRun> stamps_;   // in the order they were made

  // The block being written by the writing thread, at `writing_at_` in the file.
  mutable std::mutex writer_mutex_;
  mutable std::condition_variable writer_wakes_, writer_done_;
  std::string writing_;
  uint64_t writing_at_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  mutable int write_error_ = 0;  // the errno of a block that could not be written
  std::thread writer_;
};

class PageFiles {
 public:
  PageFiles() = default;
  // Pages 1..count as the engine names them in `folder`.
  PageFiles(std::filesystem::path folder, size_t count) : folder_(std::move(folder)), count_(count) {}
  // The given full paths, in this order.
  explicit PageFiles(std::vector<std::string> names) : names_(std::move(names)), count_(names_.size()), given_(true) {}
  // The pages of a spool, named in its folder; the list grows with add().
  explicit PageFiles(std::shared_ptr<PageSpool> spool)
      : folder_(spool->folder()), count_(spool->size()), spool_(std::move(spool)) {}

  // The full path of page `folder`/PAGEnnnn.wmf for the engine's pages.
  static std::string path_of(const std::filesystem::path& folder, int number);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string operator[](size_t index) const;
  std::string front() const { return (*this)[0]; }
  std::string back() const { return (*this)[count_ - 1]; }
  // One more page of the engine's folder; not for a list of given names.
  void add();
  void clear();

  // Whether the pages are a spool's (no page files on disk until an output writes them).
  bool spooled() const { return spool_ != nullptr; }
  PageSpool* spool() const { return spool_.get(); }
  // Page `index`'s model: from the spool, or read from the model file beside the page file.
  // Throws std::runtime_error or std::invalid_argument when it cannot be read.
  Page model(size_t index) const;
  // Page `index`'s page file bytes; std::runtime_error when it cannot be read.
  std::string image(size_t index) const;
  // Writes page `index`'s page file to `path` (UTF-8) as a new file, replacing one that is
  // there; false with `why` set when it cannot.
  bool write_image(size_t index, const std::filesystem::path& path, std::string* why) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string;

    const_iterator() = default;
    const_iterator(const PageFiles* list, size_t index) : list_(list), index_(index) {}
    std::string operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const PageFiles* list_ = nullptr;
    size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> names_;  // only for a list of given names
  size_t count_ = 0;
  bool given_ = false;
  std::shared_ptr<PageSpool> spool_;
};

}  // namespace dara::report
