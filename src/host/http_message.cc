#include "host/http_message.h"

#include <fmt/core.h>

#include "platform/text.h"

namespace kestrune {
namespace {

std::string_view Explanation(int status) {
  switch (status) {
    case 400:
      return "请求的格式不正确。";
    case 404:
      return "找不到这个页面。";
    case 405:
      return "不支持这种请求方式。";
    case 408:
      return "等待请求超时。";
    case 413:
    case 431:
      return "请求的内容太大。";
    case 503:
      return "服务器繁忙，请稍后再试。";
    default:
      return "服务器未能完成这个请求，请稍后再试。";
  }
}

}  // namespace

std::string_view HttpHeaders::Get(std::string_view name) const {
  for (const auto& [field, value] : fields_) {
    if (EqualsIgnoreCase(field, name)) return value;
  }
  return {};
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
  std::erase_if(fields_.emplace_back(name, value).second, [](unsigned char c) { return c < ' '; });
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
  std::erase_if(fields_, [&](const auto& field) { return EqualsIgnoreCase(field.first, name); });
  Add(name, value);
}

std::string_view HttpRequest::query() const {
  const std::size_t mark = target.find('?');
  return mark == std::string::npos ? "" : std::string_view(target).substr(mark + 1);
}

HttpResponse ErrorPage(int status) {
  HttpResponse response;
  response.status = status;
  response.headers.Add("Content-Type", "text/html; charset=utf-8");
  response.body = fmt::format("<!DOCTYPE html><title>{0}</title><h1>{0}</h1><p>{1}</p>\n", status,
                              Explanation(status));
  return response;
}

}  // namespace kestrune
