#include "templating/label_text.h"

#include <algorithm>

#include "core/formats.h"
#include "platform/code_page.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

void Print(std::string_view text, Dictionary::Kind kind, Html& out) {
  if (kind == Dictionary::Kind::kHtml) {
    out.AppendTrusted(text);
  } else if (kind == Dictionary::Kind::kLines) {
    out += EncodeHtml(text);
  } else {
    out.AppendText(text);
  }
}

}  // namespace

LabelText::LabelText(std::string text, std::string_view prefix) : text_(std::move(text)) {
  // Where the label of each brace would end: one scan for all braces, not one each.
  const auto is_stop = [](char c) { return c == '}' || c == '\r' || c == '\n'; };
  std::size_t stop = 0;
  for (std::size_t brace = text_.find('{'); brace != kNowhere; brace = text_.find('{', brace + 1)) {
    if (stop <= brace) {
      const std::string_view after = std::string_view(text_).substr(brace + 1);
      stop = brace + 1 +
             static_cast<std::size_t>(std::ranges::find_if(after, is_stop) - after.begin());
    }
    FindLabelAt(brace, stop, prefix);
  }
}

// `stop` is the first "}", CR or LF after the brace, or the end of the text.
void LabelText::FindLabelAt(std::size_t brace, std::size_t stop, std::string_view prefix) {
  constexpr std::size_t kLongestLabel = 256;  // keeps a line full of braces cheap
  const std::size_t closing = stop - brace - 1;
  if (closing >= kLongestLabel || stop == text_.size() || text_[stop] != '}') return;
  std::string_view inside = std::string_view(text_).substr(brace + 1, closing);
  if (!inside.starts_with(prefix)) return;
  inside.remove_prefix(prefix.size());

  const std::size_t colon = std::min(inside.find(':'), inside.size());
  if (colon == 0) return;
  const std::string_view format = inside.substr(std::min(colon + 1, inside.size()));
  const std::optional<std::int64_t> width = ParseInteger(format);
  if (lower_.empty()) lower_ = ToLower(text_);
  const auto key = static_cast<std::size_t>(inside.data() - text_.data());
  labels_.push_back({.begin = brace,
                     .end = stop + 1,
                     .key = key,
                     .key_size = colon,
                     .hash = Dictionary::Hash(std::string_view(lower_).substr(key, colon)),
                     .date_size = width ? 0 : format.size(),
                     .width = width});
}

void LabelText::Render(const Dictionary& values, Html& out) const {
  Expand(values, /*encode=*/true, out);
}

std::string LabelText::Substitute(const Dictionary& values) const {
  Html unencoded;
  Expand(values, /*encode=*/false, unencoded);
  return unencoded.markup();
}

void LabelText::Expand(const Dictionary& values, bool encode, Html& out) const {
  const std::string_view text = text_;
  std::size_t copied = 0;
  for (const Label& label : labels_) {
    const std::string_view key = std::string_view(lower_).substr(label.key, label.key_size);
    const Dictionary::Entry* entry = label.begin < copied ? nullptr : values.Find(key, label.hash);
    if (!entry) continue;
    out.AppendTrusted(text.substr(copied, label.begin - copied));
    copied = label.end;

    const std::string_view date_pattern =
        text.substr(label.key + label.key_size + 1, label.date_size);
    std::string made =
        date_pattern.empty() ? std::string() : FormatDateByPattern(entry->value, date_pattern);
    const std::string* stored = made.empty() ? entry->value.get<std::string>() : nullptr;
    if (made.empty() && !stored) made = entry->value.ToText();
    const std::string_view shown = stored ? *stored : made;
    Print(label.width ? TruncateToWidth(shown, *label.width) : shown,
          encode ? entry->kind : Dictionary::Kind::kHtml, out);
  }
  out.AppendTrusted(text.substr(copied));
}

}  // namespace kestrune
