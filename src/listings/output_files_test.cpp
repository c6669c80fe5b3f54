// The warehouse listing's output files and the report's edges: the letter case of the outputs,
// an earlier run's files, a file that cannot be written, "Cancel", a filter that does not parse,
// and the progress bar on a terminal.
#include <fcntl.h>
#include <unistd.h>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "listings/output_test_support.h"

namespace dara::listings {
namespace {

using testing::every_warehouse;
using testing::ScopedEnv;

constexpr const char* kIndexGeometry =
    "#REPORT,AT(271,1240,8125,8917),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,427)\r\n";

class ListingFiles : public testing::OutputTest {
 protected:
  static int bands(const host::testing::RunResult& run, const std::string& name) {
    int n = 0;
    for (const auto& band : run.events("band")) n += band.value("band", "") == name;
    return n;
  }
};

TEST_P(ListingFiles, ArchivoInAnyLetterCaseWritesTheSameDelimitedFile) {
  std::string first;
  for (const char* destination : {"Archivo", "archivo", "ARCHIVO"}) {
    auto run = this->run("WinRptBDG", every_warehouse(std::string(destination) + " OUT/a"));
    ASSERT_EQ(run.status, 0) << run.error;
    std::string text = read("OUT/a.syt");
    EXPECT_EQ(text.rfind("BODEGA |DESCRIPCION |", 0), 0u) << destination;
    if (first.empty()) first = text;
    EXPECT_EQ(text, first) << destination;
  }
  EXPECT_NE(first.find("\r\n01|Bodega Central Destiler\xED" "a|"), std::string::npos) << "Windows-1252";
}

TEST_P(ListingFiles, EarlierRunsFilesAreReplaced) {
  // A detailed run of every warehouse gives more pages than the summary that follows it.
  auto longer = this->run("WinRptBDG", "choose ?GLO:TIP_INF Detallado\n" + every_warehouse("MetaFile OUT/bdg"));
  ASSERT_EQ(longer.status, 0) << longer.error;
  ASSERT_TRUE(exists("OUT/bdg003.wmf"));
  const std::string earlier_third = read("OUT/bdg003.wmf"), earlier_first = read("OUT/bdg001.wmf");

  auto shorter = this->run("WinRptBDG", every_warehouse("MetaFile OUT/bdg"));
  ASSERT_EQ(shorter.status, 0) << shorter.error;
  EXPECT_EQ(read("OUT/bdg.wsy"), std::string(kIndexGeometry) + "OUT/bdg001.wmf\r\nOUT/bdg002.wmf\r\n");
  EXPECT_NE(read("OUT/bdg001.wmf"), earlier_first) << "overwritten image by image";
  EXPECT_EQ(read("OUT/bdg003.wmf"), earlier_third) << "the earlier run's extra image stays";

  // The delimited file is emptied first: a run with no line leaves it empty.
  auto full = this->run("WinRptBDG", every_warehouse("Archivo OUT/bdg"));
  ASSERT_EQ(full.status, 0) << full.error;
  ASSERT_FALSE(read("OUT/bdg.syt").empty());
  auto none = this->run("RptBDG", "output Archivo OUT/bdg\npreview close\n",
                        {.sets = {{"GLO:FILTRADO", "CLIP(bdg:bodega) = '99'"}}});
  ASSERT_EQ(none.status, 0) << none.error;
  EXPECT_TRUE(exists("OUT/bdg.syt"));
  EXPECT_EQ(read("OUT/bdg.syt"), "");
}

TEST_P(ListingFiles, FileThatCannotBeWrittenIsToldAndFailsTheRun) {
  for (const char* destination : {"MetaFile", "Archivo", "Email"}) {
    SCOPED_TRACE(destination);
    std::ofstream(folder() / "blocked") << "a file where the folder should be";
    auto run = this->run("WinRptBDG", every_warehouse(std::string(destination) + " blocked/bdg"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find("Dara4:RptBDG: no se pudo"), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("blocked/bdg"), std::string::npos) << run.error;
    auto messages = run.events("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().value("text", "").find("blocked/bdg"), std::string::npos);
    EXPECT_EQ(messages.back().value("caption", ""), "Dara4:RptBDG");
  }
}

// "Cancel" ends the process; the pages so far are still stamped and copied, and the preview
// shows them.
TEST_P(ListingFiles, CancelAfterSomeRecordsEndsTheRunWithThePagesSoFar) {
  auto run = this->run("WinRptBDG", "accept ?Button2\noutput MetaFile OUT/c\nprogress cancel after 3\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto cancels = run.events("progress.cancel");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].value("records", 0), 3);
  EXPECT_EQ(bands(run, "warehouse"), 3);
  EXPECT_EQ(read("OUT/c.wsy"), std::string(kIndexGeometry) + "OUT/c001.wmf\r\n");
  EXPECT_NE(read("OUT/c001.wmf").find("Pagina 1 de 1"), std::string::npos);
  auto previews = run.events("preview.open");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].value("pages", 0), 1);
}

// A filter that does not parse: message 43, and the report ends unread (without its filter the
// view would give every warehouse); the run fails with the message's text.
TEST_P(ListingFiles, FilterThatDoesNotParseIsMessage43AndNothingIsRead) {
  auto run = this->run("RptBDG", "output MetaFile OUT/f\nanswer Ok\n",
                       {.sets = {{"GLO:FILTRADO", "CLIP(bdg:bodega >= '01'"}, {"GLO:ORDEN", "bdg:bodega"}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("Error al aplicar el filtro de la vista"), std::string::npos) << run.error;
  auto thrown = run.events("errors.throw");
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(thrown[0].value("number", 0), 43);
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", "").rfind("Error al aplicar el filtro de la vista\n", 0), 0u)
      << messages[0].dump();
  EXPECT_EQ(messages[0].value("answer", ""), "Ok");
  EXPECT_EQ(bands(run, "warehouse"), 0);
  EXPECT_FALSE(exists("OUT/f.wsy"));
  EXPECT_FALSE(exists("OUT/f001.wmf"));
}

// The progress bar goes to standard error only when that is a terminal.
TEST_P(ListingFiles, ProgressBarShowsOnATerminalOnly) {
  auto stderr_of_run = [&](int fd) {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    auto run = this->run("WinRptBDG", every_warehouse("Pantalla OUT/t"));
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(run.status, 0) << run.error;
  };
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(screen, 0);
  stderr_of_run(screen);
  close(screen);
  std::string shown;
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
  close(terminal);
  EXPECT_NE(shown.find("Report Progress... ["), std::string::npos) << shown;
  EXPECT_NE(shown.find("Bodega Central Destiler\xC3\xAD" "a"), std::string::npos) << "the record's text, in UTF-8";

  const std::string log = (folder() / "stderr.txt").string();
  int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  stderr_of_run(file);
  close(file);
  EXPECT_EQ(read("stderr.txt"), "") << "no bar into a file";
}

// A base name that cannot name the output files is refused before anything is written, from the
// script and from the settings alike: too long, a folder, or a character outside Windows-1252.
TEST_P(ListingFiles, BaseNamesThatCannotNameTheFilesAreRefused) {
  std::filesystem::create_directories(folder() / "OUT" / "carpeta");
  const std::string long_base = "OUT/" + std::string(57, 'b');  // 61 characters
  struct Case {
    std::string base;
    const char* says;
  } cases[] = {
      {long_base, "is longer than 60 characters"},
      {"OUT/", "names a folder, not a file"},
      {"OUT/..", "names a folder, not a file"},
      {"OUT/carpeta", "names a folder, not a file"},
      {"OUT/\xE6\x97\xA5\xE6\x9C\xAC", "has characters outside Windows-1252"},  // two CJK characters
  };
  for (const auto& c : cases) {
    for (bool from_settings : {false, true}) {
      SCOPED_TRACE(c.base + (from_settings ? " (settings)" : " (script)"));
      std::optional<ScopedEnv> destination, base;
      host::testing::RunResult run;
      if (from_settings) {
        destination.emplace("DARA4_OUTPUT", "Archivo");
        base.emplace("DARA4_OUTPUT_BASE", c.base);
        run = this->run("RptBDG", "preview close\n");
      } else {
        run = this->run("WinRptBDG", every_warehouse("Archivo " + c.base));
      }
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.error.find(std::string("the output base name ")), std::string::npos) << run.error;
      EXPECT_NE(run.error.find(c.says), std::string::npos) << run.error;
      EXPECT_TRUE(run.events("band").empty());
      size_t files = 0;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder() / "OUT"))
        files += entry.is_regular_file();
      EXPECT_EQ(files, 0u);
    }
  }
  // The settings' base that fits is taken.
  ScopedEnv destination("DARA4_OUTPUT", "Archivo"), base("DARA4_OUTPUT_BASE", "OUT/ajustes");
  auto run = this->run("RptBDG", "preview close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(exists("OUT/ajustes.syt"));
}

// The page files' folder is named in Windows-1252 too: a TMPDIR outside it is refused, not a run
// that loses every page image.
TEST_P(ListingFiles, APageFolderOutsideWindows1252IsRefused) {
  const auto temp = folder() / "tmp-\xE6\x97\xA5";
  std::filesystem::create_directories(temp);
  ScopedEnv tmpdir("TMPDIR", temp.string());
  auto run = this->run("WinRptBDG", every_warehouse("MetaFile OUT/bdg", ""));  // no preview to close
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("(TMPDIR)"), std::string::npos) << run.error;
  EXPECT_NE(run.error.find("tiene caracteres fuera de Windows-1252"), std::string::npos) << run.error;
  EXPECT_FALSE(exists("OUT/bdg.wsy"));
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// A run ended by a signal leaves its page folder; the next run removes it, and only folders of
// processes that are gone.
TEST_P(ListingFiles, TheNextRunRemovesPageFoldersOfRunsThatWereKilled) {
  const auto temp = folder() / "tmp";
  std::filesystem::create_directories(temp);
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const auto abandoned = temp / ("dara4-pages." + std::to_string(gone) + ".Ab12Cd");
  const auto alive = temp / ("dara4-pages." + std::to_string(getpid()) + ".Ef34Gh");
  const auto other = temp / "dara4-pages.Ij56Kl";
  for (const auto& dir : {abandoned, alive, other}) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "PAGE0001.wmf") << "page";
  }
  ScopedEnv tmpdir("TMPDIR", temp.string());
  auto run = this->run("WinRptBDG", every_warehouse("MetaFile OUT/bdg"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_FALSE(std::filesystem::exists(abandoned));
  EXPECT_TRUE(std::filesystem::exists(alive / "PAGE0001.wmf"));
  EXPECT_TRUE(std::filesystem::exists(other / "PAGE0001.wmf"));
  // The run's own folder is gone too, as always.
  size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp)) left += entry.is_directory();
  EXPECT_EQ(left, 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListingFiles, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
