#pragma once
// What the output tests share: environment settings for one test, the report's base script, and
// readers of the files a run writes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "classes/printer.h"
#include "host/host_testing.h"
#include "runtime/text.h"
#include "suite/waf55/waf55.h"

namespace dara::listings::testing {

// An environment variable set (or removed) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The warehouse listing of every warehouse, summarised (two pages), sent to `output`, then the
// preview lines given.
inline std::string every_warehouse(const std::string& output, const std::string& preview = "preview close\n") {
  return "accept ?Button2\noutput " + output + "\n" + preview + "close\n";
}

// A run's output test: no mail server, outbox or printer from the machine's own settings, and
// the printer as a fresh process has it ("Recepcion").
class OutputTest : public host::testing::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (IsSkipped()) return;
    classes::reset_printer();
    waf55::WAF_SAVPRINTER = "";
  }

  ScopedEnv printer_{"DARA4_PRINTER", "Recepcion"};
  ScopedEnv smtp_url_{"DARA4_SMTP_URL", std::nullopt};
  ScopedEnv smtp_user_{"DARA4_SMTP_USER", std::nullopt};
  ScopedEnv smtp_password_{"DARA4_SMTP_PASSWORD", std::nullopt};
  ScopedEnv outbox_{"DARA4_OUTBOX", std::nullopt};
};

// What a command prints on its standard output (the tests' paths hold no quotes).
inline std::string output_of(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

inline void write_executable(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  chmod(file.c_str(), 0755);
}

}  // namespace dara::listings::testing
