#ifndef KESTRUNE_PLATFORM_HTTP_CLIENT_H_
#define KESTRUNE_PLATFORM_HTTP_CLIENT_H_

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kestrune {

struct FetchRequest {
  std::string url;
  std::optional<std::string> form_body = {};  // URL-encoded; the request is a POST when it is set
  std::chrono::seconds timeout{20};           // for the whole fetch, redirects included
  std::size_t max_bytes = 8 << 20;            // of the body after decompression
};

struct FetchResult {
  int status = 0;              // of the last answer; 0 when there was none
  std::string body = {};       // the bytes as sent; empty after an error
  std::string final_url = {};  // where the redirects led
  std::string error = {};      // why no whole answer arrived; empty when one did
  bool too_large = false;      // the error is that the body passed max_bytes

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Fetches from other sites. Fetch blocks until the answer or the time-out, reports every failure in
// its result, and may be called by several threads at once.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual FetchResult Fetch(const FetchRequest& request) = 0;
};

// Speaks http and https only, redirects included, and stops reading at the size limit.
std::unique_ptr<HttpClient> MakeCurlHttpClient();

// Passes each fetch on to `inner`, with its time-out cut to `longest` where it asks for more.
// `inner` must outlive the result.
std::unique_ptr<HttpClient> LimitFetchTime(HttpClient& inner, std::chrono::seconds longest);

}  // namespace kestrune

#endif  // KESTRUNE_PLATFORM_HTTP_CLIENT_H_
