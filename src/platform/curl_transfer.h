#ifndef KESTRUNE_PLATFORM_CURL_TRANSFER_H_
#define KESTRUNE_PLATFORM_CURL_TRANSFER_H_

#include <curl/curl.h>

#include <chrono>
#include <new>
#include <optional>
#include <string>

namespace kestrune {

// One libcurl transfer with a deadline, safe beside other threads' transfers. For the HTTP client
// and the mailer only.
class CurlTransfer {
 public:
  // `protocols` is a list such as "http,https"; no other scheme is spoken, redirects included.
  CurlTransfer(const std::string& url, const char* protocols, std::chrono::seconds timeout) {
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    handle_ = initialized == CURLE_OK ? curl_easy_init() : nullptr;
    if (handle_ == nullptr) throw std::bad_alloc();
    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    Set(CURLOPT_TIMEOUT, static_cast<long>(timeout.count()));
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    Set(CURLOPT_ERRORBUFFER, error_);
  }
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  ~CurlTransfer() { curl_easy_cleanup(handle_); }

  void Set(CURLoption option, auto value) { curl_easy_setopt(handle_, option, value); }

  template <typename T>
  T Get(CURLINFO info) const {
    T value{};
    curl_easy_getinfo(handle_, info, &value);
    return value;
  }

  // The failure's reason, or nullopt when the transfer ran to its end.
  std::optional<std::string> Perform() {
    const CURLcode code = curl_easy_perform(handle_);
    if (code == CURLE_OK) return std::nullopt;
    return error_[0] != '\0' ? error_ : curl_easy_strerror(code);
  }

 private:
  CURL* handle_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace kestrune

#endif  // KESTRUNE_PLATFORM_CURL_TRANSFER_H_
