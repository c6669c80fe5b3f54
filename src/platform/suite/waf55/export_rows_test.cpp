// The export rows kept within a memory bound: the order, content and count of the rows as they
// were added, whether they stayed in memory or went to the temporary file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/trace.h"
#include "platform/suite/waf55/export.h"
#include "platform/suite/waf55/export_data.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::waf55 {
namespace {

namespace fs = std::filesystem;

// A row as text, for comparing: "column=text" items joined by '|'; "" for a blank row.
std::string show(const ExportRow& row) {
  std::string out;
  for (const auto& [column, text] : row.cells()) out += (out.empty() ? "" : "|") + std::to_string(column) + "=" + text;
  return out;
}

std::vector<std::string> read(const ExportRows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(show(row));
  return out;
}

// Runs of blank rows of every length between rows with content, long and short texts, all the
// bytes of the code page, the edge columns; the last row is blank.
std::vector<ExportRow> mixed(int count) {
  std::vector<ExportRow> rows;
  for (int i = 0; i < count; ++i) {
    ExportRow row;
    if (i % 7 != 3 && i % 5 != 0) {
      row.set(1 + i % 140, "r" + std::to_string(i));
      if (i % 3 == 0) row.set(140, std::string(255, static_cast<char>('a' + i % 26)));
      if (i % 4 == 1) {
        std::string bytes;
        for (int b = 0; b < 255; ++b) bytes += static_cast<char>((b + i) % 256);
        row.set(1, bytes);
      }
      if (i % 11 == 0) row.set(70, "");
    }
    rows.push_back(row);
  }
  rows.emplace_back();
  return rows;
}

TEST(ExportRows, MixedRowsComeBackInOrderAcrossTheSpillBound) {
  std::vector<ExportRow> source = mixed(2000);
  std::vector<std::string> expected;
  for (const auto& row : source) expected.push_back(show(row));
  for (size_t bound : {size_t{1}, size_t{300}, size_t{4096}, ExportRows::kDefaultMemoryBound}) {
    ExportRows rows(bound);
    for (const auto& row : source) {
      if (row.cells().empty()) rows.emplace_back();
      else rows.push_back(row);
    }
    EXPECT_EQ(rows.size(), source.size()) << bound;
    EXPECT_EQ(rows.highest_column(), 140) << bound;
    EXPECT_EQ(rows.spill_file().empty(), bound == ExportRows::kDefaultMemoryBound) << bound;
    EXPECT_EQ(read(rows), expected) << bound;
    EXPECT_EQ(read(rows), expected) << "read again, bound " << bound;
  }
}

TEST(ExportRows, FilesWrittenFromSpilledRowsAreThoseFromRowsInMemory) {
  fs::path folder = fs::temp_directory_path() / ("dara4-rows-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(folder);
  struct Removal {
    fs::path folder;
    ~Removal() {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } removal{folder};
  std::vector<ExportRow> source = mixed(300);
  ExportRows in_memory, spilled(64);
  for (const auto& row : source) {
    in_memory.push_back(row);
    spilled.push_back(row);
  }
  ASSERT_TRUE(in_memory.spill_file().empty());
  ASSERT_FALSE(spilled.spill_file().empty());
  std::vector<std::string> options = {"", ";", "Spanish", "", "1"};
  ExportTable table = export_table({}, spilled, options, "T");
  EXPECT_EQ(table.columns.size(), 140u);
  auto contents = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  };
  for (auto format : {ExportFormat::Html, ExportFormat::Word, ExportFormat::Ascii, ExportFormat::Xml}) {
    std::string extension(export_extension(format));
    ASSERT_TRUE(write_export(format, table, in_memory, (folder / ("m" + extension)).string()));
    ASSERT_TRUE(write_export(format, table, spilled, (folder / ("s" + extension)).string()));
    std::string expected = contents(folder / ("m" + extension));
    EXPECT_GT(expected.size(), 300u * 140u) << extension;
    EXPECT_EQ(contents(folder / ("s" + extension)), expected) << extension;
  }
}

TEST(ExportRows, BlankRowsAreOnlyCounted) {
  ExportRows rows(1);
  for (int i = 0; i < 100000; ++i) rows.emplace_back();
  EXPECT_EQ(rows.size(), 100000u);
  EXPECT_EQ(rows.highest_column(), 0);
  EXPECT_TRUE(rows.spill_file().empty());
  uint64_t seen = 0;
  for (const auto& row : rows) seen += row.cells().empty();
  EXPECT_EQ(seen, 100000u);
}

TEST(ExportRows, TheLastRowCanStillBeFilled) {
  ExportRows rows(1);
  rows.push_back(ExportRow{});
  rows.emplace_back().set(3, "x");
  rows.emplace_back();
  rows.back().set(2, "y");
  rows.back().set(2, "z");
  EXPECT_EQ(rows.highest_column(), 3);
  rows.emplace_back();
  EXPECT_EQ(read(rows), (std::vector<std::string>{"", "3=x", "2=z", ""}));
}

// Rows filled in place through emplace_back reuse the storage of the rows before: each must still
// hold exactly the cells set on it, whatever the order its columns were set in.
TEST(ExportRows, RowsFilledInPlaceHoldOnlyTheirOwnCells) {
  using Sets = std::vector<std::pair<int, std::string>>;
  const std::vector<Sets> rows_set = {
      {{1, "first"}, {2, std::string(300, 'x')}, {3, "third"}},
      {{3, "c"}, {1, "a"}},                           // fewer cells, set from the right
      {},                                             // blank after filled rows
      {{5, "e"}, {2, "b"}, {4, "d"}, {2, "B"}},       // out of order, one column set twice
      {{140, "last"}, {1, std::string("nul\0cut", 7)}},
      {{2, ""}},                                      // an empty text is a cell
  };
  ExportRows rows(16);
  std::vector<std::string> expected;
  for (const Sets& sets : rows_set) {
    ExportRow& row = rows.emplace_back();
    ExportRow fresh;
    for (const auto& [column, text] : sets) {
      row.set(column, text);
      fresh.set(column, text);
    }
    expected.push_back(show(fresh));
    for (const auto& [column, text] : sets) EXPECT_EQ(row.get(column), fresh.get(column)) << column;
  }
  EXPECT_EQ(read(rows), expected);
  EXPECT_EQ(expected[0], "1=first|2=" + std::string(255, 'x') + "|3=third");
  EXPECT_EQ(expected[3], "2=B|4=d|5=e");
  EXPECT_EQ(expected[4], "1=nul|140=last");
}

TEST(ExportRows, NoRowsIterateAsNone) {
  ExportRows rows;
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(rows.begin(), rows.end());
  EXPECT_TRUE(read(rows).empty());
}

TEST(ExportRows, TheFileGoesWithTheRows) {
  std::string file;
  {
    ExportRows moved;
    {
      ExportRows rows(16);
      ExportRow row;
      row.set(1, "something longer than the bound");
      for (int i = 0; i < 3; ++i) rows.push_back(row);
      file = rows.spill_file();
      ASSERT_FALSE(file.empty());
      EXPECT_TRUE(fs::exists(file));
      moved = std::move(rows);
    }
    // The moved-from rows have let the file go to the ones that took them.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(moved.spill_file(), file);
    EXPECT_EQ(read(moved), (std::vector<std::string>(3, "1=something longer than the bound")));
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST(ExportRows, ALostFileIsAnErrorNotFewerRows) {
  ExportRows rows(1);
  ExportRow row;
  row.set(5, "x");
  rows.push_back(row);
  rows.push_back(row);
  ASSERT_FALSE(rows.spill_file().empty());
  fs::resize_file(rows.spill_file(), 1);
  EXPECT_THROW(read(rows), std::runtime_error);
}

}  // namespace
}  // namespace dara::waf55

namespace dara::waf55 {
namespace {

TEST(ExportRows, TheDialogTellsOfRowsLostAndWritesNothing) {
  ExportData data;
  ExportRow row;
  row.set(2, "x");
  data.qdat = ExportRows(1);
  data.qdat.push_back(row);
  data.qdat.push_back(row);
  data.set_options("", "", "T");
  ASSERT_FALSE(data.qdat.spill_file().empty());
  fs::resize_file(data.qdat.spill_file(), 2);
  fs::path target = fs::temp_directory_path() / ("dara4-lost-" + std::to_string(::getpid()));
  trace::keep_in_memory(true);
  trace::clear();
  EXPECT_FALSE(WINEXPEXCEL(data.qhl, data.qdat, data.q, 0, data.title, 0, 1, target.string(), "ASCII"));
  EXPECT_EQ(trace::events("message").size(), 1u);
  EXPECT_FALSE(fs::exists(target.string() + ".txt"));
  trace::keep_in_memory(false);
}

}  // namespace
}  // namespace dara::waf55
