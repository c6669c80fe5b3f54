#pragma once
// The process that drives a report over its view: it reads the view row by row and hands each
// record to take_record(). A report's own process overrides next() or take_record().
#include <cstdint>
#include <string>

#include "platform/data/view.h"
#include "platform/runtime/level.h"

namespace dara::classes {

class Process {
 public:
  virtual ~Process() = default;

  void init(data::View& view) { view_ = &view; }
  data::View& view() { return *view_; }
  bool has_view() const { return view_ != nullptr; }

  // Opens the view (again) at its start.
  virtual Level open();
  virtual void close();
  // The next record into the buffers: Read::Row while one was read, Read::NoRow at the end of the
  // view, Read::Failed when the view could not be opened or read (error_text() says why).
  virtual data::Read next();
  const std::string& error_text() const { return view_->error_text(); }
  // One record of the view was read; a report prints it here.
  virtual Level take_record() { return NivelBenigno; }

  int64_t records_read() const { return records_; }
  // How many records next() will hand over, where the process knows it without asking the
  // database again (rows it holds, a count the report already made); 0 when it does not. The
  // report manager gives it to the progress window, whose bar then moves with the records.
  virtual int64_t records_to_process() const { return 0; }
  bool is_open() const { return opened_; }

 private:
  data::View* view_ = nullptr;
  int64_t records_ = 0;
  bool opened_ = false;
};

}  // namespace dara::classes
