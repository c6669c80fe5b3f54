/*
 * Builds an event from a kind and its fields and hands it on in a fixed order: open file,
 * in-memory list, observer. One mutex guards the shared state. A separate atomic flag, recomputed
 * when the memory switch or the file changes, lets emit() return without locking while recording
 * is off; an observer alone does not turn it on.
 */
#include "platform/runtime/trace.h"

#include <atomic>
#include <fstream>
#include <memory>

#include "platform/runtime/text.h"

namespace dara::trace {
namespace {

struct State {
  std::mutex mutex;
  bool memory = false;
  std::vector<Event> kept;
  std::ofstream file;
  std::shared_ptr<const std::function<void(const Event&)>> observer;
};

State& state() {
  static State s;
  return s;
}

std::atomic<bool> g_enabled{false};

void refresh_enabled(State& s) { g_enabled = s.memory || s.file.is_open(); }

}  // namespace

bool enabled() { return g_enabled.load(std::memory_order_relaxed); }

void emit(std::string_view kind, Event fields) {
  if (!enabled()) return;
  Event e = Event::object();
  e["kind"] = std::string(kind);
  // A field itself named "kind" replaces the argument; fields that are not an object are dropped.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) e[k] = std::move(v);
  State& s = state();
  std::shared_ptr<const std::function<void(const Event&)>> observer;
  {
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
      // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw.
      s.file << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      s.file.flush();
    }
    // Copied under the lock but called after its release, so the observer may itself call emit()
    // or set_observer() without deadlock, and the function outlives its replacement during a call.
    observer = s.observer;
    if (!observer) {
      if (s.memory) s.kept.push_back(std::move(e));
      return;
    }
    if (s.memory) s.kept.push_back(e);
  }
  // Per thread: an emit() made inside the observer has been recorded by now and stops here instead
  // of recursing. The guard resets the flag even if the observer throws.
  thread_local bool observing = false;
  if (observing) return;
  struct Observing {
    Observing() { observing = true; }
    ~Observing() { observing = false; }
  } scope;
  (*observer)(e);
}

void set_observer(std::function<void(const Event&)> observer) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.observer = observer ? std::make_shared<const std::function<void(const Event&)>>(std::move(observer)) : nullptr;
}

std::string text(std::string_view cp1252) { return rt::cp1252_to_utf8(cp1252); }

void keep_in_memory(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.memory = on;
  refresh_enabled(s);
}

std::vector<Event> events() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.kept;
}

std::vector<Event> events(std::string_view kind) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<Event> out;
  for (const auto& e : s.kept)
    if (e.value("kind", "") == kind) out.push_back(e);
  return out;
}

void clear() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.kept.clear();
}

void open_file(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Opening a stream that is already open fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::out | std::ios::trunc);
  refresh_enabled(s);
}

bool file_open() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.file.is_open();
}

}  // namespace dara::trace
