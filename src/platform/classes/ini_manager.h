#pragma once
// The INI manager: window positions (and other settings) kept in an INI file under a section per
// key, for example the procedure's full name "Dara4:WinRptBDG".
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dara::classes {

struct WindowPosition {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPosition&) const = default;
};

class IniManager {
 public:
  virtual ~IniManager() = default;
  // A file name without a folder lives in the default folder of INI files (see default_folder()).
  void init(std::string_view file_name, int a = 0, int b = 0);
  void kill();
  const std::filesystem::path& path() const { return path_; }

  std::optional<std::string> fetch(std::string_view section, std::string_view entry) const;
  void update(std::string_view section, std::string_view entry, std::string_view value);

  std::optional<WindowPosition> fetch_position(std::string_view key) const;
  void update_position(std::string_view key, const WindowPosition& pos);

  // The configuration folder of the system: $XDG_CONFIG_HOME/dara4, else ~/.config/dara4.
  static std::filesystem::path default_folder();

 private:
  using Sections = std::map<std::string, std::map<std::string, std::string>>;
  Sections load() const;
  void save(const Sections& s) const;
  std::filesystem::path path_;
};

}  // namespace dara::classes
