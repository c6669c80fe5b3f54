#pragma once
// The print preview: it shows the report's page files until the user closes it, and tells its
// caller whether the user asked to print. Its answers come from the script's preview lines
// (`preview close`, `preview print`, `preview png DIR`, ...); when the next line is no preview
// line, the user has closed the preview and gone on with the window beneath. `preview png DIR`
// saves every page as DIR/001.png, DIR/002.png, ... drawn from the pages' models.
#include <string>
#include <vector>

#include "platform/report/page_files.h"
#include "platform/window/script.h"

namespace dara::classes {

class IniManager;
class Translator;

class PrintPreview {
 public:
  virtual ~PrintPreview() = default;

  void init(IniManager* ini, Translator* translator) {
    ini_ = ini;
    translator_ = translator;
  }
  void allow_user_zoom(bool on) { user_zoom_ = on; }
  void set_maximize(bool on) { maximize_ = on; }
  void set_procedure(std::string name) { procedure_ = std::move(name); }
  // The line shown beside the page count (Windows-1252); "" for none.
  void set_note(std::string note) { note_ = std::move(note); }
  const std::string& procedure() const { return procedure_; }
  // The pages are what a failed run read before it failed: the title says the report is
  // incomplete.
  void set_incomplete(bool on) { incomplete_ = on; }
  bool incomplete() const { return incomplete_; }
  // The title the preview shows.
  std::string title() const;

  // The page files, in page order.
  report::PageFiles& pages() { return pages_; }

  // The preview window opens: buttons are added here.
  virtual void open();
  // A preview line of the script while the preview is open; false when this preview has no use
  // for it (the caller then reports the line).
  virtual bool take_event(const window::ScriptLine& line);

  // Shows the pages; returns true when the user asked to print them.
  bool display(int zoom = 0);

  struct ButtonInfo {
    int number;
    std::string text;
  };
  std::vector<ButtonInfo>& buttons() { return buttons_; }

  // What went wrong while the preview was open (a picture that could not be saved), in
  // Windows-1252; the report does not claim success when there is anything here.
  const std::vector<std::string>& failures() const { return failures_; }
  void clear_failures() { failures_.clear(); }

  // Saves every page as NNN.png in `folder` (UTF-8), made when missing; false when a page could
  // not be saved, with the reason in failures().
  bool save_pictures(const std::string& folder);

 protected:
  // Notes what went wrong while the preview was open (Windows-1252), for failures().
  void add_failure(std::string text) { failures_.push_back(std::move(text)); }

  bool print_requested_ = false;
  bool close_requested_ = false;

 private:
  IniManager* ini_ = nullptr;
  Translator* translator_ = nullptr;
  bool user_zoom_ = false;
  bool maximize_ = false;
  bool incomplete_ = false;
  std::string procedure_;
  std::string note_;
  report::PageFiles pages_;
  std::vector<ButtonInfo> buttons_;
  std::vector<std::string> failures_;
};

}  // namespace dara::classes
