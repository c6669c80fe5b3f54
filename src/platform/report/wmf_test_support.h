/*
 * Reads a metafile as little-endian words, walks it record by record and reports what does not fit
 * as gtest failures in the calling test. The function numbers are written out here instead of
 * being taken from wmf.h, so a wrong constant there cannot agree with itself. svg_of runs a
 * separate program on a file and hands back its output, which gives the tests a second opinion on
 * the drawing.
 */
#pragma once
// Test helpers: page files read back without the writer's own reader, and through wmf2svg.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// POSIX leaves this declaration to the program. svg_of passes it on so that the reader runs with
// the environment of the test.
extern char** environ;

namespace dara::report::testing {

// A file that cannot be opened reads as an empty string, because the iterator of a failed stream
// is at its end from the start.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes go through uint8_t first: where char is signed, 0xF1 would otherwise widen to a
// negative number and spoil the high byte. The caller makes sure that at + 1 is inside the text.
inline uint16_t word(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
inline uint32_t dword(const std::string& s, size_t at) { return word(s, at) | uint32_t(word(s, at + 2)) << 16; }

struct RecordSeen {
  uint16_t function;
  std::vector<uint16_t> params;
};

// Checks the file as a player would need it and returns its records (the end record last).
inline std::vector<RecordSeen> expect_well_formed(const std::string& file) {
  std::vector<RecordSeen> records;
  EXPECT_GE(file.size(), 22u + 18u + 6u);
  // EXPECT_GE does not stop the function, so this return keeps the fixed offsets below inside the
  // file.
  if (file.size() < 46) return records;
  EXPECT_EQ(dword(file, 0), 0x9AC6CDD7u);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten words that stand before it.
  for (size_t i = 0; i < 20; i += 2) sum ^= word(file, i);
  EXPECT_EQ(word(file, 20), sum) << "placeable checksum";
  EXPECT_EQ(word(file, 14), 1000) << "units per inch";
  EXPECT_EQ(word(file, 22), 1);
  EXPECT_EQ(word(file, 24), 9);
  EXPECT_EQ(word(file, 26), 0x0300);
  // Widened to 64 bits so that doubling a large declared size cannot wrap round to a matching one.
  EXPECT_EQ(uint64_t(dword(file, 28)) * 2, file.size() - 22) << "header size in words";
  const uint16_t objects_declared = word(file, 32);
  const uint32_t max_record_declared = dword(file, 34);

  uint32_t max_record = 0;
  std::vector<bool> slots;
  size_t peak_slots = 0;
  for (size_t at = 40; at + 6 <= file.size();) {
    uint32_t words = dword(file, at);
    // Three words are the least a record can have, a double-word size and the function. A size of
    // 0 would also keep the loop in place for ever, and after a wrong size the next record cannot
    // be found.
    if (words < 3 || at + size_t(words) * 2 > file.size()) {
      ADD_FAILURE() << "record at " << at << " has size " << words;
      return records;
    }
    RecordSeen r{word(file, at + 4), {}};
    for (size_t p = at + 6; p < at + size_t(words) * 2; p += 2) r.params.push_back(word(file, p));
    max_record = std::max(max_record, words);
    // Creating a pen, font or brush takes the lowest free slot, as a player does it. With slots 0
    // to 2 in use and 1 deleted, the next object becomes 1, not 3.
    if (r.function == 0x02FA || r.function == 0x02FB || r.function == 0x02FC) {
      auto free = std::find(slots.begin(), slots.end(), false);
      if (free != slots.end()) *free = true;
      else slots.push_back(true);
      // The vector never shrinks, since deleting only clears a flag, so its size is the highest
      // number of slots needed.
      peak_slots = std::max(peak_slots, slots.size());
    } else if (r.function == 0x01F0) {
      slots.at(r.params.at(0)) = false;
    } else if (r.function == 0x012D) {
      EXPECT_LT(r.params.at(0), slots.size());
      // The expectation above lets the function go on, so the index is tested again before use.
      if (r.params.at(0) < slots.size()) {
        EXPECT_TRUE(slots[r.params[0]]) << "selects a freed object";
      }
    }
    records.push_back(r);
    at += size_t(words) * 2;
  }
  EXPECT_EQ(max_record, max_record_declared) << "largest record";
  EXPECT_GE(objects_declared, peak_slots) << "object table";
  EXPECT_FALSE(records.empty());
  if (!records.empty()) {
    EXPECT_EQ(records.back().function, 0x0000) << "ends with the end record";
  }
  return records;
}

// The SVG that the independent reader makes of a page file ("" when it fails).
inline std::string svg_of(const std::filesystem::path& wmf) {
  const std::string reader = "/usr/bin/wmf2svg";
  std::filesystem::path svg = wmf;
  svg += ".svg";
  std::string out_flag = "-o", svg_name = svg.string(), wmf_name = wmf.string();
  char* argv[] = {const_cast<char*>(reader.c_str()), out_flag.data(), svg_name.data(),
                  wmf_name.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, reader.c_str(), nullptr, nullptr, argv, environ) != 0) {
    ADD_FAILURE() << "cannot run " << reader;
    return {};
  }
  int status = 0;
  // The SVG is complete only once the reader has ended; waiting also collects its exit status.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << reader << " failed on " << wmf;
  std::string text = read_file(svg);
  std::filesystem::remove(svg);
  return text;
}

}  // namespace dara::report::testing
