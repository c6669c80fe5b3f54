// The warehouse listing printed: to disk as a PDF, to the print queue through lp, as pictures,
// and what a refused right or a failed print leaves.
#include <gtest/gtest.h>

#include "listings/output_test_support.h"
#include "platform/data/database.h"
#include "platform/window/backend.h"

namespace dara::listings {
namespace {

using testing::every_warehouse;
using testing::output_of;
using testing::ScopedEnv;
using testing::write_executable;

class PrintedListing : public testing::OutputTest {
 protected:
  // A print queue that keeps its arguments and the document it was given.
  void fake_lp(const std::string& body = {}) {
    const std::string folder = this->folder().string();
    write_executable(this->folder() / "bin" / "lp",
                     body.empty() ? "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder + "/lp.args'\n"
                                    "for last; do :; done\ncp \"$last\" '" + folder + "/printed.pdf'\n"
                                  : "#!/bin/sh\n" + body);
    path_ = std::make_unique<ScopedEnv>("PATH", (this->folder() / "bin").string() + ":" + std::getenv("PATH"));
  }
  std::string pdf_text(const std::string& relative) { return output_of("pdftotext '" + (folder() / relative).string() + "' -"); }
  std::string pdf_pages(const std::string& relative) {
    std::string info = output_of("pdfinfo '" + (folder() / relative).string() + "'");
    auto at = info.find("Pages:");
    return at == std::string::npos ? "" : std::to_string(std::stoi(info.substr(at + 6)));
  }

  std::unique_ptr<ScopedEnv> path_;
};

TEST_P(PrintedListing, DiscoPrintsTheCopiesIntoAPdfThatReadsBack) {
  fake_lp();
  auto run = this->run("WinRptBDG", every_warehouse("Disco OUT/disco 2 Oficina", "preview print\n"));
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(exists("OUT/disco.pdf"));
  EXPECT_EQ(pdf_pages("OUT/disco.pdf"), "4") << "two pages, two copies";
  const std::string text = pdf_text("OUT/disco.pdf");
  EXPECT_NE(text.find("CATALOGO DE BODEGAS"), std::string::npos) << text;
  EXPECT_NE(text.find("Bodega Central Destiler\xC3\xAD" "a"), std::string::npos) << text;
  EXPECT_NE(text.find("Pagina 2 de 2"), std::string::npos) << "the pages are stamped before printing";
  EXPECT_FALSE(exists("lp.args")) << "nothing went to a print queue";
  EXPECT_EQ(classes::printer().device, "Oficina");
  EXPECT_EQ(rt::clip(waf55::WAF_SAVPRINTER.text()), "Recepcion");
}

// "Disco" writes the PDF when "Imprimir" is pressed in the preview: the preview says so beside
// its page count, and a preview closed without printing leaves word that no PDF was written.
TEST_P(PrintedListing, DiscoPreviewSaysImprimirWritesThePdfAndClosingItSaysNoneWasWritten) {
  struct NoteReader : window::ScriptedBackend {
    std::vector<std::string> notes;
    std::optional<window::ScriptLine> preview_action(const window::PreviewView& view) override {
      notes.push_back(view.note);
      return ScriptedBackend::preview_action(view);
    }
  } reader;
  window::set_backend(&reader);
  auto closed = this->run("WinRptBDG", every_warehouse("Disco OUT/cerrada 1 Oficina", "preview close\n"));
  auto printed = this->run("WinRptBDG", every_warehouse("Disco OUT/impresa 1 Oficina", "preview print\n"));
  classes::reset_printer();
  auto screen = this->run("WinRptBDG", every_warehouse("Pantalla OUT/vista"));
  window::set_backend(nullptr);
  const std::string pdf = (folder() / "OUT" / "cerrada.pdf").string();
  ASSERT_EQ(reader.notes.size(), 3u);
  EXPECT_EQ(reader.notes[0], cp1252("\"Imprimir\" escribe el PDF " + pdf));
  EXPECT_EQ(reader.notes[1], cp1252("\"Imprimir\" escribe el PDF " + (folder() / "OUT" / "impresa.pdf").string()));
  EXPECT_EQ(reader.notes[2], "") << "a preview that prints to no file";

  const std::string word = "no se escribió el PDF " + pdf + ": la vista previa se cerró sin \"Imprimir\"";
  EXPECT_EQ(closed.status, 0) << closed.error;
  EXPECT_FALSE(exists("OUT/cerrada.pdf"));
  EXPECT_EQ(closed.error, "dara4: " + word + "\n");
  auto notices = closed.events("notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].value("text", ""), word);
  for (const auto* run : {&printed, &screen}) {
    EXPECT_EQ(run->status, 0) << run->error;
    EXPECT_EQ(run->error, "");
    EXPECT_TRUE(run->events("notice").empty());
  }
  EXPECT_TRUE(exists("OUT/impresa.pdf"));
}

TEST_P(PrintedListing, LowerCaseDiscoPrintsOnTheQueueWithItsCopies) {
  fake_lp();
  auto run = this->run("WinRptBDG", every_warehouse("disco OUT/disco 3 Oficina", "preview print\n"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_FALSE(exists("OUT/disco.pdf"));
  EXPECT_FALSE(exists("OUT/disco"));
  const std::string args = read("lp.args");
  EXPECT_EQ(args.substr(0, args.rfind('\n', args.size() - 2) + 1), "-d\nRecepcion\n-n\n3\n") << args;
  EXPECT_EQ(pdf_pages("printed.pdf"), "2") << "the queue makes the copies";
  EXPECT_NE(pdf_text("printed.pdf").find("CATALOGO DE BODEGAS"), std::string::npos);
  EXPECT_TRUE(run.events("message").empty());
}

TEST_P(PrintedListing, PreviewSavesEveryPageAsAPicture) {
  auto run = this->run("WinRptBDG", every_warehouse("Pantalla OUT/p", "preview png OUT/png\npreview close\n"));
  ASSERT_EQ(run.status, 0) << run.error;
  for (const char* name : {"OUT/png/001.png", "OUT/png/002.png"}) {
    const std::string png = read(name);
    ASSERT_GT(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n") << name;
    // Letter paper at 96 dots per inch.
    auto be32 = [&](size_t at) {
      return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
             uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 816u) << name;
    EXPECT_EQ(be32(20), 1056u) << name;
  }
  EXPECT_FALSE(exists("OUT/png/003.png"));
  EXPECT_FALSE(exists("lp.args"));
}

// The user has the listing's window but not the report: the output dialog has been answered and
// the printer switched before the right is checked; nothing is printed or shown.
TEST_P(PrintedListing, RefusedRightAfterDiscoLeavesThePrinterSwitched) {
  data::set_database(database().url());
  data::connection().execute(
      "INSERT INTO WAF_DERECHO (USUARIO, APLICACION, PROCESO, PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY) "
      "VALUES ('DEMO', 'DARA4', 'Dara4:RptBDG', 0, 0, 0, 0, 0)");
  fake_lp();
  auto run = this->run("WinRptBDG", "accept ?Button2\noutput Disco OUT/refused 1 Oficina\nclose\n");
  ASSERT_EQ(run.status, 3) << run.error;
  EXPECT_EQ(run.error, "dara4: el usuario DEMO no tiene derecho a RptBDG\n");
  EXPECT_EQ(classes::printer().device, "Oficina");
  EXPECT_TRUE(classes::printer().to_file);
  EXPECT_EQ(classes::printer().file_name, "OUT/refused");
  EXPECT_EQ(rt::clip(waf55::WAF_SAVPRINTER.text()), "Recepcion");
  for (const auto& w : run.events("window.open")) EXPECT_NE(w.value("procedure", ""), "Dara4:RptBDG");
  EXPECT_TRUE(run.events("message").empty());
  EXPECT_TRUE(run.events("print").empty());
  EXPECT_TRUE(run.events("preview.open").empty());
  EXPECT_FALSE(exists("OUT/refused.pdf"));
  EXPECT_FALSE(exists("lp.args"));
}

struct FailedPrint {
  const char* name;
  const char* lp;  // the fake queue's script; nullptr: no lp at all
  const char* preview;
  const char* says;
};

// Nothing printed is reported, told to the user, and the run does not claim success.
TEST_P(PrintedListing, FailedPrintsFailTheRun) {
  const FailedPrint cases[] = {
      {"no lp", nullptr, "preview print\n", "no se pudo imprimir en Recepcion: el comando de impresión lp no está instalado"},
      {"lp refuses", "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n", "preview print\n",
       "lp falló (salida 1): lp: The printer or class does not exist."},
      {"picture folder is a file", "exit 0\n", "preview png OUT/blocked\npreview close\n", "OUT/blocked"},
      {"lp hangs", "sleep 30\n", "preview print\n", "lp no terminó a tiempo (1 s, ajuste command_timeout)"},
  };
  ScopedEnv timeout("DARA4_COMMAND_TIMEOUT", "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(folder() / "bin", ec);
    if (c.lp) {
      fake_lp(c.lp);
    } else {
      std::filesystem::create_directories(folder() / "bin");
      path_ = std::make_unique<ScopedEnv>("PATH", (folder() / "bin").string());
    }
    std::filesystem::create_directories(folder() / "OUT");
    std::ofstream(folder() / "OUT" / "blocked") << "a file, not a folder";
    auto run = this->run("WinRptBDG", every_warehouse("Pantalla OUT/f", c.preview));
    path_.reset();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find(c.says), std::string::npos) << run.error;
    auto messages = run.events("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().value("text", "").find(c.says), std::string::npos) << messages.back().dump();
    EXPECT_EQ(messages.back().value("icon", ""), "exclamation");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintedListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
