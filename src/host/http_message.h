// HTTP messages as they cross the wire, free of any server library.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune {

class HttpHeaders {
 public:
  // The first value of that name, letter case ignored; empty when there is none.
  std::string_view Get(std::string_view name) const;

  // Control characters, CR and LF among them, are dropped from the value.
  void Add(std::string_view name, std::string_view value);
  void Set(std::string_view name, std::string_view value);

  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

struct HttpRequest {
  std::string_view path() const { return std::string_view(target).substr(0, target.find('?')); }
  std::string_view query() const;

  std::string method = "GET";
  std::string target = "/";
  HttpHeaders headers;
  std::string body;
  std::string remote_address = "127.0.0.1";
  std::string local_address = "127.0.0.1";
};

struct HttpResponse {
  int status = 200;
  HttpHeaders headers;
  std::string body;
};

// A plain page that states a failure and gives nothing away.
HttpResponse ErrorPage(int status);

// A request that cannot be understood. The host answers it with status 400.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrune
