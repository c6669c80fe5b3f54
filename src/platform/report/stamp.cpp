#include "platform/report/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fmt/format.h>

#include "platform/report/page.h"
#include "platform/report/page_files.h"
#include "platform/report/render.h"
#include "platform/report/wmf.h"

namespace dara::report {
namespace {

// Kept clear of the unprintable margin of ordinary printers.
constexpr int stamp_margin = 300;
constexpr int stamp_width = 2500;
constexpr int stamp_height = 180;

// A file opened for patching in place, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool is_open() const { return fd_ >= 0; }

  std::optional<std::string> read_all() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      done += static_cast<size_t>(n);
    }
    return bytes;
  }

  bool write_at(size_t offset, std::string_view bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Puts back the bytes from `offset` on as they were before a write that failed.
  void restore(size_t offset, std::string_view original_tail) const {
    if (write_at(offset, original_tail)) (void)!::ftruncate(fd_, static_cast<off_t>(offset + original_tail.size()));
  }

 private:
  int fd_;
};

void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string stamp_text(int page_number, int page_total) {
  return fmt::format("Pagina {} de {}", page_number, page_total);
}

std::optional<StampPatch> stamp_patch(std::string_view bytes, int page_number, int page_total,
                                      std::string* why) {
  std::optional<wmf::Metafile> metafile = wmf::parse(bytes, why, /*keep_records=*/false);
  if (!metafile) return std::nullopt;

  Page stamp;
  stamp.width = metafile->right - metafile->left;
  stamp.height = metafile->bottom - metafile->top;
  Rect box{metafile->right - stamp_margin - stamp_width,
           metafile->bottom - stamp_margin - stamp_height, stamp_width, stamp_height};
  stamp.add_text(box, Align::right, Font{}, stamp_text(page_number, page_total));

  wmf::RecordWriter out(metafile->slots);
  wmf::Painter painter(out);
  out.set_bk_mode(wmf::bk_transparent);
  painter.draw(stamp, stamp.ops.front());
  StampPatch patch;
  patch.end_at = metafile->end_record_at;
  patch.tail = out.bytes();
  patch.tail += wmf::end_record();
  put32(patch.header, static_cast<uint32_t>((patch.end_at - wmf::placeable_size + patch.tail.size()) / 2));
  put16(patch.header, static_cast<uint16_t>(std::max<int>(metafile->object_count, out.slot_table_size())));
  put32(patch.header, std::max(metafile->max_record, wmf::largest_record(out.bytes())));
  const auto& op = std::get<TextOp>(stamp.ops.front());
  patch.model_record = page_model_stamp(op.box, op.align, stamp.fonts.front(), op.text);
  return patch;
}

void apply_stamp(std::string& bytes, const StampPatch& patch) {
  bytes.resize(patch.end_at);
  bytes += patch.tail;
  bytes.replace(wmf::size_field_at, patch.header.size(), patch.header);
}

// The page file is patched where it stands: the stamp's records go over its end record (which
// follows them again) and the header's size, object count and largest record are rewritten.
// Both files are read and checked before either is written, and a write that fails puts the
// bytes back, so a page that cannot be stamped is left as it was. A page of a live spool is
// stamped in the spool instead.
StampResult stamp_page(const std::filesystem::path& path, int page_number, int page_total) {
  if (auto spooled = PageSpool::stamp_by_name(path, page_number, page_total)) return *spooled;
  OpenFile page_file(path);
  std::optional<std::string> bytes;
  if (page_file.is_open()) bytes = page_file.read_all();
  if (!bytes) return {false, "cannot read " + path.string()};
  std::string why;
  std::optional<StampPatch> patch = stamp_patch(*bytes, page_number, page_total, &why);
  if (!patch) return {false, path.string() + " is not a page file: " + why};

  const std::filesystem::path model_path = page_model_path(path);
  OpenFile model_file(model_path);
  std::optional<std::string> model;
  if (model_file.is_open()) {
    model = model_file.read_all();
    if (!model || !looks_like_page_model(*model))
      return {false, model_path.string() + " is not a page model"};
  } else if (errno != ENOENT) {
    return {false, "cannot open " + model_path.string()};
  }

  const size_t end_at = patch->end_at;
  const std::string_view old_tail = std::string_view(*bytes).substr(end_at);
  const std::string_view old_header =
      std::string_view(*bytes).substr(wmf::size_field_at, patch->header.size());
  if (!page_file.write_at(end_at, patch->tail)) {
    page_file.restore(end_at, old_tail);
    return {false, "cannot write " + path.string()};
  }
  if (!page_file.write_at(wmf::size_field_at, patch->header)) {
    page_file.write_at(wmf::size_field_at, old_header);
    page_file.restore(end_at, old_tail);
    return {false, "cannot write " + path.string()};
  }

  if (model) {
    if (!model_file.write_at(model->size(), patch->model_record)) {
      model_file.restore(model->size(), {});
      return {false, "stamped " + path.string() + " but cannot write " + model_path.string()};
    }
  }
  return {true, {}};
}

}  // namespace dara::report
