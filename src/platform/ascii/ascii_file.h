#pragma once
// The delimited-text file driver: a file of lines, one record per line, each line ended by CR LF.
// Records are Windows-1252 bytes, written exactly as given (the caller clips) and read back
// without their line end. File names are Windows-1252 too (trailing blanks ignored) and name
// the file whose path is their UTF-8 form.
//
// Every operation returns an error code (0 on success) and leaves it, with its message, readable
// through error() and error_text() until the next operation; nothing throws.
//
// Sharing is enforced among the files of this process exactly as the platform does (an opener is
// refused when it would be denied by, or would deny, a file already open) and across processes
// with flock(2): an exclusive opener, or one that writes while denying writers, holds an
// exclusive lock, any other opener a shared one.
#include <cstdint>
#include <string>
#include <string_view>

namespace dara::ascii {

enum class Access { ReadOnly, ReadWrite };
enum class Share { Exclusive, DenyWrite, DenyNone };

// The platform's file error codes.
namespace error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;      // also: the file is open elsewhere in a way that excludes this use
inline constexpr int kNoMoreRecords = 33;    // next() past the last line
inline constexpr int kFileNotOpen = 37;
inline constexpr int kFileAlreadyOpen = 52;  // open() on a file object that is open
inline constexpr int kFileSystem = 90;       // anything else the system refused; see error_detail()
}  // namespace error

class AsciiFile {
 public:
  static constexpr size_t kDefaultRecordSize = 5000;

  // Records longer than record_size are cut to it, both when added and when read.
  explicit AsciiFile(size_t record_size = kDefaultRecordSize);
  ~AsciiFile();  // closes
  AsciiFile(const AsciiFile&) = delete;
  AsciiFile& operator=(const AsciiFile&) = delete;

  // Opens an existing file; reading starts at its first line, add() appends at its end.
  int open(std::string_view name, Access access = Access::ReadWrite, Share share = Share::DenyWrite);
  int close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

  // Creates the named file empty (truncating one that exists) and leaves it closed.
  int create(std::string_view name);
  // Deletes the named file; refused while it is open anywhere.
  int remove(std::string_view name);
  // Copies a file over another (created or overwritten).
  int copy(std::string_view from, std::string_view to);

  // Appends one record as a line (needs read-write access).
  int add(std::string_view record);
  // Reads the next line into record(); kNoMoreRecords after the last.
  int next();
  // Reading starts again at the first line.
  int set();
  const std::string& record() const { return record_; }
  // Size of the open file in bytes (records added so far included); -1 with kFileNotOpen.
  int64_t size();

  int error() const { return error_; }
  const std::string& error_text() const { return error_text_; }
  // What the system said, or why sharing refused; empty when there is nothing more to say.
  const std::string& error_detail() const { return error_detail_; }

 private:
  int succeed();
  int fail(int code, std::string detail = {});
  int fail_errno(int err, std::string_view path, bool creating);
  int flush();

  size_t record_size_;
  int fd_ = -1;
  std::string name_;
  std::string path_;
  Access access_ = Access::ReadOnly;
  uint64_t holder_id_ = 0;
  int64_t lines_added_ = 0;
  std::string pending_;  // added lines not yet written
  std::string read_buffer_;
  size_t read_pos_ = 0;
  int64_t read_offset_ = 0;  // file offset just past read_buffer_
  bool read_eof_ = false;
  std::string record_;
  int error_ = 0;
  std::string error_text_;
  std::string error_detail_;
};

// The platform's message for a file error code.
std::string error_message(int code);

}  // namespace dara::ascii
