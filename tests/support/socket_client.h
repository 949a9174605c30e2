#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// A raw TCP connection to a server on loopback, for saying what no proper client would.
class SocketClient {
 public:
  explicit SocketClient(const std::string& address);  // "127.0.0.1:PORT"
  SocketClient(const SocketClient&) = delete;
  ~SocketClient();

  void Send(std::string_view bytes) const;

  // What arrives until `end` has been seen or, without one, until the server hangs up.
  std::string Receive(std::string_view end = "") const;

 private:
  int socket_;
};

}  // namespace kestrune
