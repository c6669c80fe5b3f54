// The library's exports against its procedure table: every procedure the subsystems' lists name
// is exported and in the table with its own entry, and every procedure symbol libdara4 exports is
// in the table, so the host finds all of them by name.
#include "frame/exports.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/procedures.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"

namespace dara::frame {
namespace {

namespace fs = std::filesystem;

struct Listed {
  std::string symbol, name;
};

// Only the symbol and the function are kept, both turned into text; the folder is dropped, so the
// list needs no declaration of the procedures themselves.
#define DARA4_LISTED(symbol, folder, function) Listed{#symbol, #function},
const std::vector<Listed> kListed = {DARA4_PROCEDURE_LIST(DARA4_LISTED)};
#undef DARA4_LISTED

class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    // Where the host finds it: beside the programs' folder.
    path_ = fs::read_symlink("/proc/self/exe").parent_path() / ".." / "lib" / "libdara4.so";
    // RTLD_NOW resolves every function the library needs at once, so an unresolved one fails here
    // with dlerror's text and not in the middle of a test.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    table_ = static_cast<const Dara4Procedure*>(dlsym(handle_, "DARA4_PROCEDURES"));
    ASSERT_NE(table_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the handle may still be null.
    if (handle_) dlclose(handle_);
  }

  std::vector<const Dara4Procedure*> rows() const {
    std::vector<const Dara4Procedure*> out;
    // The table carries no count: a row with a null name ends it and is not returned.
    for (const Dara4Procedure* p = table_; p->name; ++p) out.push_back(p);
    return out;
  }

  fs::path path_;
  void* handle_ = nullptr;
  const Dara4Procedure* table_ = nullptr;
};

TEST_F(Exports, EveryListedProcedureIsExportedAndInTheTable) {
  ASSERT_FALSE(kListed.empty());
  auto table = rows();
  // Equal sizes, with each listed symbol found below and no name twice, leave no room for a table
  // row that no list names.
  EXPECT_EQ(table.size(), kListed.size());
  std::set<std::string> names;
  for (const Listed& l : kListed) {
    void* entry = dlsym(handle_, l.symbol.c_str());
    ASSERT_NE(entry, nullptr) << l.symbol << " is not exported";
    bool found = false;
    // The search goes on after a match, so a second row for the same symbol is compared as well.
    for (const Dara4Procedure* p : table)
      if (p->symbol == l.symbol) {
        found = true;
        EXPECT_EQ(p->name, l.name);
        EXPECT_EQ(reinterpret_cast<void*>(p->entry), entry) << l.symbol;
      }
    EXPECT_TRUE(found) << l.symbol << " is not in the table";
    EXPECT_EQ(l.symbol, "DARA4_" + rt::upper(l.name)) << "a symbol is its procedure's name in capitals";
    EXPECT_TRUE(names.insert(rt::upper(l.name)).second) << l.name << " twice: the host finds names in any case";
  }
}

TEST_F(Exports, EveryExportedProcedureSymbolIsInTheTable) {
  std::set<std::string> in_table;
  for (const Dara4Procedure* p : rows()) in_table.insert(p->symbol);
  const std::set<std::string> frame_symbols = {"DARA4_INIT", "DARA4_KILL", "DARA4_LAST_ERROR", "DARA4_PROCEDURES"};
  std::istringstream symbols(host::testing::output_of("nm -D --defined-only '" + path_.string() + "'"));
  int exported = 0;
  for (std::string line; std::getline(symbols, line);) {
    // An nm line such as "0000000000001a40 T DARA4_INIT" gives "DARA4_INIT", what follows its last
    // space.
    std::string symbol = line.substr(line.rfind(' ') + 1);
    if (symbol.rfind("DARA4_", 0) != 0 || frame_symbols.count(symbol)) continue;
    ++exported;
    EXPECT_TRUE(in_table.count(symbol)) << symbol << " is exported but not in the table";
  }
  // The loop catches exports without a row; the count catches the reverse, a row whose symbol is
  // not exported.
  EXPECT_EQ(exported, static_cast<int>(in_table.size()));
}

}  // namespace
}  // namespace dara::frame
