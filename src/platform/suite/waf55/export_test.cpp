// The export writers read back by independent readers, and the export dialog driven as a user would.
#include "platform/suite/waf55/export.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/script.h"
#include "platform/window/window.h"

namespace dara::waf55 {
namespace {

namespace fs = std::filesystem;

// The literals here are UTF-8, while rows, headings and titles are held in Windows-1252; expected
// texts compared with raw fields or file bytes need this conversion.
std::string cp(std::string_view utf8) { return rt::utf8_to_cp1252(utf8); }

// Builds a row from column and text pairs. Columns not named hold no cell, whereas an empty text
// is still a cell and counts towards the highest column.
ExportRow row(std::initializer_list<std::pair<int, const char*>> cells) {
  ExportRow r;
  for (const auto& [column, text] : cells) r.set(column, cp(text));
  return r;
}

// Accents, the euro sign, quotes, markup characters, the separator, an empty row, padding.
ExportData sample() {
  ExportData data;
  // Three headings for four listed columns: the fourth has none and must come out as "C4".
  data.qhl = {{1, cp("CóDIGO"), 100, "@s20"}, {2, cp("DESCRIPCIÓN <x>"), 100, "@s30"},
              {3, cp("SIGNO & \"SUMA\""), 100, "@s1"}};
  data.qdat.push_back(row({{1, "Añejo ñandú"}, {2, "Ron \"Viejo\" 'Caldas'"}, {3, "<&>"}, {4, "Semi;colon"}}));
  // A blank row between filled ones: the writers must keep it as a row of empty cells rather than
  // skip it.
  data.qdat.emplace_back();
  // Padding is tested on both sides: the leading spaces must survive and the trailing ones must
  // go, as the expected table shows.
  data.qdat.push_back(row({{1, "  lead"}, {2, "back\\slash {brace}"}, {3, "trail   "}, {4, "5€"}}));
  data.set_options("1,2,3,4,", "4", cp("Report the AAT & Cía"));
  return data;
}

// What the readers print for the sample: UTF-8, cells split by tabs, headings first. Three tabs
// alone are the blank row, four empty cells.
const std::vector<std::string> kSampleTable = {
    "CóDIGO\tDESCRIPCIÓN <x>\tSIGNO & \"SUMA\"\tC4",
    "Añejo ñandú\tRon \"Viejo\" 'Caldas'\t<&>\tSemi;colon",
    "\t\t\t",
    "  lead\tback\\slash {brace}\ttrail\t5€",
};

// Gives each test a folder of its own and reads written files back, either as raw bytes or through
// a separate Python reader, so that a writer's mistake is not hidden by shared code.
class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the text needs a writable buffer.
    std::string templ = (fs::temp_directory_path() / "dara4-export.XXXXXX").string();
    folder_ = mkdtemp(templ.data());
  }
  void TearDown() override {
    // The error code form does not throw when the removal fails, so the script and trace, which
    // outlive the test, are still reset below.
    std::error_code ec;
    fs::remove_all(folder_, ec);
    window::script().clear();
    trace::keep_in_memory(false);
    trace::clear();
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string read(const std::string& file) {
    // Binary, so that line ends and Windows-1252 bytes are compared exactly as written.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The table an independent reader finds in `file`; a file it cannot parse fails the test.
  static std::vector<std::string> read_back(const std::string& kind, const std::string& file,
                                            const std::string& separator = ";") {
    // Without the variable the reader script is looked for from the current directory, so the
    // tests then have to run from the source root.
    const char* source = std::getenv("DARA4_SOURCE_DIR");
    std::string reader = std::string(source ? source : ".") + "/src/platform/suite/waf55/export_test_reader.py";
    // The single quotes keep the shell from taking ';' or '|' as its own. Error output is joined
    // to the normal output so that a reader's complaint appears in the test failure.
    std::string command = "python3 '" + reader + "' " + kind + " '" + file + "' '" + separator + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // A pipe that could not be opened counts as status -1 and fails the test, instead of passing
    // for an empty table.
    int status = pipe ? pclose(pipe) : -1;
    EXPECT_EQ(status, 0) << kind << " reader failed on " << file << ":\n" << output;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Names the ".part" files still in the test folder; it does not look into subfolders.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path().filename().string().find(".part") != std::string::npos) names.push_back(e.path().string());
    return names;
  }

  fs::path folder_;
};

// Columns are settled in this order: a column list in the options wins, then the headings in their
// own order, then 1 up to the highest column any row holds, with at least one column.
TEST_F(Export, ColumnsComeFromTheOptionsTheHeadingsOrTheRows) {
  struct Case {
    const char* what;
    std::string column_list;
    std::vector<ExportColumn> qhl;
    std::vector<ExportRow> qdat;
    std::vector<int> numbers;
    std::vector<std::string> headings;
  };
  // Column 5 stands before 2 to show that headings are not sorted, and the padded "QUINTA   " must
  // lose its trailing spaces.
  std::vector<ExportColumn> two_headings = {{5, "QUINTA   ", 0, "@s8"}, {2, "SEGUNDA", 0, ""}};
  // In the last case "x" is no number and 0 and 141 lie outside 1 to 140, so 3, 5 and 1 remain,
  // the 1 despite its leading space. Only 5 has a heading; the others get "C3" and "C1".
  std::vector<Case> cases = {
      {"no headings: 1 to the highest column held", "", {}, {row({{3, "x"}}), row({{1, ""}})}, {1, 2, 3},
       {"C1", "C2", "C3"}},
      {"nothing held: one column for the blank rows", "", {}, {ExportRow{}, ExportRow{}}, {1}, {"C1"}},
      {"headings in their order", "", two_headings, {row({{9, "x"}})}, {5, 2}, {"QUINTA", "SEGUNDA"}},
      {"the column list rules, bad items skipped", "3,x,0,141,5, 1", two_headings, {}, {3, 5, 1},
       {"C3", "QUINTA", "C1"}},
  };
  for (const auto& c : cases) {
    ExportData data;
    data.set_options(c.column_list, "", "T");
    ExportTable table = export_table(c.qhl, c.qdat, data.q, data.title);
    std::vector<int> numbers;
    std::vector<std::string> headings;
    for (const auto& col : table.columns) numbers.push_back(col.number), headings.push_back(col.heading);
    EXPECT_EQ(numbers, c.numbers) << c.what;
    EXPECT_EQ(headings, c.headings) << c.what;
  }
}

TEST_F(Export, OptionRowsSetSeparatorHeadingsLanguageAndRoot) {
  ExportData data = sample();
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  EXPECT_EQ(table.separator, ";");
  EXPECT_TRUE(table.headings);
  EXPECT_EQ(table.language, "es");
  EXPECT_EQ(table.root, "REPORT");
  EXPECT_EQ(table.title, cp("Report the AAT & Cía"));
  // The sample's "@s20" gives 20; the 100 in the same heading does not count.
  EXPECT_EQ(table.columns[0].width, 20);  // from the picture

  // The options go by position: index 1 is the separator, 2 the language, 4 the headings switch, 7
  // the offered formats and 8 the root element. A row inserted in the middle would shift the
  // meaning of those after it.
  data.q = {"", "|", "English", "", "0", "", "", "HTML|", "1 bad"};
  table = export_table(data.qhl, data.qdat, data.q, data.title);
  EXPECT_EQ(table.separator, "|");
  EXPECT_FALSE(table.headings);
  EXPECT_EQ(table.language, "en");
  EXPECT_EQ(table.root, "REPORT");  // "1 bad" is no element name
  // The bar after the last name must not add an empty format.
  EXPECT_EQ(offered_formats(data.q), std::vector<ExportFormat>{ExportFormat::Html});
}

TEST_F(Export, EveryFormatReadsBackAsTheSameTable) {
  ExportData data = sample();
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  struct Case {
    ExportFormat format;
    const char* reader;
    // Empty for ASCII, where the check passes for any content: that file carries no mark of its
    // encoding.
    std::string must_contain;  // what a reader relies on to decode the file
  };
  for (const auto& c : std::vector<Case>{{ExportFormat::Html, "html", "<meta charset=\"utf-8\"/>"},
                                         {ExportFormat::Excel, "xlsx", "PK"},
                                         {ExportFormat::Word, "rtf", "\\ansicpg1252"},
                                         {ExportFormat::Ascii, "ascii", ""},
                                         {ExportFormat::Xml, "xml", "encoding=\"UTF-8\""}}) {
    std::string file = path("out" + std::string(export_extension(c.format)));
    std::string error;
    ASSERT_TRUE(write_export(c.format, table, data.qdat, file, &error)) << error;
    std::vector<std::string> expected = kSampleTable;
    // The spreadsheet reader prints a line with the sheet's name before its rows, which the other
    // readers do not.
    if (c.format == ExportFormat::Excel) expected.insert(expected.begin(), "== Report the AAT & Cía");
    EXPECT_EQ(read_back(c.reader, file), expected) << export_format_name(c.format);
    EXPECT_NE(read(file).find(c.must_contain), std::string::npos) << export_format_name(c.format);
  }
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(Export, AsciiIsWindows1252WithQuotingOnlyWhereNeeded) {
  ExportData data = sample();
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  ASSERT_TRUE(write_export(ExportFormat::Ascii, table, data.qdat, path("a.txt")));
  // Only cells with a quote or the separator are quoted, and inner quotes are doubled; apostrophes
  // and markup stay bare. The blank row keeps its three separators, and the last line ends in CR
  // LF too.
  EXPECT_EQ(read(path("a.txt")), cp("CóDIGO;DESCRIPCIÓN <x>;\"SIGNO & \"\"SUMA\"\"\";C4\r\n"
                                    "Añejo ñandú;\"Ron \"\"Viejo\"\" 'Caldas'\";<&>;\"Semi;colon\"\r\n"
                                    ";;;\r\n"
                                    "  lead;back\\slash {brace};trail;5€\r\n"));
}

TEST_F(Export, MarkupDropsBytesNoDocumentMayHold) {
  ExportData data;
  data.qdat.push_back(row({{1, "a"}}));
  // The literal is split because "\x01b" would be read as one longer hex escape. 0x01 is a control
  // character XML does not allow and 0x81 has no character in Windows-1252; each must read back as
  // a space.
  data.qdat.back().set(1, std::string("a\x01" "b\x81" "c", 5));
  data.set_options("", "", "T");
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  for (auto [format, reader] : {std::pair{ExportFormat::Html, "html"}, {ExportFormat::Xml, "xml"}}) {
    std::string file = path(std::string("c") + std::string(export_extension(format)));
    ASSERT_TRUE(write_export(format, table, data.qdat, file));
    EXPECT_EQ(read_back(reader, file).back(), "a b c");
  }
}

TEST_F(Export, SpreadsheetGoesOnToNewSheetsAndKeepsBlankRows) {
  ExportData data;
  // Row 2 is blank, and row 5 holds "01", which must come back with its zero and so must not be
  // stored as a number.
  for (int i = 1; i <= 5; ++i) data.qdat.push_back(i == 2 ? ExportRow{} : row({{2, i == 5 ? "01" : "x"}}));
  data.set_options("", "", "Report the BDG");
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  std::string error;
  // At most 2 rows a sheet: 5 rows make sheets of 2, 2 and 1. Each repeats the headings, the later
  // ones are named with "(2)" and "(3)", and the blank row uses up a place on the first.
  ASSERT_TRUE(write_xlsx(table, data.qdat, path("s.xlsx"), &error, 2)) << error;
  EXPECT_EQ(read_back("xlsx", path("s.xlsx")),
            (std::vector<std::string>{"== Report the BDG", "C1\tC2", "\tx", "\t", "== Report the BDG (2)", "C1\tC2",
                                      "\tx", "\tx", "== Report the BDG (3)", "C1\tC2", "\t01"}));
}

TEST_F(Export, FailedWriteReportsAndLeavesNothingBehind) {
  ExportData data = sample();
  ExportTable table = export_table(data.qhl, data.qdat, data.q, data.title);
  fs::create_directory(path("taken.html"));  // a folder where the file should go
  // Two ways to fail: the HTML target is already a folder, and the spreadsheet's parent folder
  // does not exist. Both errors must name the target.
  for (auto format : {ExportFormat::Html, ExportFormat::Excel}) {
    std::string error;
    std::string target = format == ExportFormat::Html ? path("taken.html") : path("missing/x.xlsx");
    EXPECT_FALSE(write_export(format, table, data.qdat, target, &error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
  }
  // The folder in the way must survive the failed write.
  EXPECT_TRUE(fs::is_directory(path("taken.html")));
  EXPECT_TRUE(leftovers().empty());
}

// ---- the dialog ----

class ExportDialog : public Export {
 protected:
  void SetUp() override {
    // Comes first because it makes the folder. The trace is then emptied so that the first event a
    // test finds is its own; the inherited TearDown stops the keeping.
    Export::SetUp();
    trace::keep_in_memory(true);
    trace::clear();
  }
  // Runs the dialog once against the loaded script. The target is the same name without extension
  // each time, so a test knows the default file from the format alone.
  bool show(const ExportData& data, const std::string& script, std::string_view chosen = {},
            std::string* failure = nullptr) {
    window::script().load(script);
    return WINEXPEXCEL(data.qhl, data.qdat, data.q, 0, data.title, 0, 1, cp(path("Dara4_RptAAT")), chosen, failure);
  }
};

TEST_F(ExportDialog, ChosenFormatIsWrittenToTheTargetWithItsExtension) {
  ExportData data = sample();
  EXPECT_TRUE(show(data, "", "excel"));
  // One line more than the table, for the sheet's name.
  EXPECT_EQ(read_back("xlsx", path("Dara4_RptAAT.xlsx")).size(), kSampleTable.size() + 1);
  EXPECT_FALSE(fs::exists(path("Dara4_RptAAT.html")));

  auto call = trace::events("call").at(0);
  EXPECT_EQ(call.value("name", ""), "WINEXPEXCEL");
  // The blank row counts as a row.
  EXPECT_EQ(call["args"][1], 3);  // rows
  EXPECT_EQ(call["args"][2][7], "HTML|EXCEL|WORD|ASCII|XML|");
  // The title went in as Windows-1252 and is compared here as UTF-8: the trace converts its texts.
  EXPECT_EQ(call["args"][4], "Report the AAT & Cía");
  EXPECT_EQ(call["args"][7], path("Dara4_RptAAT"));
  auto opened = trace::events("window.open");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].value("procedure", ""), "WAF55:WINEXPEXCEL");
  EXPECT_EQ(opened[0].value("title", ""), "Report the AAT & Cía");
  // One close only, although the dialog posts CloseWindow twice here, once with the chosen format
  // and once after the successful write.
  EXPECT_EQ(trace::events("window.close").size(), 1u);
  auto exported = trace::events("export").at(0);
  EXPECT_EQ(exported.value("format", ""), "EXCEL");
  EXPECT_EQ(exported.value("file", ""), path("Dara4_RptAAT.xlsx"));
  EXPECT_EQ(exported.value("columns", 0), 4);
}

TEST_F(ExportDialog, UserPicksFormatAndNameInTheWindow) {
  ExportData data = sample();
  // An untouched name follows the format; a typed one stays when the format changes after it.
  EXPECT_TRUE(show(data, "choose ?Formato XML\naccept ?Exportar\n"));
  EXPECT_EQ(read_back("xml", path("Dara4_RptAAT.xml")), kSampleTable);
  // The name is typed before the format changes, so it no longer matches the default and must keep
  // its ".dat".
  EXPECT_TRUE(show(data, "set ?Archivo " + path("mine.dat") + "\nchoose ?Formato ASCII\naccept ?Exportar\n"));
  EXPECT_EQ(read_back("ascii", path("mine.dat")), kSampleTable);
  EXPECT_FALSE(show(data, "choose ?Formato WORD\naccept ?Cancelar\n"));
  EXPECT_FALSE(show(data, "close\n"));
  EXPECT_FALSE(fs::exists(path("Dara4_RptAAT.rtf")));
  EXPECT_FALSE(fs::exists(path("Dara4_RptAAT.html")));
  // Lines left over would mean that a dialog ended before it had taken all its input.
  EXPECT_TRUE(window::script().at_end());
}

TEST_F(ExportDialog, FailureShowsAMessageAndTheDialogStaysForAnotherTry) {
  ExportData data = sample();
  // Both tries happen in one dialog: the first aims at a folder that does not exist, the second
  // succeeds, so the call returns true with a single message shown.
  EXPECT_TRUE(show(data, "set ?Archivo " + path("no/such/x.html") + "\naccept ?Exportar\nset ?Archivo " +
                             path("x.html") + "\naccept ?Exportar\n"));
  auto messages = trace::events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].value("text", "").find("no/such/x.html"), std::string::npos);
  EXPECT_EQ(read_back("html", path("x.html")), kSampleTable);

  // The script's one-line answer closes the dialog after a failure.
  trace::clear();
  // A folder with the name of the default Word file makes the write fail.
  fs::create_directory(path("Dara4_RptAAT.rtf"));
  EXPECT_FALSE(show(data, "", "WORD"));
  EXPECT_EQ(trace::events("message").size(), 1u);
  EXPECT_EQ(trace::events("window.close").size(), 1u);
}

// What failed is handed back only when the dialog ends with nothing written: a cancel is no
// failure, and a failed try followed by a written file is none either.
TEST_F(ExportDialog, FailureIsHandedBackWhenNothingWasWritten) {
  ExportData data = sample();
  fs::create_directory(path("Dara4_RptAAT.rtf"));
  struct Case {
    const char* name;
    std::string script, chosen;
    bool written;
    std::string failure;  // a part of it; empty: none
  } cases[] = {
      {"the script's format, not written", "", "WORD", false, "no se pudo exportar a " + path("Dara4_RptAAT.rtf") + ": "},
      {"failed, then written", "set ?Archivo " + path("no/such/x.html") + "\naccept ?Exportar\nset ?Archivo " +
           path("x.html") + "\naccept ?Exportar\n", "", true, ""},
      {"failed, then cancelled", "set ?Archivo " + path("no/such/x.html") + "\naccept ?Exportar\naccept ?Cancelar\n",
       "", false, "no se pudo exportar a " + path("no/such/x.html") + ": "},
      {"cancelled", "accept ?Cancelar\n", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an old text, so the cases expecting no failure also prove that the dialog
    // empties it.
    std::string failure = "left from before";
    EXPECT_EQ(show(data, c.script, c.chosen, &failure), c.written);
    if (c.failure.empty()) EXPECT_EQ(failure, "");
    else EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
  }
}

TEST_F(ExportDialog, FormatTheDialogDoesNotOfferIsRefused) {
  ExportData data = sample();
  data.q[7] = "HTML|ASCII|";
  // The two refusals differ in kind: a chosen format that is not offered throws InputError out of
  // the dialog, while a script line picking one throws ScriptError.
  EXPECT_THROW(show(data, "", "EXCEL"), window::InputError);
  EXPECT_THROW(show(data, "choose ?Formato XML\n"), window::ScriptError);
  EXPECT_FALSE(fs::exists(path("Dara4_RptAAT.xlsx")));

  // Nothing offered: the user is told, and no dialog opens.
  trace::clear();
  // "PDF" matches no known format, so the list of offered formats comes out empty although the
  // option row is not.
  data.q[7] = "PDF|";
  EXPECT_FALSE(show(data, "", "HTML"));
  EXPECT_EQ(trace::events("message").size(), 1u);
  EXPECT_TRUE(trace::events("window.open").empty());
}

}  // namespace
}  // namespace dara::waf55
