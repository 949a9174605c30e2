#ifndef KESTRUNE_TESTS_SUPPORT_SMTP_LISTENER_H_
#define KESTRUNE_TESTS_SUPPORT_SMTP_LISTENER_H_

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrune {

// A mail server on a free loopback port that keeps what it is sent. It serves one connection at a
// time and offers a plain login but no TLS.
class SmtpListener {
 public:
  struct Message {
    std::string user, password;  // empty without a login
    std::string from;
    std::vector<std::string> recipients;
    std::string headers;        // as sent
    std::string subject, body;  // decoded from Base64, still in the mail's own character set
  };

  SmtpListener();
  ~SmtpListener();

  std::string address() const { return address_; }  // "127.0.0.1:PORT"
  std::vector<Message> messages() const;

  // From now on answers a command ("AUTH", "MAIL", "RCPT" or "DATA") with `reply`.
  void Refuse(const std::string& command, const std::string& reply);

 private:
  void Serve(int connection);

  int socket_;
  std::string address_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> refusals_;
  std::vector<Message> messages_;
  std::thread thread_;
};

}  // namespace kestrune

#endif  // KESTRUNE_TESTS_SUPPORT_SMTP_LISTENER_H_
