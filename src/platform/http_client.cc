/*
 * Fetches URLs with libcurl, and wraps a client to shorten its time-outs. Each Fetch sets up its
 * own CurlTransfer, Receive collects the body in the result as it arrives, and the outcome then
 * becomes the status, error and final address.
 */
#include "platform/http_client.h"

#include <algorithm>
#include <string_view>

#include "platform/curl_transfer.h"

namespace kestrune {
namespace {

constexpr long kMaxRedirects = 10;

struct Download {
  FetchResult& result;
  std::size_t max_bytes;
};

// libcurl passes 1 as the element size, so `count` alone is the number of bytes.
std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* data) {
  auto& [result, max_bytes] = *static_cast<Download*>(data);
  // Compares with the room left, which cannot wrap because the body never passes the limit. With a
  // limit of 10 and 8 bytes held, a piece of 3 is refused whole.
  if (count > max_bytes - result.body.size()) {
    result.too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  result.body.append(bytes, count);
  return count;
}

// Links cut out of pages hold blanks and control characters, which a browser would escape too.
std::string EscapeBlanks(std::string_view url) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : url) {
    // The unsigned type keeps UTF-8 bytes above the blank, so they pass unchanged, while a blank
    // becomes %20.
    if (c > ' ') {
      escaped += static_cast<char>(c);
    } else {
      escaped += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return escaped;
}

class CurlHttpClient final : public HttpClient {
 public:
  FetchResult Fetch(const FetchRequest& request) override {
    FetchResult result;
    Download download{result, request.max_bytes};
    CurlTransfer transfer(EscapeBlanks(request.url), "http,https", request.timeout);
    transfer.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    transfer.Set(CURLOPT_ACCEPT_ENCODING, "");
    transfer.Set(CURLOPT_USERAGENT, "Mozilla/5.0 (compatible; Kestrune)");
    transfer.Set(CURLOPT_WRITEFUNCTION, Receive);
    transfer.Set(CURLOPT_WRITEDATA, &download);
    if (request.form_body) {
      transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.form_body->size()));
      // libcurl keeps the pointer without copying, so the request must live until Perform returns.
      transfer.Set(CURLOPT_POSTFIELDS, request.form_body->c_str());
    }

    if (const auto failure = transfer.Perform()) {
      // A refusal by Receive reaches libcurl as a mere write error; too_large tells the real
      // cause.
      result.error = result.too_large ? "the answer is larger than the limit" : *failure;
      result.body.clear();
    }
    // Read after a failure too, since a transfer that broke off may already have delivered its
    // status.
    result.status = static_cast<int>(transfer.Get<long>(CURLINFO_RESPONSE_CODE));
    if (const char* url = transfer.Get<char*>(CURLINFO_EFFECTIVE_URL)) result.final_url = url;
    return result;
  }
};

class TimeLimitedHttpClient final : public HttpClient {
 public:
  TimeLimitedHttpClient(HttpClient& inner, std::chrono::seconds longest)
      : inner_(inner), longest_(longest) {}

  FetchResult Fetch(const FetchRequest& request) override {
    FetchRequest limited = request;
    // With a longest of 5 seconds, a request for 20 gets 5 and one for 3 keeps 3.
    limited.timeout = std::min(request.timeout, longest_);
    return inner_.Fetch(limited);
  }

 private:
  HttpClient& inner_;
  const std::chrono::seconds longest_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

std::unique_ptr<HttpClient> LimitFetchTime(HttpClient& inner, std::chrono::seconds longest) {
  return std::make_unique<TimeLimitedHttpClient>(inner, longest);
}

}  // namespace kestrune
