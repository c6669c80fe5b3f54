// The warehouse listing sent by e-mail: to an SMTP server on loopback started here, to the outbox
// when no server is set, and never showing the server's password.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "listings/output_test_support.h"

namespace dara::listings {
namespace {

using testing::every_warehouse;
using testing::ScopedEnv;

// An SMTP server for one connection: it answers EHLO, MAIL, RCPT, DATA and QUIT, keeps what the
// client said and the messages it delivered, and offers no TLS and no login.
class SmtpServer {
 public:
  // `rcpt_reply` is the answer to RCPT, for a server that refuses the recipient.
  explicit SmtpServer(std::string rcpt_reply = "250 OK") : rcpt_reply_(std::move(rcpt_reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("the test's SMTP server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SmtpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::string conversation() {
    std::lock_guard lock(mutex_);
    return conversation_;
  }
  bool connected() const { return connected_; }

 private:
  // One line from the client, CR LF removed; false when the client is gone.
  bool read_line(int client, std::string& buffer, std::string& line) {
    while (true) {
      auto end = buffer.find("\r\n");
      if (end != std::string::npos) {
        line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        std::lock_guard lock(mutex_);
        conversation_ += line + "\n";
        return true;
      }
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return false;
      char chunk[4096];
      ssize_t n = recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
    }
  }
  static void say(int client, const std::string& text) { send(client, text.data(), text.size(), MSG_NOSIGNAL); }

  void serve() {
    int client = -1;
    while (!stop_ && client < 0) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) client = accept(listener_, nullptr, nullptr);
    }
    if (client < 0) return;
    connected_ = true;
    say(client, "220 127.0.0.1 ESMTP test\r\n");
    std::string buffer, line;
    while (read_line(client, buffer, line)) {
      std::string verb = line.substr(0, 4);
      for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (verb == "EHLO") {
        say(client, "250-127.0.0.1\r\n250 8BITMIME\r\n");
      } else if (verb == "MAIL") {
        say(client, "250 OK\r\n");
      } else if (verb == "RCPT") {
        say(client, rcpt_reply_ + "\r\n");
      } else if (verb == "DATA") {
        say(client, "354 go on\r\n");
        std::string message;
        while (read_line(client, buffer, line) && line != ".")
          message += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
        {
          std::lock_guard lock(mutex_);
          messages_.push_back(message);
        }
        say(client, "250 delivered\r\n");
      } else if (verb == "QUIT") {
        say(client, "221 bye\r\n");
        break;
      } else {
        say(client, "502 not here\r\n");
      }
    }
    close(client);
  }

  std::string rcpt_reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::string conversation_;
};

std::string decode_base64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    bits = bits << 6 | static_cast<uint32_t>(v);
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>(bits >> count & 0xFF);
    }
  }
  return out;
}

// The attachments of a MIME message: file name and decoded bytes, in order.
std::vector<std::pair<std::string, std::string>> attachments(const std::string& message) {
  std::vector<std::pair<std::string, std::string>> found;
  const std::string key = "boundary=\"";
  auto at = message.find(key);
  if (at == std::string::npos) return found;
  const std::string boundary = "--" + message.substr(at + key.size(), message.find('"', at + key.size()) - at - key.size());
  for (size_t part = message.find(boundary); part != std::string::npos;) {
    size_t next = message.find(boundary, part + boundary.size());
    std::string text = message.substr(part, next == std::string::npos ? std::string::npos : next - part);
    auto name = text.find("filename=\"");
    auto body = text.find("\r\n\r\n");
    if (name != std::string::npos && body != std::string::npos) {
      name += 10;
      found.emplace_back(text.substr(name, text.find('"', name) - name), decode_base64(text.substr(body + 4)));
    }
    part = next;
  }
  return found;
}

class MailedListing : public testing::OutputTest {
 protected:
  // The message's images are the page images the run left, stamped.
  void expect_the_page_images(const std::string& message) {
    auto files = attachments(message);
    ASSERT_EQ(files.size(), 2u) << message.substr(0, 2000);
    EXPECT_EQ(files[0].first, "bdg001.wmf");
    EXPECT_EQ(files[1].first, "bdg002.wmf");
    EXPECT_EQ(files[0].second, read("OUT/bdg001.wmf"));
    EXPECT_EQ(files[1].second, read("OUT/bdg002.wmf"));
    EXPECT_NE(files[1].second.find("Pagina 2 de 2"), std::string::npos);
  }
};

TEST_P(MailedListing, EmailDeliversOneMessageWithTheStampedPageImages) {
  SmtpServer server;
  ScopedEnv url("DARA4_SMTP_URL", server.url());
  ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
  auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = server.messages();
  ASSERT_EQ(messages.size(), 1u) << server.conversation();
  EXPECT_NE(server.conversation().find("RCPT TO:<bodega@licores.example>"), std::string::npos);
  EXPECT_NE(messages[0].find("Subject: Dara4:RptBDG - bdg\r\n"), std::string::npos);
  expect_the_page_images(messages[0]);
  auto calls = run.events("call");
  auto mail = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.value("name", "") == "O_ENVIARMAIL"; });
  ASSERT_NE(mail, calls.end());
  EXPECT_EQ((*mail)["args"], nlohmann::json::parse(R"([0, "01", "", "", "", "OUT/bdg.wsy", "Dara4:RptBDG", 1, ""])"));
  EXPECT_EQ(mail->value("sent", false), true);
}

TEST_P(MailedListing, WithoutAServerLowerCaseEmailLandsInTheOutbox) {
  ScopedEnv outbox("DARA4_OUTBOX", (folder() / "outbox").string());
  auto run = this->run("WinRptBDG", every_warehouse("email OUT/bdg"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("OUT/bdg.wsy").substr(read("OUT/bdg.wsy").find("\r\n") + 2), "OUT/bdg001.wmf\r\nOUT/bdg002.wmf\r\n");
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(folder() / "outbox")) mails.push_back(entry.path());
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].extension(), ".eml");
  expect_the_page_images(read("outbox/" + mails[0].filename().string()));
}

// Page images that could not be written are not sent: the run fails and the server hears nothing.
TEST_P(MailedListing, NoMailAfterAnOutputError) {
  SmtpServer server;
  ScopedEnv url("DARA4_SMTP_URL", server.url());
  ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
  std::ofstream(folder() / "blocked") << "a file where the folder should be";
  auto run = this->run("WinRptBDG", every_warehouse("Email blocked/bdg"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("Dara4:RptBDG: no se pudo"), std::string::npos) << run.error;
  EXPECT_TRUE(server.messages().empty());
  EXPECT_EQ(server.conversation(), "") << "no connection at all";
  for (const auto& call : run.events("call")) EXPECT_NE(call.value("name", ""), "O_ENVIARMAIL");
}

// A login goes over TLS only; this server offers none, so nothing is sent, the run fails, and the
// password shows nowhere: not in the trace, the message, or what the server heard.
TEST_P(MailedListing, LoginWithoutTlsFailsAndThePasswordNeverShows) {
  const std::string password = "Cl4ve-Secreta-77";
  for (bool in_url : {false, true}) {
    SCOPED_TRACE(in_url ? "password in the URL" : "password in the environment");
    SmtpServer server;
    std::string url = server.url();
    if (in_url) url.insert(std::string("smtp://").size(), "almacen:" + password + "@");
    ScopedEnv smtp_url("DARA4_SMTP_URL", url);
    ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
    std::optional<ScopedEnv> user, secret;
    if (!in_url) {
      user.emplace("DARA4_SMTP_USER", "almacen");
      secret.emplace("DARA4_SMTP_PASSWORD", password);
    }
    auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find("no recibió el mensaje"), std::string::npos) << run.error;
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(server.conversation().find("AUTH"), std::string::npos);
    EXPECT_EQ(run.error.find(password), std::string::npos) << run.error;
    for (const auto& event : run.trace) EXPECT_EQ(event.dump().find(password), std::string::npos) << event.dump();
    EXPECT_EQ(server.conversation().find(password), std::string::npos);
  }
}

// The password comes from the environment or a file only its owner can read; the settings file,
// which others may read, is refused.
TEST_P(MailedListing, PasswordComesOnlyFromTheEnvironmentOrAPrivateFile) {
  const std::string password = "Cl4ve-Secreta-77";
  struct Case {
    const char* name;
    const char* ini;         // dara4.ini's [dara4] section
    int file_mode;           // of the password file the setting names; 0: no file
    const char* says;
  } cases[] = {
      {"in dara4.ini", "smtp_password = Cl4ve-Secreta-77\n", 0, "no debe escribirse en dara4.ini"},
      {"file others may read", "", 0644, "lo pueden leer otros"},
      {"private file", "", 0600, "no recibió el mensaje"},  // read, then refused for want of TLS
  };
  const std::filesystem::path secret = folder() / "smtp.secret";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer server;
    ScopedEnv url("DARA4_SMTP_URL", server.url());
    ScopedEnv user("DARA4_SMTP_USER", "almacen");
    ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
    std::optional<ScopedEnv> file;
    if (c.file_mode) {
      std::ofstream(secret, std::ios::trunc) << password << "\n";
      std::filesystem::permissions(secret, static_cast<std::filesystem::perms>(c.file_mode));
      file.emplace("DARA4_SMTP_PASSWORD_FILE", secret.string());
    }
    std::filesystem::create_directories(folder() / "config" / "dara4");
    std::ofstream(folder() / "config" / "dara4" / "dara4.ini", std::ios::trunc) << "[dara4]\n" << c.ini;
    auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find(c.says), std::string::npos) << run.error;
    EXPECT_TRUE(server.messages().empty());
    for (const auto& event : run.trace) EXPECT_EQ(event.dump().find(password), std::string::npos) << event.dump();
    EXPECT_EQ(server.conversation().find(password), std::string::npos);
  }
}

// The envelope's addresses are refused before any connection when they hold control bytes or are
// not one address: a CR LF in the recipient would otherwise give the server commands of its own.
TEST_P(MailedListing, EnvelopeAddressesThatAreNotOneAddressAreRefusedBeforeConnecting) {
  struct Case {
    const char* name;
    const char* variable;
    std::string value;
    const char* says;
  } cases[] = {
      {"CR LF in the recipient", "DARA4_MAIL_TO", "bodega@licores.example>\r\nRCPT TO:<otro@fuera.example",
       "se rechaza el destinatario 'bodega@licores.example>\\x0D\\x0ARCPT TO:<otro@fuera.example'"},
      {"LF in the sender", "DARA4_MAIL_FROM", "dara4@licores.example\nDATA", "se rechaza el remitente 'dara4@licores.example\\x0ADATA'"},
      {"two recipients", "DARA4_MAIL_TO", "a@licores.example,b@licores.example", "it is not one address"},
      {"no domain", "DARA4_MAIL_TO", "bodega@", "it is not one address"},
      {"a tab", "DARA4_MAIL_TO", "bodega\t@licores.example", "it holds a control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer server;
    ScopedEnv url("DARA4_SMTP_URL", server.url());
    ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
    ScopedEnv bad(c.variable, c.value);
    auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find(c.says), std::string::npos) << run.error;
    EXPECT_EQ(run.error.find('\r'), std::string::npos);
    EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line";
    EXPECT_FALSE(server.connected());
    EXPECT_TRUE(server.messages().empty());
  }
}

// Only an SMTP server takes the mail: another scheme is refused and nothing is written there.
TEST_P(MailedListing, AServerUrlThatIsNotSmtpIsRefused) {
  const auto target = folder() / "not-a-server.eml";
  for (std::string url : {"file://" + target.string(), std::string("http://127.0.0.1:9/"), std::string("FILE:///tmp/x")}) {
    SCOPED_TRACE(url);
    ScopedEnv smtp("DARA4_SMTP_URL", url);
    ScopedEnv to("DARA4_MAIL_TO", "bodega@licores.example");
    auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find("debe empezar por smtp:// o smtps://"), std::string::npos) << run.error;
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

// A URL the mail library cannot read is named in the one line, without its login.
TEST_P(MailedListing, AnUnreadableServerUrlIsNamedOnce) {
  ScopedEnv url("DARA4_SMTP_URL", "smtp://buzon:secreto@mal nombre:25");
  ScopedEnv to("DARA4_MAIL_TO", "nadie@licores.example");
  auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("el servidor de correo smtp://mal nombre:25 no recibió el mensaje"), std::string::npos)
      << run.error;
  EXPECT_EQ(run.error.find("el servidor de correo el servidor de correo"), std::string::npos) << run.error;
  EXPECT_EQ(run.error.find("secreto"), std::string::npos) << run.error;
}

// A server that refuses the mail is quoted in the message, so the user learns why.
TEST_P(MailedListing, AFailureShowsTheServersOwnReply) {
  SmtpServer server("550 5.1.1 buzon desconocido");
  ScopedEnv url("DARA4_SMTP_URL", server.url());
  ScopedEnv to("DARA4_MAIL_TO", "nadie@licores.example");
  auto run = this->run("WinRptBDG", every_warehouse("Email OUT/bdg"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("no recibió el mensaje"), std::string::npos) << run.error;
  EXPECT_NE(run.error.find("550 5.1.1 buzon desconocido"), std::string::npos) << run.error;
  EXPECT_TRUE(server.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, MailedListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
