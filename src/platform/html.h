// Markup as a type. Plain text is encoded whenever it becomes Html, so unsafe output is something
// one has to ask for by name.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/value.h"

namespace kestrune {

// A markup literal with one "{}" per argument, counted at compile time. Other braces are text.
template <typename... Args>
struct MarkupLiteral {
  template <std::convertible_to<std::string_view> Literal>
  consteval MarkupLiteral(const Literal& literal) : text(literal) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) count += text[i] == '{' && text[i + 1] == '}';
    if (count != sizeof...(Args)) throw "the markup needs one {} per argument";
  }

  std::string_view text;
};

template <typename... Args>
using MarkupFor = MarkupLiteral<std::type_identity_t<Args>...>;

class Html {
 public:
  Html() = default;

  // Text, numbers and dates, encoded for an element's content or a quoted attribute.
  template <std::convertible_to<Value> Plain>
  Html(const Plain& plain) {
    if constexpr (std::convertible_to<const Plain&, std::string_view>) {
      AppendText(plain);
    } else {
      AppendText(Value(plain).ToText());
    }
  }

  // Markup that is trusted as it stands: what an administrator wrote in the editor or a template.
  static Html Trusted(std::string markup);

  // Appends the literal with each "{}" replaced by an argument; plain arguments are encoded.
  template <typename... Args>
  Html& Append(MarkupFor<Args...> literal, const Args&... args) {
    return Fill(literal.text, {Html(args)...});
  }

  Html& AppendText(std::string_view plain);
  Html& AppendTrusted(std::string_view markup);

  Html& operator+=(const Html& other) { return AppendTrusted(other.markup_); }
  friend Html operator+(Html left, const Html& right) { return std::move(left += right); }

  bool empty() const { return markup_.empty(); }
  const std::string& markup() const { return markup_; }

 private:
  Html& Fill(std::string_view literal, std::initializer_list<Html> args);

  std::string markup_;
};

// Markup("<td title='{}'>{}</td>", title, name)
template <typename... Args>
Html Markup(MarkupFor<Args...> literal, const Args&... args) {
  Html html;
  html.Append<Args...>(literal, args...);
  return html;
}

// Plain text for display, with its line feeds as <br>.
Html EncodeHtml(std::string_view text);

// Plain text as the content of a quoted string in a <script> element or a script file...
Html InScript(std::string_view text);

// ...and in an event attribute such as onclick, which the browser decodes before it runs.
inline Html InHandler(std::string_view text) { return InScript(text).markup(); }

}  // namespace kestrune
