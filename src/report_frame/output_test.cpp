// ProcesaPaginas over page files made here, so that a page can be empty or missing.
#include "report_frame/output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frame/parameters.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/report/stamp.h"
#include "platform/report/wmf.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::report_frame {
namespace {

namespace fs = std::filesystem;

// The index tests expect this text as the first line of the ".wsy" file, followed by CRLF, so it
// goes to every SalidaReporte made here.
constexpr const char* kGeometry = "#REPORT,AT(271,1240,8125,8917),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,427)";

// Each test gets a folder of its own, with page files under "pages" and output under "out". The
// WAF variables are global and TearDown does not reset them, so a test sets the destination and
// base name before it calls ProcesaPaginas.
class ProcesaPaginasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in them.
    std::string templ = (fs::temp_directory_path() / "dara4-pages.XXXXXX").string();
    folder_ = mkdtemp(templ.data());
    // Calls are checked through the trace, which is cleared so that events of an earlier test are
    // not counted.
    trace::keep_in_memory(true);
    trace::clear();
  }
  void TearDown() override {
    trace::keep_in_memory(false);
    trace::clear();
    fs::remove_all(folder_);
  }

  // A page file with its model beside it, as the engine leaves them; `empty` leaves a file of
  // no bytes instead.
  std::string page(int number, bool empty = false) {
    // The three fixed zeros give a four-digit name only for numbers 1 to 9: page 3 is
    // PAGE0003.wmf, while 10 would become PAGE00010.wmf.
    fs::path file = folder_ / "pages" / ("PAGE000" + std::to_string(number) + ".wmf");
    fs::create_directories(file.parent_path());
    if (empty) {
      // Opening the temporary stream creates or truncates the file, and its destruction closes it
      // at once, leaving zero bytes. No model is written for such a page.
      std::ofstream(file, std::ios::binary);
    } else {
      report::Page p;
      p.number = number;
      p.add_text({500, 500, 4000, 200}, report::Align::left, report::Font{}, "Bodega " + std::to_string(number));
      report::wmf::write_page(p, file);
      report::write_page_model(p, report::page_model_path(file));
    }
    return file.string();
  }

  // Binary mode keeps CRLF and image bytes as they are on disk, which the exact comparisons need.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Sets only the variables. The "out" folder is not created here, so a test that puts files there
  // beforehand creates it first.
  void output(const std::string& destination) {
    waf55::WAF_DESTINO = destination;
    waf55::WAF_TMPFILE = (folder_ / "out" / "bdg").string();
  }
  std::string base() const { return (folder_ / "out" / "bdg").string(); }

  fs::path folder_;
};

// Image numbers and page numbers part ways here: page 2 is empty, so PAGE0003.wmf becomes
// bdg002.wmf while its stamp still says page 3 of 3.
TEST_F(ProcesaPaginasTest, EmptyPageGetsNoNumberAndTheImagesCarryTheirStamps) {
  page(1);
  page(2, true);
  page(3);
  report::PageFiles pages(folder_ / "pages", 3);  // named as the engine names them
  output("MetaFile");
  // An earlier run of four pages: its index is replaced, its fourth image stays.
  fs::create_directories(folder_ / "out");
  std::ofstream(base() + ".wsy", std::ios::binary) << "old\r\nold001.wmf\r\nold002.wmf\r\nold003.wmf\r\nold004.wmf\r\n";
  // Only two images are due this time, so 003 and 004 lie beyond the new run and must keep their
  // text.
  std::ofstream(base() + "003.wmf", std::ios::binary) << "earlier page 3";
  std::ofstream(base() + "004.wmf", std::ios::binary) << "earlier page 4";

  SalidaReporte salida(kGeometry);
  salida.ProcesaPaginas(pages);

  // The streamed message is evaluated only when the check fails, that is, when there is an error
  // for front() to return.
  EXPECT_TRUE(salida.errors().empty()) << salida.errors().front();
  EXPECT_TRUE(pages.empty()) << "the list is emptied once the index is written";
  EXPECT_EQ(read(base() + ".wsy"), std::string(kGeometry) + "\r\n" + base() + "001.wmf\r\n" + base() + "002.wmf\r\n");
  const std::string first = read(base() + "001.wmf"), second = read(base() + "002.wmf");
  // The page files are read after the run, so equal bytes together with the stamps found below
  // show that the images carry the stamped pages.
  EXPECT_EQ(first, read(folder_ / "pages" / "PAGE0001.wmf"));
  EXPECT_EQ(second, read(folder_ / "pages" / "PAGE0003.wmf"));
  EXPECT_NE(first.find(report::stamp_text(1, 3)), std::string::npos);
  EXPECT_NE(second.find(report::stamp_text(3, 3)), std::string::npos) << "page 3 keeps its own number";
  EXPECT_EQ(read(base() + "003.wmf"), "earlier page 3");
  EXPECT_EQ(read(base() + "004.wmf"), "earlier page 4");
  // The empty page counts too: the calls must come as 1, 2, 3, each with the total 3.
  int stamped = 0;
  for (const auto& call : trace::events("call")) {
    EXPECT_NE(call.value("name", ""), "O_ENVIARMAIL");
    if (call.value("name", "") != "CONTEOPAGINAS") continue;
    ++stamped;
    EXPECT_EQ(call["args"][1], 3);
    EXPECT_EQ(call["args"][2], stamped);
  }
  // Without this count the loop would also pass if no page had been stamped.
  EXPECT_EQ(stamped, 3);
}

// One page has no bytes and PAGE0009.wmf is never created, so nothing can be copied. The list
// keeps its two entries because it is emptied only after an index is written.
TEST_F(ProcesaPaginasTest, NoImageMeansNoIndexAndNoMail) {
  report::PageFiles pages(std::vector<std::string>{page(1, true), (folder_ / "pages" / "PAGE0009.wmf").string()});
  output("email");
  SalidaReporte salida(kGeometry);
  salida.ProcesaPaginas(pages);
  EXPECT_TRUE(salida.errors().empty());
  EXPECT_FALSE(fs::exists(base() + ".wsy"));
  EXPECT_FALSE(fs::exists(base() + "001.wmf"));
  EXPECT_EQ(pages.size(), 2u);
  for (const auto& call : trace::events("call")) EXPECT_NE(call.value("name", ""), "O_ENVIARMAIL");
}

TEST_F(ProcesaPaginasTest, OtherOutputsOnlyStampThePages) {
  // "METAFILES" guards against a prefix match: the whole name has to agree, not just its first
  // eight letters.
  for (const char* destination : {"Pantalla", "Archivo", "Disco", "METAFILES"}) {
    // The page files are written again for each destination, so a stamp left by the previous turn
    // cannot satisfy the check.
    report::PageFiles pages(std::vector<std::string>{page(1), page(2)});
    output(destination);
    SalidaReporte salida(kGeometry);
    salida.ProcesaPaginas(pages);
    EXPECT_EQ(pages.size(), 2u) << destination;
    EXPECT_FALSE(fs::exists(base() + "001.wmf")) << destination;
    EXPECT_NE(read(pages[1]).find(report::stamp_text(2, 2)), std::string::npos) << destination;
  }
}

TEST_F(ProcesaPaginasTest, ImageThatCannotBeWrittenIsReported) {
  report::PageFiles pages(std::vector<std::string>{page(1)});
  // A plain file in the folder's place blocks the write for whoever runs the test, whereas root
  // would get past a permission bit.
  std::ofstream(folder_ / "blocked", std::ios::binary) << "a file where the folder should be";
  waf55::WAF_DESTINO = "MetaFile";
  waf55::WAF_TMPFILE = (folder_ / "blocked" / "bdg").string();
  SalidaReporte salida(kGeometry);
  salida.ProcesaPaginas(pages);
  // ASSERT stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(salida.errors().empty());
  EXPECT_NE(salida.errors().front().find("bdg001.wmf"), std::string::npos) << salida.errors().front();
}

// A page whose image could not be written gets no number and no line of the index: the index
// names only images that hold their page, and the failure is told.
TEST_F(ProcesaPaginasTest, PageWhoseCopyFailedGetsNoNumberAndNoIndexLine) {
  // Page 1 takes 001, page 2 fails on 002, and page 3 is tried on 002 again and fails too, so 003
  // is never reached.
  report::PageFiles pages(std::vector<std::string>{page(1), page(2), page(3)});
  output("MetaFile");
  fs::create_directories(base() + "002.wmf");  // a folder where the second image should go
  SalidaReporte salida(kGeometry);
  salida.ProcesaPaginas(pages);
  ASSERT_EQ(salida.errors().size(), 2u) << "pages 2 and 3 were both due to be image 002";
  for (const auto& error : salida.errors()) EXPECT_NE(error.find("bdg002.wmf"), std::string::npos) << error;
  EXPECT_EQ(read(base() + ".wsy"), std::string(kGeometry) + "\r\n" + base() + "001.wmf\r\n");
  EXPECT_NE(read(base() + "001.wmf").find(report::stamp_text(1, 3)), std::string::npos);
  EXPECT_FALSE(fs::exists(base() + "003.wmf"));
}

// E-mail sends the index and its images only when every output file was written.
TEST_F(ProcesaPaginasTest, NoMailAfterAnyOutputError) {
  struct Case {
    const char* name;
    // A suffix of base(): "002.wmf" stops the second copy, while ".wsy" lets both images through
    // and stops the index after them.
    const char* blocked;  // made a folder, so that this output file cannot be written
  } cases[] = {{"an image", "002.wmf"}, {"the index", ".wsy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the folder that blocked the previous case, which would otherwise block this one as
    // well.
    fs::remove_all(folder_ / "out");
    fs::remove_all(folder_ / "outbox");
    trace::clear();
    report::PageFiles pages(std::vector<std::string>{page(1), page(2)});
    output("Email");
    fs::create_directories(base() + c.blocked);
    setenv("DARA4_OUTBOX", (folder_ / "outbox").c_str(), 1);
    unsetenv("DARA4_SMTP_URL");
    SalidaReporte salida(kGeometry);
    salida.ProcesaPaginas(pages);
    // The environment belongs to the whole process, so the variable is removed before later tests
    // run.
    unsetenv("DARA4_OUTBOX");
    EXPECT_FALSE(salida.errors().empty());
    for (const auto& call : trace::events("call")) EXPECT_NE(call.value("name", ""), "O_ENVIARMAIL");
    EXPECT_FALSE(fs::exists(folder_ / "outbox")) << "nothing sent, nothing in the outbox";
  }
}

}  // namespace
}  // namespace dara::report_frame
