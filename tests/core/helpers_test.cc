/*
 * Pins down the small helpers that pages build on: formatting prices and dates, checking input,
 * hashing, writing scripts and select boxes, and splitting uploads. Most cases are pairs of input
 * and exact result, picked at the edges of a rule. Several turn on code page 936, where the second
 * byte of a character can be a backslash.
 */
#include "core/formats.h"
#include "core/md5.h"
#include "core/output.h"
#include "core/select_box.h"
#include "core/site_address.h"
#include "core/upload.h"
#include "core/validators.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

TEST(Formats, PricesFollowThePrecisionAndAlwaysShowTwoDecimals) {
  TestShop shop;
  // The results fit adding half a unit and cutting toward zero. So -12.344 is -1234.4 cents, plus
  // a half -1233.9, cut to -1233.
  const std::tuple<int, const char*, const char*> cases[] = {
      {2, "12.345", "12.35"},   {1, "12.345", "12.30"},         {0, "12.5", "13.00"},
      {2, "-12.344", "-12.33"}, {2, "1234567", "1,234,567.00"}, {2, "-123.005", "-123.00"}};
  for (const auto& [precision, amount, shown] : cases) {
    shop.SetConfig({{"d_priceprecision", precision}});
    shop.Run([&](RequestContext& ctx) { EXPECT_EQ(FormatPrice(ctx, Yuan(amount)), shown); });
  }
}

TEST(Formats, DatesAndTruncation) {
  const DateTime moment = At("2006-01-05 08:03:09");
  EXPECT_EQ(FormatDateByCode(moment, DateStyle::kChineseDateTime), "2006年01月05日 08:03:09");
  EXPECT_EQ(FormatDateByCode("no date", DateStyle::kDate), "");
  // Doubled letters pad with a zero and single ones do not. The D of Date is replaced as well,
  // even inside a word, but a single y stays.
  EXPECT_EQ(FormatDateByPattern("2006-1-5 8:03", "YY.MM m/d h:i Date y"), "06.01 1/5 8:3 5ate y");
  // A Chinese character counts as two, so the text is 11 wide. Two characters and the dots take 7;
  // a third would make 9.
  EXPECT_EQ(TruncateText("一二三四abc", 8), "一二...");
  EXPECT_EQ(TruncateText("一二三四", 8), "一二三四");
}

TEST(Validators, AcceptOnlyWhatTheShopDoes) {
  for (const char* good : {"A_b-c@d.e.COM", "a@b.cn"}) EXPECT_TRUE(IsValidEmail(good)) << good;
  for (const char* bad : {"a@b.info", "a..b@c.cn", ".a@b.cn", "a@b.cn.", "a@b@c.cn", "a+b@c.cn",
                          "@b.cn", "a@com", "a@b.cn\r\n"}) {
    EXPECT_FALSE(IsValidEmail(bad)) << bad;
  }
  EXPECT_TRUE(IsSafeName("運_1@a.b"));  // the first character's second byte is a backslash
  EXPECT_FALSE(IsSafeName("张\u3000三"));
  EXPECT_TRUE(IsDigitString("0"));
  for (const char* bad : {"007", " 1", ""}) EXPECT_FALSE(IsDigitString(bad)) << bad;
  // Quotes, the semicolon and the outer blanks go, but the tab stays.
  EXPECT_EQ(SafeRequestText(" \tO'Ne;il\" "), "\tONeil");
  EXPECT_EQ(ParseIdList("3, 5,8"), (IdList{3, 5, 8}));
  // One bad entry spoils the whole list, as do a leading zero and a number beyond 64 bits.
  for (const char* bad : {"", "1,", "1.5", "-1", "3, 02", "99999999999999999999"}) {
    EXPECT_EQ(ParseIdList(bad), std::nullopt) << bad;
  }
}

TEST(HashMd5, IsMd5OverTheCodePage936Bytes) {
  EXPECT_EQ(HashMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HashMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // At 56 bytes the length no longer fits into the first 64-byte block, so the padding needs a
  // second one.
  EXPECT_EQ(HashMd5(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  // The MD5 of B1 B1 BE A9 78 and of B1 B1 BE A9 79.
  EXPECT_EQ(HashMd5("北京x"), "bec355b4a48b7eb3adb608be34c62f03");
  EXPECT_EQ(HashMd5("北京y"), "daba854057e18d362962ef0ba469e853");
  EXPECT_EQ(HashMd5("😀"), HashMd5("?"));
}

TEST(Output, ScriptsCannotBeBrokenOutOf) {
  TestShop shop({.server_settings = "public_address = 'https://shop.example:8443'"});
  // Writing the bracket as \x3c keeps the text from closing the script element early.
  EXPECT_EQ(shop.Run([](RequestContext& ctx) { AlertAndGoBack(ctx, "'</script>"); }).text,
            "<script language=javascript>alert('\\'\\x3c/script>\\n\\n系统将自动返回前一页面...');"
            "history.back();</script>");
  // Each CRLF starts a new write, while a single line feed is escaped within one.
  EXPECT_EQ(WrapInDocumentWrite(Html::Trusted("a\\\"\r\nb\nc")),
            "document.write(\"a\\\\\\\"\");\r\ndocument.write(\"b\\nc\");\r\n");
  EXPECT_EQ(BuildSelectBox("n", {{1, "<a>"}, {"\"", "b"}}, "1", "-").markup(),
            "<select name='n' size=1><option value=''>-</option><option value=\"1\" selected>"
            "&lt;a&gt;</option><option value=\"&quot;\">b</option></select>");
  shop.Run(
      [](RequestContext& ctx) { EXPECT_EQ(GetSiteBaseUrl(ctx), "https://shop.example:8443/"); });
}

TEST(Upload, SplitsABodyAndOffersNothingOfABrokenOne) {
  const std::string body =
      "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\xD6\xD0\r\n"
      "--B\r\nContent-Disposition: form-data; name=\"A\"\r\n\r\n\r\n"
      "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"C:\\d\\\xDF\\.JPG\"\r\n"
      "Content-Type: image/jpeg\r\n\r\n\r\n--x\r\n\r\n"
      "--B--";
  Upload upload;
  ASSERT_EQ(upload.GetData(body, 0), Upload::kNone);
  // Field names ignore case, so a and A are one field whose values are joined with a comma.
  EXPECT_EQ(upload.Form("a"), "中, ");
  const UploadFile& file = *upload.File("F");
  // The path must be split by characters: the second byte of 運 is a backslash, but not a
  // separator.
  EXPECT_EQ(file.FilePath + "|" + file.FileName + "|" + file.FileExt, "C:\\d\\|運.JPG|JPG");
  EXPECT_EQ(file.FileType, "image/jpeg");
  EXPECT_EQ(file.Data, "\r\n--x\r\n");
  EXPECT_FALSE(file.SaveToFile("/absent-folder/x"));

  // The limit is one byte below the body's size; the 0 above sets none.
  EXPECT_EQ(Upload().GetData(body, std::ssize(body) - 1), Upload::kTooLarge);
  // Every shorter piece of the body must yield no file at all, not a partial one.
  for (std::size_t length = 0; length < body.size(); ++length) {
    Upload cut;
    ASSERT_EQ(cut.GetData(std::string_view(body).substr(0, length), 0), Upload::kNoData) << length;
    ASSERT_EQ(cut.File("f"), nullptr);
  }
}

}  // namespace
}  // namespace kestrune
