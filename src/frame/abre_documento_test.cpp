// Opening a document: each failure code gives its message and the file name, codes without a
// message show nothing, and the suite's opener is run with the name as one argument.
#include "frame/abre_documento.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/script.h"

namespace dara::frame {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder and an empty in-memory trace, from which the message
// boxes are read back. The opener is replaced either in process, with set_document_opener, or by a
// shell script named in DARA4_OPENER, which goes through the suite's own opener.
class AbreDocumentoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so the template has to be a modifiable
    // string.
    std::string templ = (fs::temp_directory_path() / "dara4-open.XXXXXX").string();
    folder_ = mkdtemp(templ.data());
    window::script().clear();
    trace::keep_in_memory(true);
    trace::clear();
  }
  void TearDown() override {
    // The tests' openers capture local variables by reference; one left in place would be called
    // after those are gone.
    set_document_opener({});
    unsetenv("DARA4_OPENER");
    trace::keep_in_memory(false);
    trace::clear();
    fs::remove_all(folder_);
  }

  // The texts of the message boxes shown since the last call.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& m : trace::events("message")) {
      // The fallback "x" differs from the expected empty caption, so an event without a caption
      // fails as well.
      EXPECT_EQ(m.value("caption", "x"), "");
      EXPECT_EQ(m.value("icon", ""), "none");
      EXPECT_EQ(m["buttons"], nlohmann::json({"Ok"}));
      out.push_back(m.value("text", ""));
    }
    // Empties the whole trace, not just the message events: a test that needs other events has to
    // read them before calling this.
    trace::clear();
    return out;
  }

  // An opener that keeps its arguments, one a line, and ends with `status`.
  void opener(int status) {
    fs::path script = folder_ / "opener.sh";
    // Each argument goes on its own line, so a name split at its blanks would show up as several
    // lines. The file is appended to, so repeated runs add up until it is removed.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (folder_ / "args").string() << "'\nexit "
                          << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("DARA4_OPENER", script.c_str(), 1);
  }
  std::string opened() const {
    // When the opener never ran there is no file to read, and the result is an empty string.
    std::ifstream in(folder_ / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string file(const std::string& name) {
    fs::path p = folder_ / name;
    std::ofstream(p) << "data";
    return p.string();
  }

  fs::path folder_;
};

TEST_F(AbreDocumentoTest, EachCodeShowsItsMessageAndTheFileName) {
  const std::map<int, std::string> table = {
      {0, "Out of memory or file is corrupt when running program"},
      {2, "File not found"},
      {3, "Path not found"},
      {5, "Sharing violation"},
      {6, "Data segment error"},
      {8, "Not enough memory to run program"},
      {10, "Incorrect Windows version"},
      {11, "Invalid program file.  Non Windows or corrupt .exe file"},
      {12, "Not a Windows program"},
      {13, "MS-DOS 4.0 program"},
      {14, "Unknown program type"},
      {15, "Can not run a real mode program"},
      {16, "This program is already running and can only have one instance running"},
      {19, "This is a compressed program file"},
      {20, "One or more run time libraries are missing or corrupt"},
      {21, "This program requires 32bit extension for Windows"},
      {31, "No program associated with this file"},
  };
  int code = 0;
  std::string seen;
  // The lambda reads `code` by reference, so the loop below has to step this outer variable: it is
  // both what the opener returns and what is expected.
  set_document_opener([&](const std::string& path) {
    seen = path;
    return code;
  });
  // The range covers the codes with a message, those below 33 without one, such as 1 and 32, and
  // successes from 33 on.
  for (code = 0; code <= 40; ++code) {
    // The accented letter is one byte in Windows-1252 and two in UTF-8, so the comparison with the
    // path seen proves the conversion, and the blanks at the end prove the clipping.
    AbreDocumento(0, rt::utf8_to_cp1252("/srv/informes/Movimientos del día.txt   "));
    EXPECT_EQ(seen, "/srv/informes/Movimientos del día.txt") << code;
    auto it = table.find(code);
    if (it == table.end())
      EXPECT_TRUE(messages().empty()) << code;
    else
      EXPECT_EQ(messages(), std::vector<std::string>{it->second + "\r\n/srv/informes/Movimientos del día.txt"}) << code;
  }
}

TEST_F(AbreDocumentoTest, LongNamesAreCutTo255Characters) {
  std::string seen;
  set_document_opener([&](const std::string& path) {
    seen = path;
    // 33 is the lowest code that counts as success, so no message box comes up.
    return 33;
  });
  AbreDocumento(0, std::string(300, 'a'));
  EXPECT_EQ(seen, std::string(255, 'a'));
}

TEST_F(AbreDocumentoTest, TheOpenersOutcomeMapsOntoTheCodes) {
  std::string present = file("informe.txt");
  struct Case {
    const char* name;
    int status;        // the opener's exit status
    std::string file;  // what is opened
    const char* message;
    bool runs_opener;
  };
  // The first four cases turn exit statuses into codes: 0 succeeds, 2 gives code 2, 3 gives 31 and
  // 4 gives 0. In the last two the opener would report success, so the message must come from a
  // check of the path made before it is run.
  const Case cases[] = {
      {"opened", 0, present, "", true},
      {"the opener finds no file", 2, present, "File not found", true},
      {"no program for the type", 3, present, "No program associated with this file", true},
      {"the program failed", 4, present, "Out of memory or file is corrupt when running program", true},
      {"missing file", 0, (folder_ / "nada.txt").string(), "File not found", false},
      {"missing folder", 0, (folder_ / "no" / "nada.txt").string(), "Path not found", false},
  };
  for (const Case& c : cases) {
    // Removes the arguments of the previous case, which would otherwise still be there when the
    // opener is not run.
    fs::remove(folder_ / "args");
    opener(c.status);
    AbreDocumento(0, rt::utf8_to_cp1252(c.file));
    auto shown = messages();
    if (*c.message)
      EXPECT_EQ(shown, std::vector<std::string>{std::string(c.message) + "\r\n" + c.file}) << c.name;
    else
      EXPECT_TRUE(shown.empty()) << c.name;
    EXPECT_EQ(opened(), c.runs_opener ? c.file + "\n" : "") << c.name;
  }
  // An opener that does not exist gives the same message as a type without a program, code 31.
  setenv("DARA4_OPENER", (folder_ / "no-such-opener").c_str(), 1);
  AbreDocumento(0, present);
  EXPECT_EQ(messages(), std::vector<std::string>{"No program associated with this file\r\n" + present});
}

// An opener that never ends is killed when its time is up, and the user is told it did not answer.
TEST_F(AbreDocumentoTest, AnOpenerThatHangsIsStoppedAndReported) {
  std::string present = file("informe.txt");
  fs::path script = folder_ / "hanging-opener.sh";
  // The script would sleep for 30 seconds against a limit of 1, so ending in under 5 shows that it
  // was stopped and did not finish by itself.
  std::ofstream(script) << "#!/bin/sh\nsleep 30\n";
  fs::permissions(script, fs::perms::owner_all);
  setenv("DARA4_OPENER", script.c_str(), 1);
  setenv("DARA4_COMMAND_TIMEOUT", "1", 1);
  auto start = std::chrono::steady_clock::now();
  AbreDocumento(0, present);
  auto took = std::chrono::steady_clock::now() - start;
  // Unset before the checks: TearDown does not remove this variable, and a failing ASSERT_EQ
  // leaves the test at once.
  unsetenv("DARA4_COMMAND_TIMEOUT");
  EXPECT_LT(took, std::chrono::seconds(5));
  // Read before messages(), which clears the trace.
  auto timeouts = trace::events("document.timeout");
  ASSERT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(timeouts[0].value("seconds", 0), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{"The program that opens the file did not answer in time\r\n" + present});
}

TEST_F(AbreDocumentoTest, TheNameReachesTheOpenerAsOneArgumentAndRunsNothing) {
  // A shell that parsed this name would split it at the blanks, end the command at the semicolon
  // and run the touch commands. The file has to exist, since a missing one is reported without
  // running the opener.
  std::string tricky = file("a b; touch pwned $(touch pwned2) `touch pwned3`.txt");
  opener(0);
  AbreDocumento(0, tricky + "  ");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(opened(), tricky + "\n");
  for (const char* name : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  // A touch with a relative name would write to the working directory of the process, so that is
  // checked besides the test's folder.
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace dara::frame
