#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kestrune {

inline constexpr char kBadParameter[] = "提示：参数错误！";

// A request that the shop declines, with the plain text that says why. It unwinds to the
// dispatcher, rolling back any open transaction, and the visitor gets the message as an alert with
// a return to the previous page. Not a failure, hence not a std::exception.
struct Refusal {
  std::string message;
};

[[noreturn]] inline void Refuse(std::string message = kBadParameter) {
  throw Refusal{std::move(message)};
}

// The content, or a refusal: OrRefuse(db.Find("Kestrune_Help", id)).
template <typename T>
T OrRefuse(std::optional<T> maybe, const char* message = kBadParameter) {
  if (!maybe) Refuse(message);
  return std::move(*maybe);
}

}  // namespace kestrune
