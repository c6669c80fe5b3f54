#include "classes/process.h"

#include "data/file.h"

namespace dara::classes {

Level Process::open() {
  opened_ = true;
  return view_->open();
}

void Process::close() {
  if (view_ && view_->is_open()) view_->close();
  opened_ = false;
}

Level Process::next() {
  if (!opened_) {
    Level level = open();
    if (level != data::level::Benign) return level;
  }
  Level level = view_->next();
  if (level == data::level::Benign) ++records_;
  return level;
}

}  // namespace dara::classes
