#pragma once
// The process that drives a report over its view: it reads the view row by row and hands each
// record to take_record(). A report's own process overrides next() or take_record().
#include <cstdint>

#include "platform/data/view.h"

namespace dara::classes {

class Process {
 public:
  virtual ~Process() = default;

  void init(data::View& view) { view_ = &view; }
  data::View& view() { return *view_; }
  bool has_view() const { return view_ != nullptr; }

  // Opens the view (again) at its start.
  virtual int open();
  virtual void close();
  // The next record into the buffers: 0 (benign) while one was read, another level at the end.
  virtual int next();
  // One record of the view was read; a report prints it here.
  virtual int take_record() { return 0; }

  int64_t records_read() const { return records_; }
  bool is_open() const { return opened_; }

 private:
  data::View* view_ = nullptr;
  int64_t records_ = 0;
  bool opened_ = false;
};

}  // namespace dara::classes
