#pragma once
// The one trace of a run: everything observable (windows, controls, message boxes, sibling-library
// calls, SQL, files, bands) is an event with a kind and named fields. Tests read the events in
// memory; the host writes them as JSON lines. Recording is off until a sink or the memory log is on.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace dara::trace {

using Event = nlohmann::json;  // {"kind": "...", ...fields}; texts in UTF-8

// Records an event: `fields` is a JSON object; "kind" is added. Texts given in Windows-1252 must be
// converted with text() first.
void emit(std::string_view kind, Event fields = Event::object());
bool enabled();

// A Windows-1252 text made safe for the trace (UTF-8).
std::string text(std::string_view cp1252);

// Keep events in memory (tests); clear() empties them.
void keep_in_memory(bool on);
std::vector<Event> events();
std::vector<Event> events(std::string_view kind);
void clear();

// Write every event as one JSON line to `path` (the host's --trace); empty path closes it.
// file_open() tells whether the file could be opened (errno says why not).
void open_file(const std::string& path);
bool file_open();

// Calls `observer` on the emitting thread with each event once it is recorded (tests that act at
// a point of a run, such as a fault injected at the tenth band); events the observer emits itself
// are recorded but not observed. Recording must be on (memory or file). An empty function removes
// it.
void set_observer(std::function<void(const Event&)> observer);

}  // namespace dara::trace
