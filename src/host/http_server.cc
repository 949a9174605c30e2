#include "host/http_server.h"

#include <fmt/core.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using boost::system::error_code;
using std::chrono::steady_clock;
using Parser = http::request_parser<http::string_body>;

constexpr std::size_t kReadSize = 16 << 10;

// A flag that poll() can wait for.
class StopSignal {
 public:
  ~StopSignal() { close(descriptor_); }
  void Raise() {
    raised_ = true;
    eventfd_write(descriptor_, 1);
  }
  bool raised() const { return raised_; }
  int descriptor() const { return descriptor_; }

 private:
  const int descriptor_ = eventfd(0, EFD_CLOEXEC);
  std::atomic<bool> raised_ = false;
};

// Whether the socket became ready before the deadline and before either interruption did.
bool Await(int socket, short event, steady_clock::time_point deadline, int interruption = -1,
           int other_interruption = -1) {
  pollfd watched[] = {
      {socket, event, 0}, {interruption, POLLIN, 0}, {other_interruption, POLLIN, 0}};
  int ready = 0;
  do {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return false;
    ready = poll(watched, 3, static_cast<int>(left.count()));
  } while (ready < 0 && errno == EINTR);
  return watched[0].revents != 0;
}

// A connection's wait for its client, shown to the accepting thread. At the connection limit the
// connection that has waited longest, for its client's next request or for it to take its answer,
// is let go, so that clients which trickle, idle or never read cannot keep a newcomer out. One
// whose request is being worked on is never let go.
class ClientWait {
 public:
  // By the connection, as it starts to wait for its client, and once the client has done its part.
  // False when it was let go meanwhile: it then serves no further request.
  void Begin() {
    const std::lock_guard lock(mutex_);
    since_ = steady_clock::now();
  }
  bool End() {
    const std::lock_guard lock(mutex_);
    since_.reset();
    return !let_go_.raised();
  }

  // By the accepting thread.
  std::optional<steady_clock::time_point> since() const {
    const std::lock_guard lock(mutex_);
    return let_go_.raised() ? std::nullopt : since_;
  }
  void LetGo() {
    const std::lock_guard lock(mutex_);
    if (since_) let_go_.Raise();
  }

  bool waiting() const {
    const std::lock_guard lock(mutex_);
    return since_.has_value();
  }
  bool let_go() const { return let_go_.raised(); }
  int descriptor() const { return let_go_.descriptor(); }

 private:
  mutable std::mutex mutex_;
  std::optional<steady_clock::time_point> since_;
  StopSignal let_go_;
};

std::string FormatHead(const HttpResponse& response, bool keep_alive) {
  const auto reason = http::obsolete_reason(static_cast<http::status>(response.status));
  std::string head = fmt::format("HTTP/1.1 {} {}\r\nConnection: {}\r\n", response.status,
                                 std::string_view(reason.data(), reason.size()),
                                 keep_alive ? "keep-alive" : "close");
  if (response.status != 304) head += fmt::format("Content-Length: {}\r\n", response.body.size());
  for (const auto& [name, value] : response.headers) {
    head.append(name).append(": ").append(value).append("\r\n");
  }
  return head + "\r\n";
}

class Connection {
 public:
  Connection(tcp::socket socket, const HttpLimits& limits, const StopSignal& stop,
             ClientWait* wait = nullptr)
      : socket_(std::move(socket)), limits_(limits), stop_(stop), wait_(wait) {
    error_code ignored;
    socket_.non_blocking(true, ignored);
    socket_.set_option(tcp::no_delay(true), ignored);
    remote_address_ = socket_.remote_endpoint(ignored).address().to_string();
    local_address_ = socket_.local_endpoint(ignored).address().to_string();
  }

  void Serve(const HttpServer::Handler& handler) {
    for (bool keep_alive = true; keep_alive;) {
      Parser parser;
      if (!Read(parser)) return;
      keep_alive = parser.keep_alive();
      const HttpRequest request = Convert(parser.release());
      const HttpResponse response = handler(request);
      keep_alive = keep_alive && !stop_.raised();
      const std::string_view body = response.body;
      if (!Send(FormatHead(response, keep_alive), request.method == "HEAD" ? "" : body)) return;
    }
  }

  // Answers with a failure, then takes what the client still sends for up to `linger`: closing on
  // unread data resets the connection, and the client might never see the answer.
  void Reject(int status, std::chrono::milliseconds linger = std::chrono::seconds(2)) {
    const HttpResponse page = ErrorPage(status);
    Send(FormatHead(page, false), page.body);
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    const auto deadline = steady_clock::now() + linger;
    while (Receive(deadline, stop_.descriptor())) input_.clear();
  }

 private:
  steady_clock::time_point NextDeadline() const {
    return steady_clock::now() + std::chrono::seconds(limits_.idle_seconds);
  }

  // Reads one whole request. On false the client has had whatever answer was due.
  bool Read(Parser& parser) {
    parser.header_limit(static_cast<std::uint32_t>(limits_.header_bytes));
    parser.body_limit(limits_.body_bytes);
    auto deadline = NextDeadline();
    std::size_t progress = 0;
    bool invited = false;
    if (wait_) wait_->Begin();
    while (true) {
      // Let go for a newcomer: a client that has begun a request is told to come back.
      if (wait_ && wait_->let_go()) {
        if (parser.got_some()) Reject(503, std::chrono::milliseconds(100));
        return false;
      }
      if (const int status = Parse(parser, progress); status != 0) {
        Reject(status);
        return false;
      }
      if (parser.is_done() && (!wait_ || wait_->End())) return true;
      if (parser.is_done()) continue;
      if (parser.is_header_done() && !std::exchange(invited, true) &&
          boost::beast::iequals(parser.get()[http::field::expect], "100-continue")) {
        Send("HTTP/1.1 100 Continue\r\n\r\n", "");
      }
      // Only real progress earns more time, so a trickle cannot hold the connection.
      if (progress >= kReadSize) {
        progress = 0;
        deadline = NextDeadline();
      }
      const bool begun = parser.got_some();
      if (!Receive(deadline, begun ? -1 : stop_.descriptor(), wait_ ? wait_->descriptor() : -1)) {
        if (wait_ && wait_->let_go()) continue;
        if (begun && steady_clock::now() >= deadline) Reject(408);
        return false;
      }
    }
  }

  // Feeds the input to the parser. Returns the status that refuses the request, or 0.
  int Parse(Parser& parser, std::size_t& progress) {
    while (!input_.empty() && !parser.is_done()) {
      error_code error;
      const std::size_t used = parser.put(asio::buffer(input_), error);
      input_.erase(0, used);
      progress += used;
      if (error == http::error::need_more) return input_.size() > limits_.header_bytes ? 431 : 0;
      if (error == http::error::header_limit) return 431;
      if (error) return error == http::error::body_limit ? 413 : 400;
    }
    return 0;
  }

  // False when nothing arrived in time, or an interruption came first: then the caller looks why.
  bool Receive(steady_clock::time_point deadline, int interruption, int other_interruption = -1) {
    if (!Await(socket_.native_handle(), POLLIN, deadline, interruption, other_interruption)) {
      return false;
    }
    char bytes[kReadSize];
    error_code error;
    input_.append(bytes, socket_.read_some(asio::buffer(bytes), error));
    return !error || error == asio::error::would_block;
  }

  bool Send(std::string_view head, std::string_view body) {
    while (!head.empty() || !body.empty()) {
      error_code error;
      const std::size_t sent =
          socket_.write_some(std::array{asio::buffer(head), asio::buffer(body)}, error);
      if (error && (error != asio::error::would_block || !AwaitReader())) return false;
      const std::size_t of_head = std::min(sent, head.size());
      head.remove_prefix(of_head);
      body.remove_prefix(sent - of_head);
    }
    return true;
  }

  // Whether the client took more of its answer in time. One that takes none is waited for, as one
  // that sends no request is, and may be let go for a newcomer.
  bool AwaitReader() {
    const bool counted = wait_ && !wait_->waiting();  // else a read waits already, as for a 100
    if (counted) wait_->Begin();
    const bool ready =
        Await(socket_.native_handle(), POLLOUT, NextDeadline(), wait_ ? wait_->descriptor() : -1);
    if (counted) wait_->End();
    return ready && !(wait_ && wait_->let_go());
  }

  HttpRequest Convert(Parser::value_type message) const {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) request.headers.Add(field.name_string(), field.value());
    request.body = std::move(message.body());
    request.remote_address = remote_address_;
    request.local_address = local_address_;
    return request;
  }

  tcp::socket socket_;
  const HttpLimits& limits_;
  const StopSignal& stop_;
  ClientWait* const wait_;
  std::string remote_address_;
  std::string local_address_;
  std::string input_;
};

tcp::endpoint ParseEndpoint(const std::string& listen) {
  const std::size_t colon = listen.rfind(':');
  error_code error;
  const auto address =
      asio::ip::make_address(RemoveCharacters(listen.substr(0, colon), "[]"), error);
  const std::int64_t port = ParseInteger(listen.substr(colon + 1)).value_or(-1);
  if (error || port < 0 || port > 65535) {
    throw std::runtime_error("cannot listen on " + listen + ": expected ADDRESS:PORT");
  }
  return {address, static_cast<std::uint16_t>(port)};
}

}  // namespace

class HttpServer::Impl {
 public:
  explicit Impl(const std::string& listen) {
    try {
      acceptor_ = tcp::acceptor(context_, ParseEndpoint(listen));
      acceptor_.non_blocking(true);
    } catch (const boost::system::system_error& error) {
      throw std::runtime_error("cannot listen on " + listen + ": " + error.code().message());
    }
    const tcp::endpoint bound = acceptor_.local_endpoint();
    const std::string host = bound.address().to_string();
    address_ =
        fmt::format("{}:{}", bound.address().is_v6() ? "[" + host + "]" : host, bound.port());
  }

  const std::string& address() const { return address_; }

  void Start(Handler handler, const HttpLimits& limits) {
    handler_ = std::move(handler);
    limits_ = limits;
    accepting_ = std::jthread([this] { AcceptUntilStopped(); });
  }

  void Stop() {
    stop_.Raise();
    if (accepting_.joinable()) accepting_.join();
    error_code ignored;
    acceptor_.close(ignored);
    workers_.clear();
  }

 private:
  struct Worker {
    std::atomic<bool> finished = false;
    ClientWait wait;
    std::jthread thread;
  };

  void AcceptUntilStopped() {
    while (!stop_.raised()) {
      const bool waiting = Await(acceptor_.native_handle(), POLLIN,
                                 steady_clock::now() + std::chrono::seconds(1), stop_.descriptor());
      workers_.remove_if([](const Worker& worker) { return worker.finished.load(); });
      if (!waiting) continue;
      error_code error;
      tcp::socket socket = acceptor_.accept(error);
      if (error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // out of descriptors, mostly
      } else if (!HasRoom()) {
        Connection(std::move(socket), limits_, stop_).Reject(503, std::chrono::milliseconds(1));
      } else {
        StartWorker(std::move(socket));
      }
    }
  }

  // Whether a new connection may be served, once the longest waiting one was let go if need be.
  bool HasRoom() {
    Worker* longest = nullptr;
    std::optional<steady_clock::time_point> longest_since;
    std::size_t held = 0;
    for (Worker& worker : workers_) {
      if (worker.finished || worker.wait.let_go()) continue;
      ++held;
      const auto since = worker.wait.since();
      if (since && (!longest_since || *since < *longest_since)) {
        longest = &worker;
        longest_since = since;
      }
    }
    if (held < limits_.connections) return true;
    if (!longest) return false;
    longest->wait.LetGo();
    return true;
  }

  void StartWorker(tcp::socket socket) {
    Worker& worker = workers_.emplace_back();
    try {
      worker.thread = std::jthread([this, &worker, socket = std::move(socket)]() mutable {
        try {
          Connection connection(std::move(socket), limits_, stop_, &worker.wait);
          connection.Serve(handler_);
          // Before the close: a client that has seen its connection end may come straight back,
          // and must find its place free.
          worker.finished = true;
        } catch (const std::exception& error) {
          fmt::print(stderr, "kestrune: connection dropped: {}\n", error.what());
          worker.finished = true;
        }
      });
    } catch (const std::system_error&) {
      worker.finished = true;  // no thread to be had: this client goes unserved, the rest go on
    }
  }

  asio::io_context context_;
  tcp::acceptor acceptor_{context_};
  std::string address_;
  Handler handler_;
  HttpLimits limits_;
  StopSignal stop_;
  std::list<Worker> workers_;  // touched by the accepting thread, and by Stop after it has ended
  std::jthread accepting_;
};

HttpServer::HttpServer(const std::string& listen) : impl_(std::make_unique<Impl>(listen)) {}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::address() const { return impl_->address(); }

void HttpServer::Start(Handler handler, const HttpLimits& limits) {
  impl_->Start(std::move(handler), limits);
}

void HttpServer::Stop() { impl_->Stop(); }

}  // namespace kestrune
