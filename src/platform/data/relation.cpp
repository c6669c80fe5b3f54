#include "platform/data/relation.h"

#include <memory>
#include <unordered_map>

#include "platform/data/file.h"

namespace dara::data {

RelationManager::RelationManager(const Table& table) : table_(&table), related_(related_tables(table)) {}

Level RelationManager::open() {
  Level result = file(*table_).open();
  // Opening a file only counts it: the related files open as the primary does.
  for (const Table* t : related_) static_cast<void>(file(*t).open());
  ++open_count_;
  return result;
}

Level RelationManager::close() {
  if (open_count_ == 0) return NivelAviso;
  --open_count_;
  // A related file closed elsewhere already is no failure of this table's close.
  for (const Table* t : related_) static_cast<void>(file(*t).close());
  return file(*table_).close();
}

namespace {
std::unordered_map<const Table*, std::unique_ptr<RelationManager>>& thread_managers() {
  thread_local std::unordered_map<const Table*, std::unique_ptr<RelationManager>> managers;
  return managers;
}
}  // namespace

void reset_relations() { thread_managers().clear(); }

RelationManager& relation(std::string_view label) {
  const Table& t = table(label);
  auto& slot = thread_managers()[&t];
  if (!slot) slot = std::make_unique<RelationManager>(t);
  return *slot;
}

}  // namespace dara::data
