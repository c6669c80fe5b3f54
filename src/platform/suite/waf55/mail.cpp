// E-mail of page images: a MIME message with the images attached, over SMTP with libcurl, or
// written to the outbox folder when no server is set. The password never reaches the trace.
#include <curl/curl.h>
#include <fmt/format.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::waf55 {

namespace fs = std::filesystem;

namespace {

std::string base64(const std::string& data) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0, line = 0;
  auto put = [&](char c) {
    out += c;
    if (++line == 76) {
      out += "\r\n";
      line = 0;
    }
  };
  for (; i + 2 < data.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8 | uint8_t(data[i + 2]);
    put(kAlphabet[v >> 18 & 63]), put(kAlphabet[v >> 12 & 63]), put(kAlphabet[v >> 6 & 63]), put(kAlphabet[v & 63]);
  }
  if (i < data.size()) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16 | (i + 1 < data.size() ? uint32_t(uint8_t(data[i + 1])) << 8 : 0);
    put(kAlphabet[v >> 18 & 63]), put(kAlphabet[v >> 12 & 63]);
    put(i + 1 < data.size() ? kAlphabet[v >> 6 & 63] : '=');
    put('=');
  }
  if (line) out += "\r\n";
  return out;
}

std::string read_file(const fs::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The images the index lists, after its geometry line.
std::vector<fs::path> images_of(const fs::path& index, std::string& error) {
  std::vector<fs::path> images;
  std::ifstream in(index, std::ios::binary);
  if (!in) {
    error = "no se pudo leer el índice de páginas " + index.string();
    return images;
  }
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      continue;
    }
    if (!line.empty()) images.emplace_back(rt::cp1252_to_utf8(line));
  }
  return images;
}

// A header's text: as it is when plain ASCII, else as an encoded word in UTF-8.
std::string header_text(const std::string& utf8) {
  bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c <= '~'; });
  if (plain) return utf8;
  std::string encoded = base64(utf8);
  encoded.erase(std::remove_if(encoded.begin(), encoded.end(), [](char c) { return c == '\r' || c == '\n'; }),
                encoded.end());
  return "=?UTF-8?B?" + encoded + "?=";
}

// A header's value never runs onto a line of its own.
std::string one_line(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

// name="file" for a plain name, else the name percent-encoded in UTF-8 (name*=UTF-8''...).
std::string name_parameter(const std::string& parameter, const std::string& utf8) {
  bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
  if (plain) return parameter + "=\"" + utf8 + "\"";
  std::string encoded;
  for (unsigned char c : utf8) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') encoded += static_cast<char>(c);
    else encoded += fmt::format("%{:02X}", c);
  }
  return parameter + "*=UTF-8''" + encoded;
}

std::string mail_date() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return text;
}

std::string message_text(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body, const std::vector<fs::path>& images, std::string& error) {
  std::string boundary = "=_dara4_" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  std::string m;
  m += "Date: " + mail_date() + "\r\n";
  m += "From: " + one_line(from) + "\r\n";
  m += "To: " + one_line(to) + "\r\n";
  m += "Subject: " + header_text(subject) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  m += body + "\r\n";
  for (const auto& image : images) {
    bool ok = false;
    std::string data = read_file(image, ok);
    if (!ok) {
      error = "no se pudo leer la imagen de página " + image.string();
      return {};
    }
    std::string name = image.filename().string();
    m += "--" + boundary + "\r\n";
    m += "Content-Type: image/wmf; " + name_parameter("name", name) + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + name_parameter("filename", name) + "\r\n\r\n";
    m += base64(data);
  }
  m += "--" + boundary + "--\r\n";
  return m;
}

// Why `address` cannot stand as one envelope address, or empty when it can: a local part, "@" and
// a domain, in printable ASCII without blanks, angle brackets, commas, semicolons or quotes. A
// control byte in an address would end the SMTP command it is sent in and start another.
std::string address_fault(std::string_view address) {
  if (address.empty()) return "it is empty";
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7f) return "it holds a control character";
    if (c == ' ') return "it holds a blank";
    if (c > 0x7e) return "it holds a character outside ASCII";
    if (std::strchr("<>,;\"()[]\\", c)) return "it is not one address";
  }
  size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos)
    return "it is not one address";
  std::string_view domain = address.substr(at + 1);
  if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos)
    return "it is not one address";
  return {};
}

// A shown form of a text that may hold control bytes: each one as \xNN.
std::string escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02X}", c);
    else out += static_cast<char>(c);
  }
  return out;
}

// The mail server's URL must be SMTP: libcurl would as well "send" to file:// or http://.
bool smtp_scheme(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("smtp://") || starts("smtps://");
}

struct Upload {
  const std::string* text;
  size_t at = 0;
};

size_t read_upload(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  size_t n = std::min(size * count, u->text->size() - u->at);
  std::memcpy(buffer, u->text->data() + u->at, n);
  u->at += n;
  return n;
}

// Keeps the server's first refusal (a reply of class 4 or 5), else its last reply line: libcurl
// hands the replies over as incoming headers.
int keep_server_reply(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* kept = static_cast<std::string*>(user);
  auto refusal = [](const std::string& line) { return !line.empty() && (line[0] == '4' || line[0] == '5'); };
  if (refusal(*kept)) return 0;
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.size() > 200) line.resize(200);
  if (!line.empty()) *kept = escaped(line);
  return 0;
}

// The server's URL without a login written into it, for the trace and for messages; one that
// does not parse loses whatever stands before its last "@".
std::string without_login(const std::string& url) {
  CURLU* u = curl_url();
  std::string shown = url;
  if (size_t scheme = url.find("://"), at = url.rfind('@'); at != std::string::npos)
    shown = (scheme != std::string::npos && scheme < at ? url.substr(0, scheme + 3) : std::string()) + url.substr(at + 1);
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    curl_url_set(u, CURLUPART_USER, nullptr, 0);
    curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(u, CURLUPART_OPTIONS, nullptr, 0);
    char* text = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK && text) shown = text;
    curl_free(text);
  }
  curl_url_cleanup(u);
  return shown;
}

// Whether a login is written into the URL itself ("smtp://user:password@host").
bool url_has_login(const std::string& url) {
  CURLU* u = curl_url();
  bool login = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* user = nullptr;
    login = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK && user && *user;
    curl_free(user);
  }
  curl_url_cleanup(u);
  return login;
}

// The SMTP password: from the environment, or from a file only its owner may read. One written
// into dara4.ini, which others may read, is refused rather than used.
bool smtp_password(std::string& password, std::string& error) {
  if (const char* env = std::getenv("DARA4_SMTP_PASSWORD")) {
    password = env;
    return true;
  }
  if (auto file = suite::setting("smtp_password_file"); file && !file->empty()) {
    struct stat st {};
    if (stat(file->c_str(), &st) != 0) {
      error = "no se pudo leer el archivo de la clave SMTP " + *file;
      return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
      error = "el archivo de la clave SMTP " + *file + " lo pueden leer otros: déjelo legible solo por su dueño (chmod 600)";
      return false;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in || !std::getline(in, password)) {
      error = "no se pudo leer el archivo de la clave SMTP " + *file;
      return false;
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return true;
  }
  if (suite::setting("smtp_password")) {
    error = "la clave SMTP no debe escribirse en dara4.ini: use DARA4_SMTP_PASSWORD o nombre en smtp_password_file un archivo que solo usted pueda leer";
    return false;
  }
  password.clear();
  return true;
}

bool send_smtp(const std::string& url, const std::string& from, const std::string& to, const std::string& text,
               std::string& error) {
  std::string user = suite::setting_or("smtp_user", "");
  std::string password;
  if (!user.empty() && !smtp_password(password, error)) return false;
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "no se pudo iniciar el cliente de correo";
    return false;
  }
  Upload upload{&text};
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  }
  // A login goes over TLS only: STARTTLS on smtp://, TLS from the start on smtps://.
  if (!user.empty() || url_has_login(url)) curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  // What the server said last, for a message when it refuses something.
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, keep_server_reply);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) {
    error = "el servidor de correo " + without_login(url) + " no recibió el mensaje: " + curl_easy_strerror(rc);
    if (!reply.empty()) error += " (el servidor respondió: " + reply + ")";
  }
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  std::fill(password.begin(), password.end(), '\0');
  return rc == CURLE_OK;
}

}  // namespace

bool O_ENVIARMAIL(uint8_t flag, std::string_view company, std::string_view to, std::string_view cc,
                  std::string_view subject, std::string_view index_file, std::string_view procedure,
                  uint8_t attach, std::string_view body, std::string* error_out) {
  std::string error;
  fs::path index = rt::cp1252_to_utf8(rt::clip(index_file));
  std::vector<fs::path> images = images_of(index, error);
  std::string from = suite::setting_or("mail_from", "dara4@localhost");
  std::string recipient = rt::clip(to).empty() ? suite::setting_or("mail_to", "") : rt::cp1252_to_utf8(rt::clip(to));
  std::string title = rt::clip(subject).empty()
                          ? fmt::format("{} - {}", rt::cp1252_to_utf8(rt::clip(procedure)), index.stem().string())
                          : rt::cp1252_to_utf8(rt::clip(subject));
  std::string text;
  if (error.empty()) text = message_text(from, recipient, title, rt::cp1252_to_utf8(body), images, error);
  std::string where;
  // The envelope is checked before anything is written or any connection made.
  if (error.empty()) {
    if (std::string fault = address_fault(from); !fault.empty())
      error = "se rechaza el remitente '" + escaped(from) + "': " + fault;
    else if (std::string bad = recipient.empty() ? std::string() : address_fault(recipient); !bad.empty())
      error = "se rechaza el destinatario '" + escaped(recipient) + "': " + bad;
  }
  auto url = suite::setting("smtp_url");
  if (error.empty() && url && !url->empty() && !smtp_scheme(*url))
    error = "la URL del servidor de correo debe empezar por smtp:// o smtps://, no '" + escaped(without_login(*url)) + "'";
  bool ok = error.empty();
  if (ok) {
    if (url && !url->empty()) {
      if (recipient.empty()) {
        error = "no hay destinatario: indique mail_to";
        ok = false;
      } else {
        ok = send_smtp(*url, from, recipient, text, error);
        where = without_login(*url);
      }
    } else {
      fs::path outbox = suite::setting_or("outbox", (suite::data_folder() / "outbox").string());
      std::error_code ec;
      fs::create_directories(outbox, ec);
      fs::path file = outbox / fmt::format("{}-{}.eml", index.stem().string(),
                                           std::chrono::system_clock::now().time_since_epoch().count());
      std::ofstream out(file, std::ios::binary);
      out << text;
      out.close();
      ok = static_cast<bool>(out);
      if (!ok) error = "no se pudo escribir el mensaje en " + file.string();
      where = file.string();
    }
  }
  trace::emit("call", {{"name", "O_ENVIARMAIL"},
                       {"args", {flag, trace::text(rt::clip(company)), trace::text(to), trace::text(cc),
                                 trace::text(subject), trace::text(rt::clip(index_file)),
                                 trace::text(rt::clip(procedure)), attach, trace::text(body)}},
                       {"attachments", static_cast<int>(images.size())},
                       {"sent", ok},
                       {"to", where},
                       {"error", error}});
  if (error_out) *error_out = error;
  return ok;
}

}  // namespace dara::waf55
