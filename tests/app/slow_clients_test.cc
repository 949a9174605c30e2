// The real program beside clients that trickle, idle or never read, and beside remote servers that
// take a connection and never answer: the shop's other visitors are still served at once, and each
// slow one ends within the time that the settings give it.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <memory>

#include "app/program.h"
#include "host/http_server.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using ::testing::AnyOf;
using ::testing::StartsWith;

constexpr int kMostConnections = 16;
constexpr milliseconds kPrompt{1000};

int Loopback(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = {.sin_family = AF_INET,
                               .sin_port = htons(static_cast<std::uint16_t>(port)),
                               .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const auto* raw = reinterpret_cast<const sockaddr*>(&address);
  if (port == 0 ? bind(socket, raw, sizeof address) != 0 || listen(socket, 64) != 0
                : connect(socket, raw, sizeof address) != 0) {
    close(socket);
    throw std::runtime_error("cannot use loopback");
  }
  return socket;
}

int PortOf(const std::string& address) { return std::stoi(AfterLast(address, ':')); }

// A server whose kernel takes every connection, and which never reads or answers.
class StalledServer {
 public:
  ~StalledServer() { close(socket_); }
  std::string Url(const std::string& path) const {
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &size);
    return "http://127.0.0.1:" + std::to_string(ntohs(bound.sin_port)) + path;
  }

 private:
  const int socket_ = Loopback(0);
};

// A client that says what it likes when it likes, and reads only when asked to.
class SlowClient {
 public:
  // A small window makes a client that does not read stall its answer early.
  explicit SlowClient(const std::string& address, int receive_window = 0)
      : socket_(Loopback(PortOf(address))) {
    if (receive_window > 0) {
      setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receive_window, sizeof receive_window);
    }
  }
  SlowClient(const SlowClient&) = delete;
  ~SlowClient() { close(socket_); }

  void Send(std::string_view bytes) const {
    send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  // What arrives until the server hangs up, `end` has come, or `within` has passed.
  std::string Receive(milliseconds within, std::string_view end = {}) {
    const auto deadline = steady_clock::now() + within;
    std::string received;
    for (pollfd watched = {socket_, POLLIN, 0}; end.empty() || !Contains(received, end);) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now()).count();
      if (left <= 0 || poll(&watched, 1, static_cast<int>(left)) <= 0) return received;
      char bytes[65536];
      const ssize_t count = recv(socket_, bytes, sizeof bytes, 0);
      hung_up_ = count <= 0;
      if (hung_up_) return received;
      received.append(bytes, static_cast<std::size_t>(count));
    }
    return received;
  }

  // Whether something to read has arrived within `within`, reading none of it.
  bool AwaitAnswer(milliseconds within) const {
    pollfd watched = {socket_, POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(within.count())) > 0;
  }

  // Whether the last Receive ended because the server had hung up.
  bool hung_up() const { return hung_up_; }

 private:
  const int socket_;
  bool hung_up_ = false;
};

milliseconds Since(steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
}

class SlowClients : public ::testing::Test {
 protected:
  SlowClients() {
    admin.Get("?action=check&usercode=admin&password=" + std::string(kTestPassword));
  }

  // Serves the shop with a gateway payment under way and a large file.
  std::unique_ptr<Program> Serve() {
    shop.db().Update("Kestrune_PayOnline", 3, {{"d_enabledflag", 1}, {"d_code", "1001"}});
    order = shop.db().Insert("Kestrune_Order", {{"d_orderid", "20240315090507"},
                                                {"d_onlineorderno", "20240315090507"},
                                                {"d_payid", 3},
                                                {"d_totalmoney", Yuan(100)}});
    shop.folder().Write("big.txt", std::string(32 << 20, 'x'));
    shop.folder().Write("large.txt", std::string(8 << 20, 'x'));
    shop.Close();
    return std::make_unique<Program>(shop.folder().path(), "127.0.0.1:0");
  }

  ~SlowClients() override {
    EXPECT_EQ(program->Finish(), 0);
    shop.Restart();
  }

  // The storefront and the console, each answered in full and at once.
  void ExpectOthersServed() {
    const auto start = steady_clock::now();
    EXPECT_EQ(visitor.Get("/").status, 200);
    EXPECT_THAT(admin.Get("?m=admin_index").text, HasSubstr("?m=admin_menu"));
    EXPECT_LT(Since(start), kPrompt);
  }

  // Each of `count` clients sends `head` and then, `pause` after pause, one byte more of `trickle`.
  std::vector<std::future<std::string>> Trickle(int count, std::string head, std::string trickle,
                                                milliseconds pause) {
    std::vector<std::future<std::string>> answers;
    for (int i = 0; i < count; ++i) {
      answers.push_back(std::async(std::launch::async, [=, this] {
        SlowClient client(program->address());
        client.Send(head);
        std::string answer;
        for (const char byte : trickle) {
          answer += client.Receive(pause);
          if (!answer.empty()) return answer;
          client.Send(std::string_view(&byte, 1));
        }
        return answer + client.Receive(milliseconds(3000));
      }));
    }
    std::this_thread::sleep_for(milliseconds(100));  // until all are connected
    return answers;
  }

  StalledServer stalled;
  TestShop shop{
      {.server_settings = "idle_seconds = 1\nfetch_seconds = 1\nmax_connections = " +
                          std::to_string(kMostConnections),
       .more_settings = "[gateway.westpay]\nvalidation_url = '" + stalled.Url("/") + "'\n"}};
  std::int64_t order = 0;
  std::unique_ptr<Program> program = Serve();
  LoopbackBrowser visitor{program->address(), "index.asp"};
  LoopbackBrowser admin{program->address(), "admin.asp"};
};

TEST_F(SlowClients, TricklingHeadsAndBodiesAreCutOffWith408) {
  const std::string body(200, 'b');
  auto heads = Trickle(kMostConnections / 4, "GET / HTTP/1.1\r\n", "Host: x\r\nAccept: */*\r\n\r\n",
                       milliseconds(100));
  auto bodies =
      Trickle(kMostConnections / 4, "POST /index.asp HTTP/1.1\r\nContent-Length: 200\r\n\r\n", body,
              milliseconds(100));
  ExpectOthersServed();
  std::this_thread::sleep_for(milliseconds(500));
  ExpectOthersServed();
  for (auto* group : {&heads, &bodies}) {
    for (std::future<std::string>& answer : *group) {
      EXPECT_THAT(answer.get(), StartsWith("HTTP/1.1 408"));
    }
  }
}

TEST_F(SlowClients, IdleAndNonReadingClientsAreLetGo) {
  std::vector<std::unique_ptr<SlowClient>> idle, deaf;
  for (int i = 0; i < kMostConnections / 4; ++i) {
    idle.push_back(std::make_unique<SlowClient>(program->address()));
    idle.back()->Send("GET /index.asp HTTP/1.1\r\n\r\n");
    deaf.push_back(std::make_unique<SlowClient>(program->address()));
    deaf.back()->Send("GET /big.txt HTTP/1.1\r\n\r\n");
  }
  for (const auto& client : idle) {
    EXPECT_THAT(client->Receive(kPrompt, "</html>\n"), StartsWith("HTTP/1.1 200"));
    EXPECT_FALSE(client->hung_up());  // kept alive
  }
  ExpectOthersServed();

  std::this_thread::sleep_for(milliseconds(1500));
  ExpectOthersServed();
  for (const auto& client : idle) {
    EXPECT_EQ(client->Receive(kPrompt), "");
    EXPECT_TRUE(client->hung_up());
  }
  // The server gives up on an answer that nobody takes within its idle time of a second, counted
  // from when it began to send. Reading a large file is slow under a sanitizer, so that may come
  // well after the request.
  for (const auto& client : deaf) ASSERT_TRUE(client->AwaitAnswer(milliseconds(30000)));
  std::this_thread::sleep_for(milliseconds(2500));
  for (const auto& client : deaf) {
    // The server gave up on the answer: what it had sent ends short of the file.
    const std::string received = client->Receive(milliseconds(3000));
    EXPECT_THAT(received, StartsWith("HTTP/1.1 200"));
    EXPECT_LT(received.size(), std::size_t{32 << 20});
    EXPECT_TRUE(client->hung_up());
  }
}

TEST_F(SlowClients, BeyondTheLimitTheLongestWaitingMakeRoomForNewVisitors) {
  const auto trickle = [&](int count) {
    return Trickle(count, "GET / HTTP/1.1\r\nX-Pad: ", std::string(40, 'a'), milliseconds(100));
  };
  std::vector<std::future<std::string>> waiting = trickle(kMostConnections);
  for (std::future<std::string>& later : trickle(8)) waiting.push_back(std::move(later));
  for (int i = 0; i < 3; ++i) ExpectOthersServed();
  int turned_away = 0;
  for (std::future<std::string>& answer : waiting) {
    const std::string text = answer.get();
    turned_away += text.starts_with("HTTP/1.1 503");
    EXPECT_THAT(text, AnyOf(StartsWith("HTTP/1.1 503"), StartsWith("HTTP/1.1 408")));
  }
  EXPECT_GE(turned_away, 8);
}

TEST_F(SlowClients, BeyondTheLimitClientsThatNeverReadMakeRoomToo) {
  std::vector<std::unique_ptr<SlowClient>> deaf;
  // One after another: a connection whose request is not yet read could be let go for the next.
  for (int i = 0; i < kMostConnections; ++i) {
    deaf.push_back(std::make_unique<SlowClient>(program->address(), 4096));
    deaf.back()->Send("GET /large.txt HTTP/1.1\r\n\r\n");
    EXPECT_THAT(deaf.back()->Receive(kPrompt, "\r\n\r\n"), StartsWith("HTTP/1.1 200"));
  }
  std::this_thread::sleep_for(milliseconds(100));  // until their answers stall
  for (int i = 0; i < 4; ++i) {
    deaf.push_back(std::make_unique<SlowClient>(program->address(), 4096));
    deaf.back()->Send("GET /large.txt HTTP/1.1\r\n\r\n");
  }
  for (int i = 0; i < 3; ++i) ExpectOthersServed();
  EXPECT_LT(deaf.front()->Receive(milliseconds(500)).size(), std::size_t{8 << 20});  // let go
}

TEST_F(SlowClients, AStalledGatewayOrPictureSiteDelaysOnlyItsOwnRequest) {
  // Each gives up on the remote server once the settings' second has passed.
  const auto timed = [](const std::function<Answer()>& send) {
    return std::async(std::launch::async, [=] {
      const auto start = steady_clock::now();
      Answer answer = send();
      EXPECT_GE(Since(start), milliseconds(900));
      EXPECT_LT(Since(start), milliseconds(2500));
      return answer;
    });
  };
  LoopbackBrowser gateway(program->address(), "PayOk.asp");
  std::future<Answer> payment = timed([&] {
    return gateway.PostBody("?",
                            "MerchantOrderNumber=20240315090507&MerchantID=1001&PaidAmount=100.00");
  });
  const std::string picture = stalled.Url("/a.jpg");
  std::future<Answer> copy = timed([&] {
    return admin.Post("/Scrivelane/service/upload.asp?action=remote&type=remote&style=coolblue",
                      {{"Scrivelane_UploadText", "<img src=\"" + picture + "\">"}});
  });
  std::this_thread::sleep_for(milliseconds(100));
  ExpectOthersServed();

  EXPECT_EQ(payment.get().status, 302);  // to the home page, unbooked
  EXPECT_THAT(copy.get().text, HasSubstr("value=\"&lt;img src=&quot;" + picture + "&quot;&gt;\""));
  EXPECT_EQ(program->Finish(), 0);
  shop.Restart();
  EXPECT_FALSE(shop.Row("Kestrune_Order", order).Flag("d_onlinepaidflag"));
  shop.Close();
}

// As the editor's answer writes it into an attribute.
std::string Encoded(const std::string& html) {
  return ReplaceAll(ReplaceAll(ReplaceAll(html, "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
}

TEST_F(SlowClients, ManyStalledPictureSitesHoldTheEditorsCopyForTwoFetchesAtMost) {
  HttpServer pictures("127.0.0.1:0");
  pictures.Start([](const HttpRequest&) -> HttpResponse { return {.body = "picture"}; });
  const auto image = [](const std::string& url) { return "<img src=\"" + url + "\">"; };
  const std::string working = "http://" + pictures.address();
  std::string stalled_ones;
  for (int i = 0; i < 40; ++i) stalled_ones += image(stalled.Url("/" + std::to_string(i) + ".jpg"));
  // a and b come with the first stalled ones; c's turn comes too late, and it stays remote.
  const std::string text = image(working + "/a.jpg") + image(stalled.Url("/x.jpg")) +
                           image(working + "/b.jpg") + stalled_ones + image(working + "/c.jpg");

  const auto start = steady_clock::now();
  const Answer answer =
      admin.Post("/Scrivelane/service/upload.asp?action=remote&type=remote&style=coolblue",
                 {{"Scrivelane_UploadText", text}});
  EXPECT_LT(Since(start), milliseconds(2500));

  EXPECT_THAT(answer.text, HasSubstr("addUploadFile('|a.jpg|b.jpg', '|"));
  EXPECT_THAT(answer.text,
              HasSubstr(Encoded(image(stalled.Url("/x.jpg")) + "<img src=\"/uploadfile/")));
  EXPECT_THAT(answer.text, HasSubstr(Encoded(stalled_ones + image(working + "/c.jpg"))));
}

}  // namespace
}  // namespace kestrune
