#pragma once
// The host's settings: dara4.ini in the configuration folder, each entry overridable by an
// environment variable (DARA4_DB, DARA4_SMTP_URL, DARA4_SMTP_USER, DARA4_SMTP_PASSWORD,
// DARA4_MAIL_FROM, DARA4_MAIL_TO, DARA4_OUTBOX, DARA4_PRINTER, DARA4_DOCS, DARA4_OUTPUT,
// DARA4_OUTPUT_BASE, DARA4_DB_TIMEOUT, DARA4_COMMAND_TIMEOUT, DARA4_CAJA, DARA4_TURNO, DARA4_NOMCAJA,
// DARA4_RRU). Entries are read by their environment name without the prefix, in lower case
// ("smtp_url"), from the [dara4] section of the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dara::suite {

// The value of a setting: the environment variable DARA4_<NAME> if set, else the file's entry.
std::optional<std::string> setting(std::string_view name);
std::string setting_or(std::string_view name, std::string_view fallback);

// Seconds another program (the print command, the document opener) may run before it is killed:
// the setting "command_timeout", a whole number above 0, else kDefaultCommandTimeout.
inline constexpr int kDefaultCommandTimeout = 60;
int command_timeout();

// The configuration folder: $XDG_CONFIG_HOME/dara4, else ~/.config/dara4.
std::filesystem::path config_folder();
// Where the embedded default database lives: $XDG_DATA_HOME/dara4, else ~/.local/share/dara4.
std::filesystem::path data_folder();

// Tests and the host may point the settings at another file.
void set_settings_file(const std::filesystem::path& file);

}  // namespace dara::suite
