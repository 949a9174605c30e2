#ifndef KESTRUNE_PLATFORM_MAILER_H_
#define KESTRUNE_PLATFORM_MAILER_H_

#include <memory>
#include <optional>
#include <string>

namespace kestrune {

struct Mail {
  std::string server = {};  // host[:port]; port 25 by default, 465 means implicit TLS
  std::string user = {};    // the mailer logs in when it is set
  std::string password = {};
  std::string from = {};
  std::string to = {};  // one address
  std::string subject = {};
  std::string html_body = {};
  bool urgent = false;
};

// Hands mail to a server. Send blocks until the server's answer or a time-out and may be called by
// several threads at once.
class Mailer {
 public:
  virtual ~Mailer() = default;

  // The failure's reason (the server's own reply when it refused), or nullopt when the mail was
  // accepted. The reason is printable ASCII.
  virtual std::optional<std::string> Send(const Mail& mail) = 0;
};

// Sends over SMTP, with TLS when the server offers it, as text/html in GB2312. An address that
// could change the envelope or a header is refused before anything is sent.
std::unique_ptr<Mailer> MakeSmtpMailer();

}  // namespace kestrune

#endif  // KESTRUNE_PLATFORM_MAILER_H_
