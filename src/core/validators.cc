#include "core/validators.h"

#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

bool ConsistsOf(std::string_view text, std::string_view characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

constexpr std::string_view kDigits = "0123456789";

}  // namespace

bool IsDigitString(std::string_view text) {
  return ConsistsOf(text, kDigits) && (text == "0" || text.front() != '0');
}

std::string SafeRequestText(std::string_view text) { return RemoveCharacters(Trim(text), "'\";"); }

bool IsSafeName(std::string_view text) {
  return text.find_first_of("'\" \t\r\n`&<>?%,;:()~!#$^*{}[]|\\/+-=") == std::string_view::npos &&
         !Contains(text, "\u3000");
}

bool IsValidEmail(std::string_view text) {
  const std::vector<std::string> parts = Split(ToLower(text), "@");
  if (parts.size() != 2 || Contains(text, "..")) return false;
  for (const std::string& part : parts) {
    if (!ConsistsOf(part, "0123456789abcdefghijklmnopqrstuvwxyz_-.") || part.starts_with('.') ||
        part.ends_with('.')) {
      return false;
    }
  }
  const std::size_t last_label = AfterLast(parts[1], '.').size();
  return Contains(parts[1], ".") && (last_label == 2 || last_label == 3);
}

std::optional<IdList> ParseIdList(std::string_view text) {
  IdList ids;
  for (const std::string& item : Split(text, ",")) {
    const std::optional<std::int64_t> id = ParseInteger(item);
    if (!id || !IsDigitString(Trim(item))) return std::nullopt;
    ids.push_back(*id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

}  // namespace kestrune
