#include "templating/template.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

// Tags nested deeper are text. This bounds the stack of both parsing and rendering.
constexpr int kDeepestNesting = 16;

bool InName(unsigned char c) { return std::isalnum(c) || c == '_'; }

// The end of the run of name letters from `at`.
std::size_t NameEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && InName(text[at])) ++at;
  return at;
}

// The end of optional spaces and then `word`, in any letter case, from `at`; else kNowhere.
std::size_t After(std::string_view text, std::size_t at, std::string_view word) {
  at = std::min(text.find_first_not_of(' ', at), text.size());
  return StartsWithIgnoreCase(text.substr(at), word) ? at + word.size() : kNowhere;
}

// A ")" that closes a tag's parameters: spaces and "-->" follow it.
std::size_t FindParameterEnd(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find(')', from); at != kNowhere; at = text.find(')', at + 1)) {
    if (After(text, at + 1, "-->") != kNowhere) return at;
  }
  return kNowhere;
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  const std::size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? kNowhere : end;
}

// Answers "where next, from here?" for the rising positions of one pass over a text. A question
// that falls within the span of the last answer gets that answer again, so the text is searched
// once however many tags ask. Asked out of order it is still right, only slower.
class NextPlace {
 public:
  using Find = std::size_t (*)(std::string_view text, std::size_t from);
  NextPlace(std::string_view text, Find find) : text_(text), find_(find) {}

  std::size_t From(std::size_t from) {
    if (from < asked_ || from > found_) found_ = find_(text_, from);
    asked_ = from;
    return found_;
  }

 private:
  std::string_view text_;
  Find find_;
  std::size_t asked_ = kNowhere;
  std::size_t found_ = 0;
};

// Every <!--End:name--> of a text, by lower-case name, found in one pass. A Begin tag looks up its
// End tag here, so that thousands of unclosed ones do not each search the rest of the text.
class EndTags {
 public:
  struct Place {
    std::size_t begin;  // of its "<!--"
    std::size_t end;    // after its "-->"
  };

  explicit EndTags(std::string_view text) {
    for (std::size_t at = text.find("<!--"); at != kNowhere; at = text.find("<!--", at + 1)) {
      const std::size_t name = After(text, at + 4, "End:");
      if (name == kNowhere) continue;
      const std::size_t name_end = NameEnd(text, name);
      const std::size_t end = After(text, name_end, "-->");
      if (name_end == name || end == kNowhere) continue;
      places_[ToLower(text.substr(name, name_end - name))].push_back({at, end});
    }
  }

  // The first End tag of that name that begins at `from` or later.
  std::optional<Place> Find(const std::string& name, std::size_t from) const {
    const auto found = places_.find(name);
    if (found == places_.end()) return std::nullopt;
    const auto place = std::ranges::lower_bound(found->second, from, {}, &Place::begin);
    if (place == found->second.end()) return std::nullopt;
    return *place;
  }

 private:
  std::unordered_map<std::string, std::vector<Place>> places_;
};

struct TagMatch {
  std::string name;  // lower case
  std::string_view parameters;
  std::string_view inner;
  std::size_t end;  // after the End tag
};

// Matches the whole tags of one text, asked for the places of its "<!--" from first to last.
class TagFinder {
 public:
  // `end_tags` are those of a text that begins `offset` bytes before this one.
  TagFinder(std::string_view text, const EndTags& end_tags, std::size_t offset)
      : text_(text),
        end_tags_(end_tags),
        offset_(offset),
        parameter_ends_(text, FindParameterEnd),
        line_ends_(text, FindLineEnd) {}

  std::optional<TagMatch> MatchAt(std::size_t start);

 private:
  std::string_view text_;
  const EndTags& end_tags_;
  std::size_t offset_;
  NextPlace parameter_ends_;
  NextPlace line_ends_;
};

// The parameters end at the first ")" followed by "-->", on the tag's line. The End tag is the
// first of its name after the Begin tag, but not right after it: an empty block is text.
std::optional<TagMatch> TagFinder::MatchAt(std::size_t start) {
  const std::size_t name = After(text_, start + 4, "Begin:");
  if (name == kNowhere) return std::nullopt;
  const std::size_t open = NameEnd(text_, name);
  if (open == name || open == text_.size() || text_[open] != '(') return std::nullopt;
  const std::size_t close = parameter_ends_.From(open + 1);
  if (close == kNowhere || line_ends_.From(open + 1) < close) return std::nullopt;
  const std::size_t body = After(text_, close + 1, "-->");

  TagMatch match{.name = ToLower(text_.substr(name, open - name))};
  const std::optional<EndTags::Place> end_tag = end_tags_.Find(match.name, offset_ + body + 1);
  if (!end_tag || end_tag->begin >= offset_ + text_.size()) return std::nullopt;
  match.parameters = text_.substr(open + 1, close - open - 1);
  match.inner = text_.substr(body, end_tag->begin - offset_ - body);
  match.end = end_tag->end - offset_;
  return match;
}

}  // namespace

// An inner text ends where an End tag begins, so the End tags within it are those that the whole
// text has there: they are found once, for all depths.
struct Template::Source {
  explicit Source(std::string_view text) : text(text), end_tags(text) {}

  std::string_view text;
  EndTags end_tags;
};

Template::Template(std::string_view text) : Template(Source(text), text, 0) {}

Template::Template(const Source& source, std::string_view text, int depth)
    : flat_(std::string(text)) {
  std::size_t parsed = 0;
  if (depth < kDeepestNesting) {
    TagFinder finder(text, source.end_tags,
                     static_cast<std::size_t>(text.data() - source.text.data()));
    for (std::size_t start = text.find("<!--"); start != kNowhere;) {
      std::optional<TagMatch> match = finder.MatchAt(start);
      if (!match) {
        start = text.find("<!--", start + 1);
        continue;
      }
      tags_.push_back(
          {.before = LabelText(std::string(text.substr(parsed, start - parsed))),
           .name = std::move(match->name),
           .parameters = LabelText(ToLower(match->parameters)),
           .whole = LabelText(std::string(text.substr(start, match->end - start))),
           .inner = std::unique_ptr<Template>(new Template(source, match->inner, depth + 1))});
      parsed = match->end;
      start = text.find("<!--", parsed);
    }
  }
  after_tags_ = LabelText(std::string(text.substr(parsed)));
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
