// The INI manager, the error manager, the printer's default, the translator and the progress of a report.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/classes/error_manager.h"
#include "platform/classes/ini_manager.h"
#include "platform/classes/preview.h"
#include "platform/classes/printer.h"
#include "platform/classes/report_manager.h"
#include "platform/classes/translator.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/report/wmf.h"
#include "platform/runtime/trace.h"
#include "platform/window/codes.h"
#include "platform/window/script.h"

namespace dara::classes {
namespace {

namespace fs = std::filesystem;

TEST(IniManager, PositionsSurviveInTheFileUnderTheProcedureName) {
  // The process id in the name keeps test runs going on at the same time apart.
  fs::path folder = fs::temp_directory_path() / ("dara4-ini-" + std::to_string(::getpid()));
  IniManager ini;
  // Neither folder exists yet: reading then finds nothing, and the first update has to create
  // them.
  ini.init((folder / "sub" / "DARA4.INI").string());
  EXPECT_FALSE(ini.fetch_position("Dara4:WinRptBDG"));
  ini.update_position("Dara4:WinRptBDG", {10, 20, 400, 300});
  ini.update_position("Dara4:RptBDG", {1, 2, 3, 4});
  // Adds an entry to a section that already holds a position. The checks below show that the four
  // coordinates survive, as does the other section.
  ini.update("Dara4:WinRptBDG", "Maximizada", "0");

  IniManager again;  // another run reads the same file
  again.init((folder / "sub" / "DARA4.INI").string());
  EXPECT_EQ(again.fetch_position("Dara4:WinRptBDG"), (WindowPosition{10, 20, 400, 300}));
  EXPECT_EQ(again.fetch_position("Dara4:RptBDG"), (WindowPosition{1, 2, 3, 4}));
  EXPECT_EQ(again.fetch("Dara4:WinRptBDG", "Maximizada"), "0");
  fs::remove_all(folder);
}

TEST(IniManager, ABareFileNameLivesInTheConfigurationFolder) {
  setenv("XDG_CONFIG_HOME", "/tmp/dara4-config-test", 1);
  IniManager ini;
  // Only the path is worked out here; no file or folder is touched.
  ini.init("DARA4.INI");
  EXPECT_EQ(ini.path(), fs::path("/tmp/dara4-config-test/dara4/DARA4.INI"));
}

TEST(ErrorManager, NumberedMessageShowsAsAMessageBoxNamingTheProcedure) {
  trace::keep_in_memory(true);
  trace::clear();
  window::script().load("");
  ErrorManager e;
  e.set_procedure_name("Dara4:RptBDG");
  e.throw_message(43, "unexpected ')' at 5");
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 1u);
  // Searched for rather than compared, because the detail follows the text of message 43 after a
  // '|'.
  EXPECT_NE(boxes[0].value("text", "").find("unexpected ')' at 5"), std::string::npos);
  EXPECT_EQ(boxes[0].value("caption", ""), "Dara4:RptBDG");
  trace::keep_in_memory(false);
}

TEST(Printer, TakesTheHostsDefaultUntilAReportSetsIt) {
  trace::keep_in_memory(true);
  reset_printer();
  set_default_printer("Recepcion");
  EXPECT_EQ(printer().device, "Recepcion") << "a printer no report has set follows the host";
  set_printer_copies(2);
  set_printer_device("Oficina");
  // The new default is remembered although the device in use does not change; the reset below
  // brings it out.
  set_default_printer("Bodega");
  EXPECT_EQ(printer().device, "Oficina") << "what a report set stays for the process";
  EXPECT_EQ(printer().copies, 2);
  reset_printer();
  EXPECT_EQ(printer().device, "Bodega");
  EXPECT_EQ(printer().copies, 1);
  EXPECT_FALSE(printer().to_file);
  set_default_printer("");
  EXPECT_EQ(printer().device, "") << "empty: the system's default queue";
  trace::keep_in_memory(false);
  trace::clear();
}

TEST(Translator, UnknownTextsShowAsTheyAre) {
  Translator t;
  t.add_translation("Cancel", "Cancelar");
  EXPECT_EQ(t.translate("Cancel"), "Cancelar");
  EXPECT_EQ(t.translate("Reporte"), "Reporte");
  FuzzyMatcher f;
  f.set_option(FuzzyMatcher::IgnoreCase, 1);
  // Full score for a text found inside a longer one; with case ignored, "central" matches
  // "Central".
  EXPECT_EQ(f.match("Bodega Central", "central"), 100);
  EXPECT_LT(f.match("Bodega Central", "xyz"), 100);
}

// Pictures are drawn several at a time, but a page that cannot be drawn still ends the saving:
// the pages before it are saved and counted, and the failure names the page.
TEST(PrintPreview, PicturesAreSavedInPageOrderUpToAPageThatFails) {
  const fs::path folder = fs::temp_directory_path() / ("dara4-preview-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "pages");
  std::vector<std::string> names;
  for (int n = 1; n <= 12; ++n) {
    report::Page page;
    page.number = n;
    page.add_text({500, 500, 4000, 200}, report::Align::left, report::Font{}, "Bodega " + std::to_string(n));
    const fs::path file = folder / "pages" / ("page" + std::to_string(n) + ".wmf");
    // Each page is stored twice, as a metafile and as a page model beside it. Spoiling only the
    // model is enough to make the page fail.
    report::wmf::write_page(page, file);
    report::write_page_model(page, report::page_model_path(file));
    names.push_back(file.string());
  }
  // Index 9 is page 10, so nine good pages come before the failure and two after it.
  std::ofstream(report::page_model_path(names[9]), std::ios::binary) << "not a page";

  trace::keep_in_memory(true);
  trace::clear();
  PrintPreview preview;
  preview.pages() = report::PageFiles(names);
  EXPECT_FALSE(preview.save_pictures((folder / "png").string()));
  // Must be exactly one, as the next check takes the front of the list.
  ASSERT_EQ(preview.failures().size(), 1u);
  EXPECT_NE(preview.failures().front().find("page10.page"), std::string::npos) << preview.failures().front();
  auto saved = trace::events("preview.png");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["pages"], 9);
  // Pictures are named by a number padded to three digits: 001.png to 009.png.
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(fs::exists(folder / "png" / fmt::format("{:03}.png", n))) << n;
  trace::keep_in_memory(false);

  preview.clear_failures();
  fs::remove(report::page_model_path(names[9]));
  // A page with nothing on it is still a valid model, so this time the saving runs through to the
  // twelfth picture.
  report::write_page_model(report::Page{}, report::page_model_path(names[9]));
  EXPECT_TRUE(preview.save_pictures((folder / "png").string()));
  EXPECT_TRUE(fs::exists(folder / "png" / "012.png"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace dara::classes

namespace dara::classes {
namespace {

// A process that hands over rows it holds knows how many it will: the report manager gives the
// number to the progress window, whose bar moves with each record. Without it the bar shows no
// share.
class HeldRows : public Process {
 public:
  HeldRows(int rows, bool counted) : rows_(rows), counted_(counted) {}
  // Set by HeldReport's constructor. It must be in place before the first record, as take_record
  // follows it without a check.
  ReportManager* report = nullptr;
  std::vector<int> seen;  // the bar's percentage as each record comes, -1 while it shows none
  data::Read next() override {
    if (handed_ == rows_) return data::Read::NoRow;
    ++handed_;
    return data::Read::Row;
  }
  Level take_record() override {
    // Noted while the record is being taken, before it counts as done.
    seen.push_back(report->progress()->share_known() ? report->progress()->percent() : -1);
    return Level::Benign;
  }
  // Zero stands for "not known", which leaves the bar without a share.
  int64_t records_to_process() const override { return counted_ ? rows_ : 0; }

 private:
  int rows_, handed_ = 0;
  bool counted_;
};

class HeldReport : public ReportManager {
 public:
  // Ties the two objects both ways: the report keeps a reference to the rows and the rows a
  // pointer to the report, so both must live through run().
  explicit HeldReport(HeldRows& rows) : ReportManager("Dara4:RptPrueba"), rows_(rows) { rows.report = this; }
  Level init() override {
    // The process is handed over before the progress window opens, and both before run() asks for
    // the first record.
    init_manager(rows_, report::Layout{}, nullptr);
    open_progress(window::progress_resource("Report Progress..."));
    return Level::Benign;
  }

 private:
  HeldRows& rows_;
};

TEST(ReportProgress, TheBarMovesWithTheRecordsTheProcessCounted) {
  window::script().clear();
  // Same four rows, differing only in whether the process tells their number.
  HeldRows counted(4, true), uncounted(4, false);
  HeldReport with(counted), without(uncounted);
  EXPECT_EQ(with.run(), window::RespuestaCompletada);
  EXPECT_EQ(without.run(), window::RespuestaCompletada);
  // With 4 records the bar stands at 0/4, 1/4, 2/4 and 3/4 as each one comes. 100 is not among
  // them, since the last record is still in hand when the final value is noted.
  EXPECT_EQ(counted.seen, (std::vector<int>{0, 25, 50, 75}));
  EXPECT_EQ(uncounted.seen, (std::vector<int>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace dara::classes
