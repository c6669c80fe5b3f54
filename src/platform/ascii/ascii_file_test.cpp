/*
 * Exercises AsciiFile against real files and checks return codes, the last error and the exact
 * bytes left on disk. The fixture gives each test its own temporary folder, and its raw byte
 * helpers bypass AsciiFile, so contents are set up and judged independently of the class under
 * test. Sharing is tried twice: between objects of this process, and against a forked child that
 * holds a file open until told to let go. The last test reads the trace events that the file calls
 * leave behind.
 */
#include "platform/ascii/ascii_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/runtime/trace.h"

namespace dara::ascii {
namespace {

namespace fs = std::filesystem;

class AsciiFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs this writable string rather than a
    // literal; afterwards templ holds the real folder name.
    std::string templ = (fs::temp_directory_path() / "dara_ascii_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps carriage returns and line feeds as stored, which the byte comparisons depend
  // on.
  static std::string bytes_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write_bytes(const std::string& p, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the next call looks at it. Earlier contents are replaced.
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(AsciiFileTest, WritesEachRecordAsOneCrLfLineAndReadsItBack) {
  const std::string name = path("out.syt");
  AsciiFile f;
  ASSERT_EQ(f.create(name), 0);
  ASSERT_EQ(f.open(name, Access::ReadWrite, Share::DenyWrite), 0);
  EXPECT_EQ(f.add("AGRUPACION |SIGNO"), 0);
  // The literal is split after \xED because a hex escape takes every hex digit that follows, and
  // the 'a' of the text would be read as part of it.
  EXPECT_EQ(f.add("Compa\xF1\xED" "a|x  "), 0);  // bytes as given: no clipping, no conversion
  EXPECT_EQ(f.add(""), 0);
  EXPECT_EQ(f.add("a\r\nb\nc"), 0);  // a line end inside a record is a blank: no second record
  // Each record counts its bytes plus two for the line end; the empty one is just those two. The
  // sum is 43, and the record with line ends inside keeps its 6 bytes because each CR or LF
  // becomes one blank.
  EXPECT_EQ(f.size(), 17 + 2 + 12 + 2 + 2 + 6 + 2);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(bytes_of(name), "AGRUPACION |SIGNO\r\nCompa\xF1\xED" "a|x  \r\n\r\na  b c\r\n");

  ASSERT_EQ(f.open(name, Access::ReadOnly, Share::DenyNone), 0);
  std::vector<std::string> lines;
  while (f.next() == 0) lines.push_back(f.record());
  EXPECT_EQ(f.error(), error::kNoMoreRecords);
  EXPECT_EQ(f.error_text(), "Record Not Available");
  EXPECT_EQ(lines, (std::vector<std::string>{"AGRUPACION |SIGNO", "Compa\xF1\xED" "a|x  ", "", "a  b c"}));
  // The file is open read-only here, so adding is refused while reading goes on working.
  EXPECT_EQ(f.add("no"), error::kAccessDenied);
  // Goes back to the start: the next record read is the first one again, even after the end was
  // reached.
  EXPECT_EQ(f.set(), 0);
  ASSERT_EQ(f.next(), 0);
  EXPECT_EQ(f.record(), "AGRUPACION |SIGNO");
  EXPECT_EQ(f.close(), 0);
}

TEST_F(AsciiFileTest, ReadsForeignLineEndsLongLinesAndLinesAddedAfterTheEnd) {
  const std::string name = path("in.txt");
  // Three kinds of ending in one file: a bare LF, CR LF, and a last line with none. The long line
  // is far beyond the 5000-byte record given below, and its excess must not turn up as further
  // records, hence exactly four lines.
  write_bytes(name, "unix\nwin\r\n" + std::string(70000, 'x') + "\r\nlast");
  AsciiFile f(5000);
  ASSERT_EQ(f.open(name, Access::ReadWrite, Share::Exclusive), 0);
  std::vector<std::string> lines;
  while (f.next() == 0) lines.push_back(f.record());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "unix");
  EXPECT_EQ(lines[1], "win");
  EXPECT_EQ(lines[2], std::string(5000, 'x'));  // cut to the record
  EXPECT_EQ(lines[3], "last");
  // Appending goes at the end whatever was read; an unfinished last line stays as it was.
  EXPECT_EQ(f.add("more"), 0);
  // Reading resumes where it stopped, just after "last", so the record is "more" although the
  // bytes on disk form the single line "lastmore".
  ASSERT_EQ(f.next(), 0);
  EXPECT_EQ(f.record(), "more");
  EXPECT_EQ(f.close(), 0);
  // Ten bytes: "last", "more" and the CR LF that add wrote. No line end was put in between.
  EXPECT_EQ(bytes_of(name).substr(bytes_of(name).size() - 10), "lastmore\r\n");
}

TEST_F(AsciiFileTest, ThePreparationSequenceEmptiesAnEarlierFile) {
  // open, close, remove, create, close, open read-write: errors of the steps are ignored by callers,
  // but each must be the platform's.
  const std::string name = path("rpt.syt");
  AsciiFile f;
  EXPECT_EQ(f.open(name), error::kFileNotFound);
  EXPECT_EQ(f.close(), error::kFileNotOpen);
  EXPECT_EQ(f.remove(name), error::kFileNotFound);
  EXPECT_EQ(f.create(name), 0);
  EXPECT_EQ(f.close(), error::kFileNotOpen);  // create leaves it closed
  ASSERT_EQ(f.open(name, Access::ReadWrite, Share::DenyWrite), 0);
  EXPECT_EQ(f.add("old line"), 0);
  EXPECT_EQ(f.close(), 0);

  EXPECT_EQ(f.open(name), 0);
  // One object holds one file at a time; opening again, even under the same name, needs a close
  // first.
  EXPECT_EQ(f.open(name), error::kFileAlreadyOpen);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(f.remove(name), 0);
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(f.create(name), 0);
  ASSERT_EQ(f.open(name, Access::ReadWrite, Share::DenyWrite), 0);
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(bytes_of(name), "");

  write_bytes(name, "stale\r\n");
  EXPECT_EQ(f.create(name), 0);  // truncates
  EXPECT_EQ(bytes_of(name), "");
}

TEST_F(AsciiFileTest, PathErrors) {
  AsciiFile f;
  // A missing folder is told apart from a missing file: the same call on a name in an existing
  // folder gives kFileNotFound.
  EXPECT_EQ(f.open(path("none/x.syt")), error::kPathNotFound);
  EXPECT_EQ(f.create(path("none/x.syt")), error::kPathNotFound);
  EXPECT_EQ(f.open(dir_.string()), error::kAccessDenied);
  EXPECT_EQ(f.error_text(), "Access Denied");
  // size has no room for an error code in its result, so it answers -1 and leaves the reason in
  // error().
  EXPECT_EQ(f.size(), -1);
  EXPECT_EQ(f.error(), error::kFileNotOpen);
}

TEST_F(AsciiFileTest, NamesAreCodePageTextWithTrailingBlanks) {
  AsciiFile f;
  // Byte D1 is the code page's Ñ. The name on disk must be its UTF-8 form, without the padding
  // blanks.
  EXPECT_EQ(f.create(path("A\xD1O.syt") + "     "), 0);  // as a fixed-length variable holds it
  EXPECT_TRUE(fs::exists(path("AÑO.syt")));
}

// Each row opens the file twice. The second open fails when either side's share mode forbids the
// access the other one has, so the order of the two does not matter: a reader that denies nothing
// still blocks a later Exclusive, and a writer blocks a later DenyWrite.
TEST_F(AsciiFileTest, SharingWithinTheProcess) {
  struct Case {
    Access first_access;
    Share first_share;
    Access second_access;
    Share second_share;
    int expected;
  } cases[] = {
      {Access::ReadOnly, Share::DenyNone, Access::ReadOnly, Share::Exclusive, error::kAccessDenied},
      {Access::ReadOnly, Share::Exclusive, Access::ReadOnly, Share::DenyNone, error::kAccessDenied},
      {Access::ReadWrite, Share::DenyWrite, Access::ReadOnly, Share::DenyNone, 0},
      {Access::ReadWrite, Share::DenyWrite, Access::ReadWrite, Share::DenyNone, error::kAccessDenied},
      {Access::ReadWrite, Share::DenyWrite, Access::ReadOnly, Share::DenyWrite, error::kAccessDenied},
      {Access::ReadOnly, Share::DenyWrite, Access::ReadOnly, Share::DenyWrite, 0},
      {Access::ReadOnly, Share::DenyNone, Access::ReadWrite, Share::DenyNone, 0},
      {Access::ReadWrite, Share::DenyNone, Access::ReadOnly, Share::DenyWrite, error::kAccessDenied},
  };
  const std::string name = path("shared.syt");
  AsciiFile maker;
  ASSERT_EQ(maker.create(name), 0);
  // Printed with a failed check, since the rows have no names of their own.
  int row = 0;
  for (const auto& c : cases) {
    // Declared inside the loop so that destruction releases both opens before the next row; a hold
    // left from row 0 would make the exclusive open of row 1 fail.
    AsciiFile first, second;
    ASSERT_EQ(first.open(name, c.first_access, c.first_share), 0) << row;
    EXPECT_EQ(second.open(name, c.second_access, c.second_share), c.expected) << row;
    EXPECT_EQ(second.is_open(), c.expected == 0) << row;
    ++row;
  }
  // Closing the one that stood in the way lets the exclusive open through.
  AsciiFile reader, exclusive;
  ASSERT_EQ(reader.open(name, Access::ReadOnly, Share::DenyNone), 0);
  EXPECT_EQ(exclusive.open(name, Access::ReadOnly, Share::Exclusive), error::kAccessDenied);
  // Removing or recreating is refused even though the reader denies nothing: having the file open
  // is enough.
  EXPECT_EQ(maker.remove(name), error::kAccessDenied);
  EXPECT_EQ(maker.create(name), error::kAccessDenied);
  // The missing source is what gets reported, although the target is held by the reader at this
  // moment.
  EXPECT_EQ(maker.copy(path("other"), name), error::kFileNotFound);
  EXPECT_EQ(reader.close(), 0);
  EXPECT_EQ(exclusive.open(name, Access::ReadOnly, Share::Exclusive), 0);
  EXPECT_EQ(maker.copy(name, path("copy.wmf")), error::kAccessDenied);  // no reading it now
}

// Runs `hold` in a child process that keeps the file open until the parent says so.
class Holder {
 public:
  // Two pipes carry the handshake. The child reports on ready_ whether its open worked, then
  // blocks reading release_. The constructor returns only after that report, so the file is
  // already held, or refused, when the test goes on.
  Holder(const std::string& name, Access access, Share share) {
    // Both pipes must exist before the fork, as the child gets its ends by inheriting them.
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      AsciiFile f;
      char ok = f.open(name, access, share) == 0 ? 'y' : 'n';
      (void)!::write(ready_[1], &ok, 1);
      char c;
      (void)!::read(release_[0], &c, 1);
      // Closed by hand because _exit runs no destructors. It also skips the exit handlers and
      // buffered output copied from the parent, which would otherwise run twice.
      f.close();
      ::_exit(0);
    }
    // Stays 'n' if no byte arrives, so a missing report counts as a failed open.
    char ok = 'n';
    (void)!::read(ready_[0], &ok, 1);
    opened_ = ok == 'y';
  }
  ~Holder() { release(); }
  bool opened() const { return opened_; }
  // Wakes the child and waits for it to end, so its hold on the file is gone when this returns.
  // Setting pid_ to -1 makes a second call, such as the destructor's after an explicit release, do
  // nothing.
  void release() {
    if (pid_ <= 0) return;
    char c = 'x';
    (void)!::write(release_[1], &c, 1);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }

 private:
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool opened_ = false;
};

TEST_F(AsciiFileTest, SharingAcrossProcesses) {
  const std::string name = path("page001.wmf");
  write_bytes(name, "image");
  AsciiFile f;
  {
    Holder other(name, Access::ReadOnly, Share::DenyNone);
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(f.open(name, Access::ReadOnly, Share::Exclusive), error::kAccessDenied);
    EXPECT_EQ(f.remove(name), error::kAccessDenied);
    EXPECT_EQ(f.open(name, Access::ReadOnly, Share::DenyNone), 0);  // readers live together
    EXPECT_EQ(f.close(), 0);
    other.release();
    // Left open past the end of the block on purpose: this is the hold that the next child runs
    // into.
    EXPECT_EQ(f.open(name, Access::ReadOnly, Share::Exclusive), 0);
  }
  {
    Holder other(name, Access::ReadOnly, Share::DenyNone);
    EXPECT_FALSE(other.opened());  // we hold it exclusively now
  }
  EXPECT_EQ(f.close(), 0);
  Holder other(name, Access::ReadOnly, Share::DenyNone);
  EXPECT_TRUE(other.opened());
}

TEST_F(AsciiFileTest, CopyOverwrites) {
  const std::string from = path("page.tmp"), to = path("base001.wmf");
  write_bytes(from, std::string(100000, 'a') + "\r\nend");
  // Longer than the source, so any tail of the old contents would show in the comparison.
  write_bytes(to, std::string(200000, 'z'));
  AsciiFile f;
  EXPECT_EQ(f.copy(from, to), 0);
  EXPECT_EQ(bytes_of(to), bytes_of(from));
  // Copying a file onto itself must leave it whole; emptying the target first would lose the
  // source. The expected size is 100000 + 2 + 3.
  EXPECT_EQ(f.copy(from, from), 0);
  EXPECT_EQ(bytes_of(from).size(), 100005u);
  EXPECT_EQ(f.copy(path("missing"), to), error::kFileNotFound);
  EXPECT_EQ(f.copy(from, path("none/x.wmf")), error::kPathNotFound);
}

TEST_F(AsciiFileTest, TracesWhatHappensToFiles) {
  trace::keep_in_memory(true);
  trace::clear();
  const std::string name = path("idx.wsy");
  {
    AsciiFile f;
    f.create(name);
    f.open(name, Access::ReadWrite, Share::DenyWrite);
    f.add("#REPORT");
    f.add("base001.wmf");
    f.close();
    f.open(name, Access::ReadOnly, Share::Exclusive);
    f.close();  // a read is no write: not traced
    f.copy(name, name + ".bak");
    f.remove(name + ".bak");
    f.remove(name + ".bak");  // failed: nothing happened
  }
  // Fetched after the block, when f is gone, and before the clear below. Of all the calls only
  // four leave an event: opens and the read-only close leave none, and the writing session is told
  // by its close, with the number of lines added.
  auto events = trace::events("file");
  trace::keep_in_memory(false);
  trace::clear();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["action"], "create");
  EXPECT_EQ(events[0]["name"], name);
  EXPECT_EQ(events[1]["action"], "close");
  EXPECT_EQ(events[1]["lines"], 2);
  EXPECT_EQ(events[2]["action"], "copy");
  EXPECT_EQ(events[2]["to"], name + ".bak");
  EXPECT_EQ(events[3]["action"], "remove");
  EXPECT_EQ(events[3]["name"], name + ".bak");
}

}  // namespace
}  // namespace dara::ascii
