/*
 * Renders short templates with a small registry of its own and compares the markup exactly. Each
 * case is a pair of template and expected output, both in bracket shorthand, so a tag that should
 * survive as text reads the same on both sides. The cases share one set of page values and flags,
 * set up once inside a single request.
 */
#include "templating/renderer.h"

#include <ranges>

#include "platform/text.h"
#include "support/test_shop.h"
#include "templating/template.h"

namespace kestrune {
namespace {

// Rows 1 to `num`, each with its number in {n} and the parameter `say` in {said}.
void BlockCount(Block& block) {
  // Without `num` there are no rows, as the last grid case shows. RenderRows itself handles the
  // other layout parameters, such as `col`.
  block.RenderRows(std::views::iota(0, static_cast<int>(block.PositiveParam("num"))),
                   [&](int, Row& row) {
                     row.values.Set("n", row.number);
                     row.values.Set("said", block.Param("say"));
                   });
}

class Rendering : public ShopTest {
 protected:
  // In the cases, [name(parameters)] and [/name] stand for the Begin and End tags.
  static std::string WithTags(std::string text) {
    // The closing form must be replaced first, or "[/" would turn into a Begin tag with a slash.
    // Cases cannot contain literal square brackets.
    text = ReplaceAll(ReplaceAll(text, "[/", "<!--End:"), "[", "<!--Begin:");
    return ReplaceAll(text, "]", "-->");
  }

  void ExpectOutputs(const std::vector<std::pair<std::string, std::string>>& cases) {
    // "gone" has no render function and yields nothing. "own" belongs to a page of its own, so
    // elsewhere its tags stay as text, though labels inside them are still filled in.
    const BlockRegistry registry = {{"count", {BlockCount}},
                                    {"again", {BlockCount}},
                                    {"gone", {nullptr}},
                                    {"own", {BlockCount, BlockDefinition::kOwnPage}}};
    shop.Run([&](RequestContext& ctx) {
      ctx.values.Set("name", "中文abc");
      ctx.values.Set("raw", "A<b>&{name}");
      ctx.values.Set("html", Markup("<b>x</b>"));
      ctx.values.SetLines("lines", "a\n<");
      ctx.values.Set("day", At("2006-01-05"));
      // Has the same name as the row value of BlockCount, so the output tells whether a label was
      // filled from the row or from the page.
      ctx.values.Set("n", "page");
      ctx.flags.Set("type", 2);
      for (const auto& [text, expected] : cases) {
        Html out;
        RenderTemplate(ctx, registry, Template(WithTags(text)), ctx.values, ctx.flags, out);
        EXPECT_EQ(out.markup(), WithTags(expected)) << text;
      }
    });
  }
};

// A length counts a Chinese character as two: {name:3} has room for 中 alone and {name:5} for 中文a.
// Cutting comes before encoding, so {raw:2} is A&lt; and not a broken entity. Text that a value
// brings in is not searched for labels again.
TEST_F(Rendering, Labels) {
  ExpectOutputs({
      {"{NAME}{name:}{nam}{name :5}{ name}{name\n}", "中文abc中文abc{nam}{name :5}{ name}{name\n}"},
      {"{name:3}|{name:5}|{name:0}|{name:yyyy}", "中|中文a||中文abc"},
      {"{day:yy/m}", "06/1"},
      {"{raw}|{raw:2}|{html}|{lines}", "A&lt;b&gt;&amp;{name}|A&lt;|<b>x</b>|a<br>&lt;"},
      {"a{color:{n}}", "a{color:page}"},
  });
}

TEST_F(Rendering, TagsAndConditions) {
  // Inside a block, conditions look at the row's flags: `last` is known there, but the page's
  // `type` is not, so that tag stays. A Begin tag pairs with the first End tag of its name, so a
  // block nested in its own kind closes early and leaves the last End tag as text.
  ExpectOutputs({
      {"<!--  bEGIN:Count(NUM : 2;num:3)  -->{n}<!-- end:COUNT -->{n}", "12page"},
      {"[count(num:1;say:{RAW})]{said}[/count]", "A&lt;b&gt;&amp;{name}"},
      {"[count(num:2)]{n}[again(num:{n})]-{n}[/again];[/count]", "1-1;2-1-2;"},
      {"[count(num:2)][is(last:1)]{n}[/is][is(type:2)]x[/is][/count]",
       "[is(type:2)]x[/is]2[is(type:2)]x[/is]"},
      {"[is(Type:1, 2)]a[/is][is(type:02,12)]b[/is][is(type:2:3)]c[/is]", "a[is(type:2:3)]c[/is]"},
      {"[is(type:2)][count(num:1)]{n}[/count][/is]", "[count(num:1)]page[/count]"},
      {"[gone()]x[/gone][own(num:1;x:{n})]{n}[/own]", "[own(num:1;x:page)]page[/own]"},
      {"[count(num:1)]{n}", "[count(num:1)]page"},
      {"[count(num:1)][/count]", "[count(num:1)][/count]"},
      {"[count(num:\n1)]x[/count]", "[count(num:\n1)]x[/count]"},
      {"[count(num:1;say:a)b)]{said}[/count]", "a)b"},
      {"[count(num:1)]x[/countx]y[/count]", "x[/countx]y"},
      {"[count(num:2)]a[count(num:1)]b[/count]c[/count]",
       "a[count(num:1)]ba[count(num:1)]bc[/count]"},
      {"[count(num:1)]a[/count]\n[count(num:2)]{n}[/count]", "a\n12"},
  });
}

// Shapes that would make a parse search the rest of the text again for each broken tag.
TEST_F(Rendering, ThousandsOfBrokenTagsAreText) {
  const auto times = [](int count, const std::string& text) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
  };
  // The first text has complete Begin tags without an End; in the second the Begin tags themselves
  // are never closed.
  for (const std::string& text :
       {times(100'000, "[count(num:1)]x"), times(100'000, "<!--Begin:count(x)")}) {
    ExpectOutputs({{text, text}});
  }
}

TEST_F(Rendering, Grids) {
  ExpectOutputs({
      {"[count(num:4;col:3)]{n}[/count]", "123</tr><tr>4<td></td><td></td>"},
      {"[count(num:3;col:3)]{n}[/count]", "123"},
      {"[count(col:3)]{n}[/count]", ""},
  });
}

TEST_F(Rendering, EndlessNestingIsText) {
  std::string text = "x";
  for (int depth = 0; depth < 2000; ++depth) {
    // Each level needs its own name, because a repeated one would pair with the innermost End tag
    // and not nest.
    const std::string name = "t" + std::to_string(depth);
    text = "[" + name + "()]" + text + "[/" + name + "]";
  }
  ExpectOutputs({{text, text}});
}

}  // namespace
}  // namespace kestrune
