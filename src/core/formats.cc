/*
 * Turns amounts, prices, dates and flags into what the pages show. A price is first rounded to the
 * configured step and then grouped like an amount. A date style is looked up as a pattern and goes
 * through the same token reader as a pattern given directly.
 */
#include "core/formats.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/text.h"

namespace kestrune {
namespace {

std::string_view PatternOf(DateStyle style) {
  constexpr std::pair<DateStyle, std::string_view> kPatterns[] = {
      {DateStyle::kDateTime, "yyyy-mm-dd hh:ii:ss"},
      {DateStyle::kDate, "yyyy-mm-dd"},
      {DateStyle::kTime, "hh:ii:ss"},
      {DateStyle::kChineseDate, "yyyy年mm月dd日"},
      {DateStyle::kChineseDateTime, "yyyy年mm月dd日 hh:ii:ss"},
      {DateStyle::kChineseMonthDay, "mm月dd日 "},
      {DateStyle::kMonthDay, "mm-dd"},
      {DateStyle::kCompactDateTime, "yyyymmddhhiiss"},
      {DateStyle::kCompactMonth, "yyyymm"},
  };
  for (const auto& [known, pattern] : kPatterns) {
    if (known == style) return pattern;
  }
  // A style outside the table has an empty pattern and so prints as empty text.
  return "";
}

}  // namespace

std::string FormatAmount(Money amount) {
  std::string text = amount.ToFixed();
  const std::size_t first_digit = text.starts_with('-') ? 1 : 0;
  // Commas go in from the right, three digits at a time: "1234567.00" becomes "1234,567.00" and
  // then "1,234,567.00". Comparing with the first digit's place keeps "-123.00" from turning into
  // "-,123.00".
  for (std::size_t end = text.find('.'); end > first_digit + 3;) text.insert(end -= 3, ",");
  return text;
}

Money RoundPrice(const RequestContext& ctx, Money amount) {
  // Steps are in Money's units: precision 0 rounds to 10000 units, and precision 4 has a step of
  // 1, which changes nothing. The clamp keeps a setting outside 0 to 4 within the array.
  constexpr std::int64_t kSteps[] = {10000, 1000, 100, 10, 1};
  const std::int64_t step =
      kSteps[std::clamp<std::int64_t>(ctx.config().Int("d_priceprecision"), 0, 4)];
  // At a step of 100, 12350 units become 12400, while 12349 become 12300.
  return Money::FromUnits(CheckedAdd(amount.units(), step / 2) / step * step);
}

std::string FormatPrice(const RequestContext& ctx, Money amount) {
  return FormatAmount(RoundPrice(ctx, amount));
}

std::string FormatDateByCode(const Value& date, DateStyle style) {
  return FormatDateByPattern(date, PatternOf(style));
}

std::string FormatDateByPattern(const Value& date, std::string_view pattern) {
  const std::optional<DateTime> moment = date.ToDate();
  if (!moment) return {};
  const DateTime::Fields f = moment->fields();
  // The first match wins, so the longer token must stand before the shorter one that begins it.
  // With "m" ahead of "mm", March would print as "33" instead of "03".
  const std::pair<std::string_view, int> tokens[] = {
      {"yyyy", f.year}, {"yy", f.year % 100}, {"mm", f.month},  {"m", f.month},
      {"dd", f.day},    {"d", f.day},         {"hh", f.hour},   {"h", f.hour},
      {"ii", f.minute}, {"i", f.minute},      {"ss", f.second}, {"s", f.second}};
  std::string text;
  while (!pattern.empty()) {
    const auto* token = std::ranges::find_if(
        tokens, [&](const auto& known) { return StartsWithIgnoreCase(pattern, known.first); });
    if (token == std::end(tokens)) {
      // Copies one byte at a time; the bytes of a character such as 年 match no token and so come
      // out together, in order.
      text += pattern.front();
      pattern.remove_prefix(1);
      continue;
    }
    // Two-letter tokens are padded to two digits, so the year 2006 gives "06" for yy; single
    // letters and yyyy are not.
    if (token->first.size() == 2 && token->second < 10) text += '0';
    text += std::to_string(token->second);
    pattern.remove_prefix(token->first.size());
  }
  return text;
}

std::string TruncateText(std::string_view text, std::int64_t width) {
  if (GetTextWidth(text) <= width) return std::string(text);
  // The dots take three columns of the width: of 10, the text gets 7.
  return std::string(TruncateToWidth(text, width - 3)) + "...";
}

Html FormatFlagMark(bool set) {
  return set ? Markup("<span class=red>√</span>") : Markup("<span class=gray>×</span>");
}

}  // namespace kestrune
