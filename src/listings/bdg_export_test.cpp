// Export from the warehouse listing's preview, through the host, on each engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/host_testing.h"

namespace dara::listings {
namespace {

using host::testing::ProcedureTest;

// Presses the export button in the preview of the warehouse listing and checks both sides of it:
// the WINEXPEXCEL calls in the trace and the files left in the run's folder. Spreadsheet and HTML
// files are read back by a separate Python script, so python3 has to be on the path, while the
// text file is compared directly. The listing gives the export no columns, so the rows it expects
// are blank and only their number says anything.
class WarehouseExport : public ProcedureTest {
 protected:
  // The table the independent reader finds in an exported file of the run's folder.
  std::vector<std::string> read_back(const std::string& kind, const std::string& file) {
    // Falls back to the current folder, which works when the tests are started from the root of
    // the sources.
    const char* source = std::getenv("DARA4_SOURCE_DIR");
    std::string reader = std::string(source ? source : ".") + "/src/platform/suite/waf55/export_test_reader.py";
    // Error output is joined to the normal output so that a failing reader's message shows up in
    // the expectation below.
    std::string command = "python3 '" + reader + "' " + kind + " '" + (folder() / file).string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // A pipe that did not open counts as -1, so it fails here like a reader that ends with an
    // error.
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << output;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Keeps only the calls to WINEXPEXCEL, in the order they were made.
  static std::vector<trace::Event> export_calls(const host::testing::RunResult& run) {
    std::vector<trace::Event> calls;
    for (const auto& c : run.events("call"))
      if (c.value("name", "") == "WINEXPEXCEL") calls.push_back(c);
    return calls;
  }
};

TEST_P(WarehouseExport, EachPressOpensADialogWithTheSameOptionsAndEveryRow) {
  auto run = this->run("WinRptBDG",
                       "accept ?Button2\noutput Pantalla x\npreview export EXCEL\npreview export HTML\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;

  auto previews = run.events("preview.open");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0]["buttons"].back(), (nlohmann::json{{"number", -1025}, {"text", "Exportacion"}}));

  auto calls = export_calls(run);
  ASSERT_EQ(calls.size(), 2u);
  // Compares the whole events: the first export must leave nothing behind that changes the second
  // call's arguments.
  EXPECT_EQ(calls[0], calls[1]);
  const auto& args = calls[0]["args"];
  EXPECT_EQ(args[0], nlohmann::json::array());  // no column list: the listing adds none
  EXPECT_EQ(args[1], 22);                       // one blank row per warehouse printed
  EXPECT_EQ(args[2], (nlohmann::json{"", ";", "Spanish", "", "1", "", "", "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"}));
  EXPECT_EQ(args[4], "Report the BDG");
  EXPECT_EQ(args[7], (std::filesystem::canonical(folder()) / "Dara4_RptBDG").string());
  int dialogs = 0;
  for (const auto& w : run.events("window.open")) dialogs += w.value("procedure", "") == "WAF55:WINEXPEXCEL";
  EXPECT_EQ(dialogs, 2);

  std::vector<std::string> blank_rows(22, "");
  // The reader gives the sheet's title, the single column heading, then 22 empty lines, 24 in all.
  // The HTML table below has no title line, so it gives 23.
  std::vector<std::string> sheet = {"== Report the BDG", "C1"};
  sheet.insert(sheet.end(), blank_rows.begin(), blank_rows.end());
  EXPECT_EQ(read_back("xlsx", "Dara4_RptBDG.xlsx"), sheet);
  std::vector<std::string> page = {"C1"};
  page.insert(page.end(), blank_rows.begin(), blank_rows.end());
  EXPECT_EQ(read_back("html", "Dara4_RptBDG.html"), page);
}

// An export that cannot be written fails the run as an output file that cannot be written does.
TEST_P(WarehouseExport, ExportThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directories(folder() / "Dara4_RptBDG.txt");  // a folder where the file should go
  auto run = this->run("WinRptBDG", "accept ?Button2\noutput Pantalla x\npreview export ASCII\npreview close\nclose\n");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.error.rfind("dara4: Dara4:RptBDG: no se pudo exportar a ", 0), 0u) << run.error;
  EXPECT_NE(run.error.find("Dara4_RptBDG.txt: "), std::string::npos) << run.error;
  // One line break means the error is a single line, without a second message after it.
  EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
  auto exported = run.events("export");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_FALSE(exported[0].value("written", true));
  // The failed export leaves the folder in place instead of replacing it with a file.
  EXPECT_TRUE(std::filesystem::is_directory(folder() / "Dara4_RptBDG.txt"));
}

TEST_P(WarehouseExport, ReportWithoutDetailsExportsNoRows) {
  // No warehouse has a code from 98 to 99, so the view is empty, but the preview still opens and
  // can export.
  auto run = this->run("WinRptBDG",
                       "choose ?GLO:TIP_INF Detallado\nchoose ?GLO:CLASIFICA Codigo\nset ?GLO:TODAS_CUE 1\n"
                       "accept ?GLO:TODAS_CUE\nset ?GLO:DESDE 98\nset ?GLO:HASTA 99\naccept ?Button2\n"
                       "output Pantalla x\npreview export ASCII\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto calls = export_calls(run);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["args"][1], 0);
  // Without rows the file still gets its heading line.
  EXPECT_EQ(read("Dara4_RptBDG.txt"), "C1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseExport, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
