/*
 * Builds markup, encoding plain text on its way in. Fill receives arguments that are already Html
 * and joins them with the literal, while EncodeHtml and InScript do their own escaping and
 * therefore wrap the result with Trusted.
 */
#include "platform/html.h"

#include "platform/text.h"

namespace kestrune {
namespace {

const char* EntityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

}  // namespace

Html Html::Trusted(std::string markup) {
  Html html;
  html.markup_ = std::move(markup);
  return html;
}

Html& Html::AppendText(std::string_view plain) {
  std::size_t copied = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Copies the plain stretch before each special character at once: for "a&b", "a" and the
    // entity are appended at i = 1, and "b" after the loop.
    if (const char* entity = EntityOf(plain[i])) {
      markup_.append(plain, copied, i - copied).append(entity);
      copied = i + 1;
    }
  }
  return AppendTrusted(plain.substr(copied));
}

Html& Html::AppendTrusted(std::string_view markup) {
  markup_ += markup;
  return *this;
}

Html& Html::Fill(std::string_view literal, std::initializer_list<Html> args) {
  for (const Html& arg : args) {
    // The search goes on in the literal, not in the result, so a "{}" inside an argument stays
    // text.
    const std::size_t hole = literal.find("{}");
    markup_.append(literal, 0, hole).append(arg.markup_);
    literal.remove_prefix(hole + 2);
  }
  return AppendTrusted(literal);
}

Html EncodeHtml(std::string_view text) {
  // Encoding comes first, or the inserted line breaks would be encoded too.
  return Html::Trusted(ReplaceAll(Html(text).markup(), "\n", "<br>"));
}

Html InScript(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '\'' || c == '"') {
      escaped += {'\\', c};
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '<') {
      escaped += "\\x3c";  // neither "</script" nor "<!--" may appear
    } else {
      escaped += c;
    }
  }
  return Html::Trusted(std::move(escaped));
}

}  // namespace kestrune
