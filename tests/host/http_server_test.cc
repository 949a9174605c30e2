#include "host/http_server.h"

#include <latch>
#include <thread>

#include "support/socket_client.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

class HttpServerTest : public ::testing::Test {
 protected:
  // Echoes "[target body]"; the target /slow waits until it is released.
  void Start(const HttpLimits& limits = {}) {
    server.Start(
        [this](const HttpRequest& request) {
          if (request.target == "/slow") {
            slow_started.count_down();
            slow_released.wait();
          }
          return HttpResponse{.body = "[" + request.target + " " + request.body + "]"};
        },
        limits);
  }

  std::string Exchange(std::string_view request) {
    const SocketClient client(server.address());
    client.Send(request);
    return client.Receive();
  }

  std::latch slow_started{1};
  std::latch slow_released{1};
  HttpServer server{"127.0.0.1:0"};
};

TEST_F(HttpServerTest, OneConnectionCarriesManyRequests) {
  Start();
  const std::string answers = Exchange(
      "HEAD /head HTTP/1.1\r\n\r\n"
      "POST /sized HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"
      "POST /chunked HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nde\r\n1\r\nf\r\n0\r\n\r\n"
      "GET /last HTTP/1.0\r\n\r\n");
  EXPECT_THAT(answers, HasSubstr("Content-Length: 8\r\n\r\nHTTP/1.1 200"));
  EXPECT_THAT(answers, HasSubstr("[/sized abc]"));
  EXPECT_THAT(answers, HasSubstr("[/chunked def]"));
  EXPECT_THAT(answers, EndsWith("[/last ]"));
}

TEST_F(HttpServerTest, ALargeBodyIsInvitedAndArrivesWhole) {
  Start();
  const std::string body(5000000, 'x');
  const SocketClient client(server.address());
  client.Send(
      "POST / HTTP/1.1\r\nConnection: close\r\nExpect: 100-continue\r\n"
      "Content-Length: 5000000\r\n\r\n");
  EXPECT_THAT(client.Receive("\r\n\r\n"), StartsWith("HTTP/1.1 100"));
  client.Send(body);
  EXPECT_TRUE(client.Receive().ends_with("[/ " + body + "]"));
}

TEST_F(HttpServerTest, BadRequestsGetTheirStatus) {
  Start({.header_bytes = 1024, .body_bytes = 10, .idle_seconds = 1});
  const std::pair<std::string, const char*> cases[] = {
      {"\x16\x03\x01 nonsense\r\n\r\n", "400"},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", "400"},
      {"GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
      {"POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n", "413"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nb\r\n01234567890\r\n0\r\n\r\n", "413"},
      {"GET / HT", "408"},
      {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", "408"},
  };
  for (const auto& [request, status] : cases) {
    EXPECT_THAT(Exchange(request), StartsWith(std::string("HTTP/1.1 ") + status)) << request;
  }
  EXPECT_EQ(Exchange(""), "");  // an idle connection is just closed
}

TEST_F(HttpServerTest, AtTheLimitTheClientWaitedForLongestMakesRoom) {
  Start({.connections = 2});
  const SocketClient busy(server.address());
  busy.Send("GET /slow HTTP/1.1\r\n\r\n");
  slow_started.wait();
  const SocketClient idle(server.address());
  idle.Send("GET /idle HTTP/1.1\r\n\r\n");
  EXPECT_THAT(idle.Receive("[/idle ]"), EndsWith("[/idle ]"));
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
  settle();  // until it waits for the next request

  EXPECT_THAT(Exchange("GET /new HTTP/1.0\r\n\r\n"), EndsWith("[/new ]"));
  EXPECT_EQ(idle.Receive(), "");  // closed, as may happen to any connection kept alive
  const SocketClient trickling(server.address());
  trickling.Send("GET /tr");
  settle();
  EXPECT_THAT(Exchange("GET /newer HTTP/1.0\r\n\r\n"), EndsWith("[/newer ]"));
  EXPECT_THAT(trickling.Receive(), StartsWith("HTTP/1.1 503"));

  slow_released.count_down();
  EXPECT_THAT(busy.Receive("[/slow ]"), EndsWith("[/slow ]"));  // being answered, it kept its place
}

TEST_F(HttpServerTest, WhenNoClientIsWaitedForNewcomersAreTurnedAway) {
  Start({.connections = 1});
  const SocketClient busy(server.address());
  busy.Send("GET /slow HTTP/1.1\r\n\r\n");
  slow_started.wait();
  EXPECT_THAT(Exchange(""), StartsWith("HTTP/1.1 503"));
  slow_released.count_down();
  EXPECT_THAT(busy.Receive("[/slow ]"), EndsWith("[/slow ]"));
}

TEST_F(HttpServerTest, AClosedConnectionLeavesItsPlaceBeforeItsClientSeesTheEnd) {
  Start({.connections = 2});
  const SocketClient busy(server.address());
  busy.Send("GET /slow HTTP/1.1\r\n\r\n");
  slow_started.wait();
  int turned_away = 0;
  for (int i = 0; i < 300; ++i) {
    turned_away += !Exchange("GET /next HTTP/1.0\r\n\r\n").ends_with("[/next ]");
  }
  slow_released.count_down();
  EXPECT_EQ(turned_away, 0);
}

TEST_F(HttpServerTest, AWaitingRequestHoldsUpNoOtherAndIsFinishedOnStop) {
  Start();
  const SocketClient idle(server.address());
  const SocketClient slow(server.address());
  slow.Send("GET /slow HTTP/1.1\r\n\r\n");
  slow_started.wait();
  EXPECT_THAT(Exchange("GET /quick HTTP/1.0\r\n\r\n"), EndsWith("[/quick ]"));

  const std::jthread stopping([&] { server.Stop(); });
  EXPECT_EQ(idle.Receive(), "");
  slow_released.count_down();
  EXPECT_THAT(slow.Receive(), EndsWith("[/slow ]"));
}

}  // namespace
}  // namespace kestrune
