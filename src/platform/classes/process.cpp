/*
 * Opens the view when next() finds it not yet open, counts the rows read and gives an open that
 * fails as a failed read.
 */
#include "platform/classes/process.h"

#include "platform/data/file.h"

namespace dara::classes {

Level Process::open() {
  opened_ = true;
  return view_->open();
}

void Process::close() {
  if (view_ && view_->is_open()) view_->close();
  opened_ = false;
}

data::Read Process::next() {
  if (!opened_ && open() != NivelBenigno) return data::Read::Failed;
  data::Read read = view_->next();
  if (read.row()) ++records_;
  return read;
}

}  // namespace dara::classes
