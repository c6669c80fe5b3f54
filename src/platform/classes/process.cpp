#include "platform/classes/process.h"

#include "platform/data/file.h"

namespace dara::classes {

int Process::open() {
  opened_ = true;
  return view_->open();
}

void Process::close() {
  if (view_ && view_->is_open()) view_->close();
  opened_ = false;
}

int Process::next() {
  if (!opened_) {
    int level = open();
    if (level != data::level::Benign) return level;
  }
  int level = view_->next();
  if (level == data::level::Benign) ++records_;
  return level;
}

}  // namespace dara::classes
