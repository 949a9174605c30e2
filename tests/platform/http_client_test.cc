/*
 * Runs the curl-based client against a real HTTP server on the loopback address. The server echoes
 * method, target and body, so the fetched body shows what was sent, and certain paths choose a
 * 404, a large body, a redirect or a reply that waits. Each fetch goes through a newly made
 * client.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <future>

#include "host/http_server.h"

namespace kestrune {
namespace {

class CurlHttpClient : public ::testing::Test {
 protected:
  CurlHttpClient() {
    server.Start([this](const HttpRequest& request) {
      HttpResponse response = {.body = request.method + " " + request.target + " " + request.body};
      if (request.path() == "/missing") response.status = 404;
      if (request.path() == "/large") response.body.assign(100000, 'x');
      if (request.path() == "/stuck") released.get_future().wait();
      if (request.path() == "/to") {
        response.status = 302;
        response.headers.Add("Location", request.query());
      }
      return response;
    });
  }

  std::string Url(const std::string& path) { return "http://" + server.address() + path; }
  FetchResult Fetch(const FetchRequest& request) { return MakeCurlHttpClient()->Fetch(request); }

  // Declared before the server, so it is destroyed after it and outlives the handler that waits on
  // it. A promise gives out its future once, so a test can request /stuck only once.
  std::promise<void> released;
  HttpServer server{"127.0.0.1:0"};
};

TEST_F(CurlHttpClient, GetsPostsAndFollowsRedirects) {
  // The space travels as %20, and the trailing space is the separator before an empty body.
  EXPECT_EQ(Fetch({Url("/a b")}).body, "GET /a%20b ");
  EXPECT_EQ(Fetch({Url("/pay"), "a=1&b=2"}).body, "POST /pay a=1&b=2");

  const FetchResult moved = Fetch({Url("/to?/here")});
  EXPECT_TRUE(moved.ok());
  EXPECT_EQ(moved.final_url, Url("/here"));

  const FetchResult missing = Fetch({Url("/missing")});
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.status, 404);
}

TEST_F(CurlHttpClient, SpeaksNoOtherSchemeEvenAfterARedirect) {
  for (const std::string& url :
       {std::string("file:///etc/passwd"), Url("/to?file:///etc/passwd")}) {
    const FetchResult result = Fetch({url});
    EXPECT_NE(result.error, "") << url;
    EXPECT_EQ(result.body, "") << url;
  }
}

TEST_F(CurlHttpClient, GivesUpAtTheSizeLimitAndTheTimeOut) {
  // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999.
  EXPECT_TRUE(Fetch({.url = Url("/large"), .max_bytes = 100000}).ok());
  const FetchResult large = Fetch({.url = Url("/large"), .max_bytes = 99999});
  EXPECT_TRUE(large.too_large);
  EXPECT_FALSE(large.ok());

  EXPECT_FALSE(Fetch({.url = Url("/stuck"), .timeout = std::chrono::seconds(1)}).ok());
  // The handler is still waiting after the client has given up; this lets it return before the
  // server is torn down.
  released.set_value();
}

}  // namespace
}  // namespace kestrune
