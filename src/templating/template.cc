#include "templating/template.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

// Tags nested deeper are text. This bounds the stack of both parsing and rendering.
constexpr int kDeepestNesting = 16;

// Consumes optional spaces and then `word`, in any letter case.
bool Take(std::string_view& text, std::string_view word) {
  const std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  if (!StartsWithIgnoreCase(rest, word)) return false;
  text = rest.substr(word.size());
  return true;
}

struct TagMatch {
  std::string_view name;
  std::string_view parameters;
  std::string_view inner;
  std::string_view rest;  // after the End tag
};

// Matches a whole tag in `text`, which starts right after a "<!--".
std::optional<TagMatch> MatchTag(std::string_view text) {
  if (!Take(text, "Begin:")) return std::nullopt;
  TagMatch match;
  const auto in_name = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  match.name = {text.begin(), std::ranges::find_if_not(text, in_name)};
  text.remove_prefix(match.name.size());
  if (match.name.empty() || !text.starts_with('(')) return std::nullopt;

  std::string_view body;
  std::size_t closing = 0;
  do {
    closing = text.find_first_of(")\r\n", closing + 1);
    if (closing == kNowhere || text[closing] != ')') return std::nullopt;
    body = text.substr(closing + 1);
  } while (!Take(body, "-->"));
  match.parameters = text.substr(1, closing - 1);

  const std::string end_word = "End:" + std::string(match.name);
  for (std::size_t end = body.find("<!--", 1); end != kNowhere; end = body.find("<!--", end + 1)) {
    match.inner = body.substr(0, end);
    match.rest = body.substr(end + 4);
    if (Take(match.rest, end_word) && Take(match.rest, "-->")) return match;
  }
  return std::nullopt;
}

}  // namespace

Template::Template(std::string_view text, int depth) : flat_(std::string(text)) {
  std::size_t start = text.find("<!--");
  while (start != kNowhere && depth < kDeepestNesting) {
    const std::optional<TagMatch> match = MatchTag(text.substr(start + 4));
    if (!match) {
      start = text.find("<!--", start + 1);
      continue;
    }
    const std::size_t end = text.size() - match->rest.size();
    tags_.push_back({.before = LabelText(std::string(text.substr(0, start))),
                     .name = ToLower(match->name),
                     .parameters = LabelText(ToLower(match->parameters)),
                     .whole = LabelText(std::string(text.substr(start, end - start))),
                     .inner = std::unique_ptr<Template>(new Template(match->inner, depth + 1))});
    text = match->rest;
    start = text.find("<!--");
  }
  after_tags_ = LabelText(std::string(text));
}

const BlockTag* Template::FindTag(std::string_view name) const {
  for (const BlockTag& tag : tags_) {
    if (tag.name == name) return &tag;
    if (const BlockTag* nested = tag.inner->FindTag(name)) return nested;
  }
  return nullptr;
}

std::string ReadBlockParam(std::string_view parameters, std::string_view key) {
  while (!parameters.empty()) {
    const std::string_view item = parameters.substr(0, parameters.find(';'));
    parameters.remove_prefix(std::min(item.size() + 1, parameters.size()));
    const std::size_t colon = item.find(':');
    if (colon == kNowhere || colon != item.rfind(':')) continue;
    if (EqualsIgnoreCase(Trim(item.substr(0, colon)), key)) return Trim(item.substr(colon + 1));
  }
  return {};
}

std::string ReadPageBlockParam(const Template& page, std::string_view block, std::string_view key) {
  const BlockTag* tag = page.FindTag(block);
  return tag ? ReadBlockParam(tag->parameters.text(), key) : "";
}

}  // namespace kestrune
