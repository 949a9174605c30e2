// Any markup, as a collected article's content, through both of the cleaner's forms. Neither
// stops the program, the markup keeps no script, and the text keeps no tag.
#include "admin/collector/collected_html.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  try {
    const std::string cleaned = CleanCollectedHtml(html, "http://example.com/news/a.html");
    Require(FindIgnoreCase(cleaned, "<script") == std::string_view::npos,
            "a script left in cleaned markup", cleaned);
  } catch (const UnreadableMarkup&) {
  }
  try {
    const std::string text = CollectedText(html);
    Require(ReplaceAll(ToLower(text), "<br>", "").find('<') == std::string::npos,
            "markup left in collected text", text);
  } catch (const UnreadableMarkup&) {
  }
  return 0;
}
