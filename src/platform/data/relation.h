#pragma once
// Relation managers: open and close a table together with the tables its declared relations link
// it to (either direction, one step), one manager per table per thread.
#include <string_view>
#include <vector>

#include "platform/data/schema.h"
#include "platform/runtime/level.h"

namespace dara::data {

class RelationManager {
 public:
  explicit RelationManager(const Table& table);

  const Table& table() const { return *table_; }
  const std::vector<const Table*>& related() const { return related_; }

  // Opens (closes) the primary file and every related file; opens are counted.
  Level open();
  Level close();
  int open_count() const { return open_count_; }

 private:
  const Table* table_;
  std::vector<const Table*> related_;
  int open_count_ = 0;
};

// This thread's relation manager of a table (std::out_of_range for an unknown label).
RelationManager& relation(std::string_view label);
// Drops this thread's relation managers (see reset_thread).
void reset_relations();

}  // namespace dara::data
