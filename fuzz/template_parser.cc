// Template texts as a shopkeeper might type them: the parse must keep every byte, find only whole
// tags, and render labels of every kind without tripping.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "templating/template.h"

namespace kestrune {
namespace {

const Dictionary& Values() {
  static const Dictionary* values = [] {
    auto* made = new Dictionary();
    made->Set("a", "红色<b>&'\"的衫");
    made->Set("n", 12345);
    made->Set("m", Money::FromUnits(-1234500));
    made->Set("d", DateTime::Parse("2024-03-15 10:30:05").value());
    made->Set("x", "2024-02-29");
    made->Set("h", Html::Trusted("<i>粗</i>"));
    made->SetLines("l", "一\n二\r\n<三>");
    return made;
  }();
  return *values;
}

// The pieces of a parse, laid end to end, are the text it came from.
std::string Reassemble(const Template& page) {
  std::string text;
  for (const BlockTag& tag : page.tags()) text += tag.before.text() + tag.whole.text();
  return text + page.after_tags().text();
}

void Walk(const Template& page, int depth) {
  Require(depth <= 16, "nesting beyond its bound");
  Require(Reassemble(page) == page.flat().text(), "the parse lost or added text");
  const Dictionary none;
  Html unchanged;
  page.flat().Render(none, unchanged);
  Require(unchanged.markup() == page.flat().text(), "a label without a value did not stay");

  Html out;
  page.flat().Render(Values(), out);
  page.flat().Substitute(Values());
  for (const BlockTag& tag : page.tags()) {
    Require(!tag.name.empty(), "a tag without a name");
    tag.before.Render(Values(), out);
    const std::string parameters = tag.parameters.Substitute(Values());
    for (const char* key : {"num", "col", "len", "type"}) ReadBlockParam(parameters, key);
    Walk(*tag.inner, depth + 1);
  }
  page.after_tags().Render(Values(), out);
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Template page(text);
  Require(page.flat().text() == text, "the flat text differs from the input");
  Walk(page, 0);
  ReadPageBlockParam(page, "productlist", "num");
  Html includes;
  LabelText(std::string(text), "$").Render(Values(), includes);
  return 0;
}
