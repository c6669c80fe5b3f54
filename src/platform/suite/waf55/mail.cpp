// E-mail of page images: a MIME message with the images attached, over SMTP with libcurl, or
// written to the outbox folder when no server is set. The password never reaches the trace.
#include <curl/curl.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>

#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/settings.h"
#include "suite/waf55/waf55.h"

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
    error = "cannot read the page index " + index.string();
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

std::string message_text(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body, const std::vector<fs::path>& images, std::string& error) {
  std::string boundary = "=_dara4_" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  std::string m;
  m += "From: " + from + "\r\n";
  m += "To: " + to + "\r\n";
  m += "Subject: " + subject + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  m += body + "\r\n";
  for (const auto& image : images) {
    bool ok = false;
    std::string data = read_file(image, ok);
    if (!ok) {
      error = "cannot read the page image " + image.string();
      return {};
    }
    std::string name = image.filename().string();
    m += "--" + boundary + "\r\n";
    m += "Content-Type: image/wmf; name=\"" + name + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    m += base64(data);
  }
  m += "--" + boundary + "--\r\n";
  return m;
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

bool send_smtp(const std::string& url, const std::string& from, const std::string& to, const std::string& text,
               std::string& error) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "cannot start the mail client";
    return false;
  }
  Upload upload{&text};
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  std::string user = suite::setting_or("smtp_user", "");
  std::string password = suite::setting_or("smtp_password", "");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  if (!user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    // A login goes over TLS only: STARTTLS on smtp://, TLS from the start on smtps://.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  }
  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) error = std::string("the mail server refused the message: ") + curl_easy_strerror(rc);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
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
  bool ok = error.empty();
  if (ok) {
    auto url = suite::setting("smtp_url");
    if (url && !url->empty()) {
      if (recipient.empty()) {
        error = "no recipient: set mail_to";
        ok = false;
      } else {
        ok = send_smtp(*url, from, recipient, text, error);
        where = *url;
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
      if (!ok) error = "cannot write the message to " + file.string();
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
