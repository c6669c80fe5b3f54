/*
 * Keeps settings in an INI file that is read afresh for every fetch and rewritten whole for every
 * update. Nothing is cached between calls, so the file itself is the only state besides its path,
 * and init must set that path first.
 */
#include "platform/classes/ini_manager.h"

#include <cstdlib>
#include <fstream>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"

namespace dara::classes {

namespace fs = std::filesystem;

fs::path IniManager::default_folder() {
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "dara4";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "dara4";
  return fs::current_path();
}

void IniManager::init(std::string_view file_name, int, int) {
  fs::path p(file_name);
  path_ = p.has_parent_path() ? p : default_folder() / p;
}

void IniManager::kill() {}

// A file that cannot be opened gives an empty map, so a first run needs no special case.
IniManager::Sections IniManager::load() const {
  Sections s;
  std::ifstream in(path_);
  std::string line, section;
  while (std::getline(in, line)) {
    // save ends lines with CR LF and getline strips only the LF; without this, the CR would hide
    // the closing ']' and stick to values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Split at the first '=', so "a=b=c" gives entry "a" the value "b=c". A repeated entry keeps
    // its last value.
    s[section][line.substr(0, eq)] = line.substr(eq + 1);
  }
  return s;
}

// The file is rebuilt from the map alone, so sections and entries come out in sorted order.
void IniManager::save(const Sections& s) const {
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  // Write beside and rename, so a crash never leaves half a file.
  fs::path tmp = path_;
  tmp += ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename puts the file in
    // place.
    std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
    for (const auto& [section, entries] : s) {
      out << '[' << section << "]\r\n";
      for (const auto& [k, v] : entries) out << k << '=' << v << "\r\n";
    }
  }
  fs::rename(tmp, path_, ec);
}

std::optional<std::string> IniManager::fetch(std::string_view section, std::string_view entry) const {
  Sections s = load();
  auto it = s.find(std::string(section));
  if (it == s.end()) return std::nullopt;
  auto e = it->second.find(std::string(entry));
  if (e == it->second.end()) return std::nullopt;
  return e->second;
}

void IniManager::update(std::string_view section, std::string_view entry, std::string_view value) {
  Sections s = load();
  s[std::string(section)][std::string(entry)] = std::string(value);
  save(s);
}

std::optional<WindowPosition> IniManager::fetch_position(std::string_view key) const {
  Sections s = load();
  auto it = s.find(std::string(key));
  if (it == s.end()) return std::nullopt;
  // A missing or non-numeric entry reads as 0; only a missing section makes the whole position
  // absent.
  auto num = [&](const char* k) { auto e = it->second.find(k); return e == it->second.end() ? 0 : std::atoi(e->second.c_str()); };
  WindowPosition p{num("XPos"), num("YPos"), num("Width"), num("Height")};
  trace::emit("ini.fetch", {{"key", trace::text(key)}, {"file", path_.string()}});
  return p;
}

void IniManager::update_position(std::string_view key, const WindowPosition& p) {
  Sections s = load();
  // Creates the section if needed and keeps its other entries, as only these four are overwritten.
  auto& e = s[std::string(key)];
  e["XPos"] = std::to_string(p.x);
  e["YPos"] = std::to_string(p.y);
  e["Width"] = std::to_string(p.width);
  e["Height"] = std::to_string(p.height);
  save(s);
  trace::emit("ini.update", {{"key", trace::text(key)}, {"file", path_.string()}});
}

}  // namespace dara::classes
