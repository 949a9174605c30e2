/*
 * Pins down number parsing, money, dates, GBK conversion and the escaping of text, mostly as pairs
 * of input and expected result. The tests share no fixture, so each stands alone.
 */
#include "platform/code_page.h"
#include "platform/number.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

TEST(Numbers, RoundHalfToEvenAndRefuseWhatDoesNotFit) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A comma must be followed by a
  // full group of three digits, so "1,000" is read and "1,2" is refused. An empty optional means
  // refused.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {" 12 ", 12},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.51", -3},
      {".4", 0},
      {"1,000", 1000},
      {"2e3", 2000},
      {"1e-999", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", {}},
      {"1e19", {}},
      {"", {}},
      {"5-", {}},
      {"1,2", {}},
      {"1, 200", {}},
      {"0x10", {}},
      {"nan", {}},
      {"１２", {}},
      {".", {}},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(ParseInteger(text), number) << text;
  EXPECT_FALSE(IsNumeric("1e999"));
  // 0.4 rounds to 0, which is not positive, and 2147483648 is one more than a 32-bit int holds;
  // both give the fallback.
  EXPECT_EQ(ParsePositiveInt("0.4", 7), 7);
  EXPECT_EQ(ParsePositiveInt("2147483648", 7), 7);

  // Unlike ParseInteger, this refuses a fraction instead of rounding it, so 1e-999 is no longer 0.
  const std::pair<const char*, std::optional<std::int64_t>> whole[] = {
      {"2.00", 2}, {"2e3", 2000}, {".0", 0}, {"2.5", {}}, {"1e-999", {}}, {"x", {}}};
  for (const auto& [text, number] : whole) EXPECT_EQ(ParseWholeNumber(text), number) << text;
}

TEST(Money, IsExactAndChecked) {
  EXPECT_EQ(Yuan("0.1") + Yuan("0.2"), Yuan("0.3"));
  EXPECT_EQ(Yuan("19.99").Scaled(9.5, 10), Yuan("18.9905"));
  EXPECT_EQ(Yuan("99999999999999").ToString(), "99999999999999");
  EXPECT_EQ(Yuan("-0.5").ToString(), "-0.5");
  // Here a half is rounded up, not to even, and a negative amount that rounds to zero loses its
  // sign.
  EXPECT_EQ(Yuan("1.005").ToFixed(), "1.01");
  EXPECT_EQ(Yuan("-0.004").ToFixed(), "0.00");
  EXPECT_EQ(Money::Parse("1e15"), std::nullopt);
  EXPECT_THROW(Yuan("9e14") + Yuan("9e14"), Overflow);
  EXPECT_THROW(Yuan("9e14") * 2, Overflow);
  // A zero divisor is reported as Overflow too.
  EXPECT_THROW(Yuan(1).Scaled(1, 0), Overflow);
}

TEST(DateTime, ReadsUnpaddedDatesAndOnlyRealOnes) {
  EXPECT_EQ(At("2024-1-5").ToString(), "2024-01-05 00:00:00");
  EXPECT_EQ(At("1969年12月31日 8:03").ToString(), "1969-12-31 08:03:00");
  for (const char* text :
       {"2023-2-29", "2024-13-1", "2024-1-5 24:00", "2024-1-5x", "24-1-5", "7"}) {
    EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
  }
  // The first of March 2024 is a Friday, and its week starts on the Sunday before, at midnight.
  EXPECT_EQ(At("2024-03-01 10:00").StartOfWeek(), At("2024-02-25"));
  EXPECT_EQ(At("2024-03-01").PlusDays(INT64_MIN), At("0001-01-01"));
}

TEST(CodePage, KeepsTrailBytesThatLookLikePunctuation) {
  // The second GBK byte of 運 is the code of a backslash, so a bytewise search would take it for
  // one.
  EXPECT_EQ(ToGbk("abcdefgh中文|運\\😀"), "abcdefgh\xD6\xD0\xCE\xC4|\xDF\\\\?");
  EXPECT_EQ(FromGbk("\xDF\\\\"), "運\\");
  // A stray lead byte must not swallow the quote that follows it.
  EXPECT_EQ(FromGbk("\xD6'\xFF"), "?'?");
  EXPECT_FALSE(IsValidGbk("\xD6"));
  EXPECT_FALSE(IsValidGbk(std::string("a\0", 2)));
  EXPECT_EQ(ToGbk("\xE0\x80\xBC"), "???");  // an overlong "<"
  // Three for "abc", two for each Chinese character and one for the emoji.
  EXPECT_EQ(GetTextWidth("abc中文😀"), 8);
}

TEST(Html, EncodesPlainTextForWhereItLands) {
  // Braces inside an argument are not filled again, and an argument that is already Markup is not
  // encoded twice.
  EXPECT_EQ(Markup("<a title='{}'>{}</a>{x}", "'\"<&>{}", Markup("<b>{}</b>", 5)).markup(),
            "<a title='&#39;&quot;&lt;&amp;&gt;{}'><b>5</b></a>{x}");
  EXPECT_EQ(EncodeHtml("a\r\n<").markup(), "a\r<br>&lt;");
  EXPECT_EQ(InScript("'\\\n</script>&").markup(), "\\'\\\\\\n\\x3c/script>&");
  // Script escaping comes first and HTML encoding second, since a browser decodes the attribute
  // before it runs the script.
  EXPECT_EQ(InHandler("&#39;'").markup(), "&amp;#39;\\&#39;");
  EXPECT_EQ(MakeUrl("?t=a", {{"q", "中 &"}, {"n", 2}}), "?t=a&q=%D6%D0%20%26&n=2");
  EXPECT_EQ(SafeLink("\x01 jAva\nscript:x()"), "#");
}

}  // namespace
}  // namespace kestrune
