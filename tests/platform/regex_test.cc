/*
 * Checks searching and replacing on UTF-8 text, including patterns that must be stopped before
 * they run too long.
 */
#include "platform/regex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using ::testing::ElementsAre;

TEST(Regex, FindsMatchesWithByteOffsetsAndEveryGroup) {
  const auto matches = Regex(R"(id=([0-9]+)(&p)?)").FindAll("新闻ID=12&p id=7");
  ASSERT_EQ(matches.size(), 2u);
  // Offsets count bytes: the two Chinese characters before the match take three each. Matching
  // ignores case, so "id" finds "ID".
  EXPECT_EQ(matches[0].offset, 6u);
  EXPECT_EQ(matches[0].value, "ID=12&p");
  EXPECT_THAT(matches[0].groups, ElementsAre("12", "&p"));
  EXPECT_THAT(matches[1].groups, ElementsAre("7", ""));
}

TEST(Regex, Replaces) {
  // In the second case $2$1 gives "1x", $& the whole match and $$ one dollar sign, while $3 names
  // no group and stays as written. A dot does not match a line break, and $ does not match before
  // a final one.
  const struct {
    const char *text, *pattern, *replacement, *expected;
  } cases[] = {
      {"a<BR><br>b", "(<br>)+", "|", "a|b"},
      {"x=1", "(.)=(.)", "$2$1 $& $$ $3 $", "1x x=1 $ $3 $"},
      {"中文", "x*", "-", "-中-文-"},  // empty matches step over whole characters
      {"<a\nb><c>", "<.+?>", "", "<a\nb>"},
      {"a\n", "a$", "b", "a\n"},
      {"a中b", R"([\u4e00-\u9fa5])", "", "ab"},
      {"", "^$", "empty", "empty"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceByRegex(c.text, c.pattern, c.replacement), c.expected) << c.pattern;
  }
}

TEST(Regex, TellsABadPatternFromAnEndlessSearch) {
  EXPECT_THROW(Regex("(a"), InvalidRegex);
  EXPECT_THROW(Regex("(a+)+$").FindAll(std::string(64, 'a') + "!"), RegexLimitExceeded);
  // Each "a" starts a run to the "<" that then fails, so the work grows with the square of the
  // length.
  EXPECT_THROW(Regex("a[^<]+<b").FindAll(std::string(1 << 20, 'a') + "<cb"), RegexLimitExceeded);
}

TEST(Regex, SearchesAMegabyteLongLine) {
  std::string line;
  while (line.size() < (1 << 20)) line += "<p>文字</p>";
  // One repetition is 13 bytes, 3 + 6 + 4, and holds two tags.
  EXPECT_EQ(Regex("<.+?>").FindAll(line).size(), line.size() / 13 * 2);
  EXPECT_EQ(Regex("<p>.+</p>").FindAll(line).size(), 1u);
}

}  // namespace
}  // namespace kestrune
