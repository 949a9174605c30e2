#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "host/http_message.h"

namespace kestrune {

struct HttpLimits {
  std::size_t header_bytes = 32 << 10;  // beyond it: 431
  std::size_t body_bytes = 32 << 20;    // beyond it: 413
  int idle_seconds = 30;                // to send a head, or the next 16 kB of a body: 408
  std::size_t connections = 1000;       // then the longest waited-for client makes room, or 503
};

// An HTTP/1.1 server with keep-alive. Each connection has a thread of its own that also does the
// work, so nothing is handed over and a request that waits holds up no other.
class HttpServer {
 public:
  // Called from many threads at once.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // Binds "ADDRESS:PORT"; port 0 takes a free one. Throws std::runtime_error when it cannot.
  explicit HttpServer(const std::string& listen);
  ~HttpServer();  // stops

  // "127.0.0.1:8080", with the port really bound.
  std::string address() const;

  // Serves in the background. Call at most once.
  void Start(Handler handler, const HttpLimits& limits = {});

  // Takes no further request and returns when the running ones are answered.
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestrune
