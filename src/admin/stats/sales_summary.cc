/*
 * Renders the sales report at three levels: all years, the months of one year and the days of one
 * month. The three handlers differ only in the View and Range they pass to WriteView, which reads
 * paid orders grouped into periods, sorts them in place and writes a summary table and a detail
 * table. Links in the detail table lead from a year to its months and from a month to its days.
 * Periods without a paid order have no row, so they count neither in the averages nor in the
 * number of periods.
 */
#include "admin/stats/sales_summary.h"

#include <algorithm>

#include "admin/common/page.h"
#include "admin/stats/report_month.h"
#include "core/admin_frame.h"
#include "core/formats.h"
#include "core/orders.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kUrl[] = "?m=admin_statsellsummary";

// One group of the query. first_sale is the earliest order time in it and stands for the whole
// period: labels and links are made from its date.
struct Period {
  DateTime first_sale;
  Money money;
  Money quantity;  // a count; as Money, both measures share their exact arithmetic and text form
};

using Periods = std::vector<Period>;
using Measure = Money Period::*;

// What tells the year, month and day views apart.
struct View {
  int key_length;  // how much of "2024-03-15" names a period
  const char* label_pattern;
  Html (*period_cell)(DateTime, const std::string& label);
  std::string unit;          // 年销售汇总表
  const char* counted_unit;  // 共3天
  const char* average_heading;
  const char* period_heading;
  std::string period_name;  // 按月份升序
  const char* detail_hint;
};

// The part of the calendar that a request looks at.
struct Range {
  DateTime from;
  DateTime to;  // the last moment inside
  std::string url;
};

Html YearCell(DateTime moment, const std::string& label) {
  return LinkTo(MakeUrl(kUrl, {{"action", "month"}, {"year", moment.fields().year}}), label);
}

Html MonthCell(DateTime moment, const std::string& label) {
  const DateTime::Fields date = moment.fields();
  return LinkTo(MakeUrl(kUrl, {{"action", "day"}, {"year", date.year}, {"month", date.month}}),
                label);
}

Html DayCell(DateTime moment, const std::string& label) {
  return label + (moment.weekday() == 6 ? "(星期六)" : moment.weekday() == 0 ? "(星期天)" : "");
}

const View kByYear = {4,      "yyyy年", YearCell,
                      "年",   "年",     "平均销售",
                      "年份", "年份",   "默认按年排序，年份带有链接，点击可查看该年的按月统计数据"};
const View kByMonth = {
    7,      "yyyy年m月", MonthCell,
    "月",   "月",        "平均月销售",
    "年月", "月份",      "默认按月份排序，月份带有链接，点击可查看该月的按天统计数据"};
const View kByDay = {
    10,     "yyyy-mm-dd", DayCell,
    "日",   "天",         "平均日销售",
    "日期", "日期",       "默认按日期排序，日期带有链接，点击可查看该日的按小时统计数据"};

std::string Label(const View& view, DateTime moment) {
  return FormatDateByPattern(moment, view.label_pattern);
}

// In date order.
Periods ReadPeriods(Database& db, const View& view, const Range& range) {
  Periods periods;
  // The length cuts the text of d_addtime to the period's name: 7 makes 2024-03-15 count under
  // 2024-03. Group and order by 1 mean that cut text, whose zero-padded form sorts by date. Both
  // ends of between are included.
  for (const DbRow& row :
       db.Query("select substr(cast(d_addtime as text), 1, cast(? as integer)), min(d_addtime) as "
                "first_sale,"
                " sum(d_totalmoney) as money, sum(d_totalnum) as quantity from Kestrune_Order"
                " where d_state >= ? and d_addtime between ? and ? group by 1 order by 1",
                view.key_length, kOrderPaid, range.from, range.to)) {
    // An order without d_addtime fails the between, so each group has a time and value() finds
    // one.
    periods.push_back(
        {row.Date("first_sale").value(), row.Amount("money"), Yuan(row.Int("quantity"))});
  }
  return periods;
}

// The part of the range between the shop's first sale and its last.
Range CoveredPart(Database& db, Range range) {
  // Looks at paid orders of all time, not only those in the range. A sort direction cannot be a
  // bound value, so it comes as SqlText.
  const auto sale = [&](const SqlText& direction) {
    return db
        .Scalar(
            "select d_addtime from Kestrune_Order where d_state >= ? and d_addtime is not null"
            " order by d_addtime ? limit 1",
            kOrderPaid, direction)
        .ToDate();
  };
  // Each end moves only inward. If the first sale was on 2024-03-05, the year 2024 starts there;
  // with no sale the range stays as it was.
  range.from = std::max(range.from, sale(Sql("asc")).value_or(range.from));
  range.to = std::min(range.to, sale(Sql("desc")).value_or(range.to));
  return range;
}

// Sorts by the request value order1 and returns the key in force.
std::string SortPeriods(RequestContext& ctx, Periods& periods) {
  std::string key = ToLower(ctx.Param("order1"));
  const Measure measure = key.starts_with("ip") ? &Period::money : &Period::quantity;
  if (key == "ipasc" || key == "pvasc") {
    // Stable, so periods with equal values stay in the date order in which ReadPeriods returned
    // them, in the descending case below too.
    std::ranges::stable_sort(periods, std::less(), measure);
  } else if (key == "ipdesc" || key == "pvdesc") {
    std::ranges::stable_sort(periods, std::greater(), measure);
  } else if (key == "datedesc") {
    // Enough for newest first, because the periods arrive oldest first.
    std::ranges::reverse(periods);
  } else {
    // Other text, or none, keeps the date order and is replaced by this key, so the caller sees
    // only one of six known keys.
    return "dateasc";
  }
  return key;
}

Money Total(const Periods& periods, Measure measure) {
  Money total;
  for (const Period& period : periods) total += period.*measure;
  return total;
}

// At most 15 significant digits and never in exponent form, which a browser would read as a far
// wider bar: "0.0000121499971581157", not "1.21499971581157e-05".
std::string PlainDecimal(double number) {
  const std::optional<Decimal> decimal = Decimal::Parse(FormatNumber(number));
  if (!decimal) return "0";
  std::string text = decimal->digits;
  // The number is digits times ten to the exponent, so this counts the digits before the point.
  // 12.5 is 125 and -1, which gives 2; in the example above, 15 digits and -19 give -4, hence four
  // zeros after "0.".
  const std::int64_t whole_digits = std::ssize(text) + decimal->exponent;
  if (decimal->exponent >= 0) {
    text.append(static_cast<std::size_t>(decimal->exponent), '0');
  } else if (whole_digits <= 0) {
    text = "0." + std::string(static_cast<std::size_t>(-whole_digits), '0') + text;
  } else {
    text.insert(static_cast<std::size_t>(whole_digits), ".");
  }
  return decimal->negative ? "-" + text : text;
}

Html BuildPercentBar(Money value, Money total, int bar_number) {
  // A zero total would divide by zero, so the share is then 0. Otherwise 30 of 120 gives 0.25: a
  // bar 12.5 wide, since 50 is the full width, and a text of 25 percent.
  const double ratio = total == Money() ? 0 : value.ToDouble() / total.ToDouble();
  return Markup("<img border=0 align=absmiddle height=10 width='{}' src='admin/bar{}.gif'> {}%",
                PlainDecimal(50 * ratio), bar_number,
                total == Money() ? "0.0" : Yuan(100).Scaled(ratio).ToFixed());
}

// Of equal periods, the first shown is named.
Html SummaryRow(std::string_view caption, const View& view, const Periods& periods,
                Measure measure) {
  constexpr std::int64_t kCent = Money::kUnitsPerYuan / 100;
  const Money total = Total(periods, measure);
  // Integer division in money units, then cut down to a whole cent: 10.00 yuan over 3 periods
  // becomes 3.33. An empty list would divide by zero here and leave the two lookups below with no
  // element to point at.
  const Money average = Money::FromUnits(total.units() / std::ssize(periods) / kCent * kCent);
  const Period& highest = *std::ranges::max_element(periods, {}, measure);
  const Period& lowest = *std::ranges::min_element(periods, {}, measure);
  return Markup(
      "<tr align=center><td>{}</td><td>{}</td><td>{}</td><td>{} [{}]</td><td>{} [{}]</td></tr>",
      caption, total, average, highest.*measure, Label(view, highest.first_sale), lowest.*measure,
      Label(view, lowest.first_sale));
}

void WriteSummaryTable(RequestContext& ctx, const View& view, const Range& covered,
                       const Periods& periods) {
  ctx.Write(
      "<table cellspacing=1 align=center class='list'><tr><th colspan=6 align=left>{}销售汇总表 "
      "<span>(有效查询时段：{}至{} 有效统计{}数：共{}{})</span></th></tr>",
      view.unit, Label(view, covered.from), Label(view, covered.to), view.counted_unit,
      periods.size(), view.counted_unit);
  ctx.Write(
      "<tr align=center><td></td><td>总销售</td><td>{}</td><td>最高{}销售 [{}]</td>"
      "<td>最低{}销售 [{}]</td></tr>{}{}</table>",
      view.average_heading, view.unit, view.period_heading, view.unit, view.period_heading,
      SummaryRow("销售额", view, periods, &Period::money),
      SummaryRow("销售量", view, periods, &Period::quantity));
}

// A column's two arrows; the one in force is a marker instead of a link.
Html SortLinks(const Range& range, const std::string& column, const std::string& name,
               const std::string& active_key) {
  const auto arrow = [&](const std::string& key, std::string_view image, std::string_view way) {
    Html picture = Markup("<img border=0 align=absmiddle src='admin/{}{}.gif'>", image,
                          key == active_key ? "1" : "");
    if (key == active_key) return picture;
    // The #1 is the anchor that WriteDetailTable opens with, so a sorted page comes back at the
    // table.
    return Markup("<a href='{}#1' title='按{}{}'>{}</a>", MakeUrl(range.url, {{"order1", key}}),
                  name, way, picture);
  };
  // The column names date, ip and pv, with asc or desc added, must give the keys that SortPeriods
  // knows.
  return Markup("&nbsp;{}&nbsp;{}", arrow(column + "asc", "u", "升序"),
                arrow(column + "desc", "d", "降序"));
}

void WriteDetailTable(RequestContext& ctx, const View& view, const Range& range,
                      const Periods& periods, const std::string& sort_key) {
  ctx.Write(
      "<a name=1></a><br><table cellspacing=1 align=center class='list'>"
      "<tr><th colspan=5 align=left>{}销售明细表<span> ({})</span></th></tr>"
      "<tr><td width='20%'>{}{}</td><td width='20%'>销售额{}</td><td "
      "width='20%'>销售额所占比例</td>"
      "<td width='20%'>销售量{}</td><td width='20%'>销售量所占比例</td></tr>",
      view.unit, view.detail_hint, view.period_heading,
      SortLinks(range, "date", view.period_name, sort_key),
      SortLinks(range, "ip", "销售额", sort_key), SortLinks(range, "pv", "销售量", sort_key));
  const Money all_money = Total(periods, &Period::money);
  const Money all_quantity = Total(periods, &Period::quantity);
  for (const auto& [first_sale, money, quantity] : periods) {
    ctx.Write("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
              view.period_cell(first_sale, Label(view, first_sale)), money,
              BuildPercentBar(money, all_money, 1), quantity,
              BuildPercentBar(quantity, all_quantity, 2));
  }
  ctx.Write("</table>");
}

void WriteView(RequestContext& ctx, const View& view, const Range& range) {
  Periods periods = ReadPeriods(ctx.db(), view, range);
  // SummaryRow cannot work on an empty list, so this return must stay ahead of the tables.
  if (periods.empty()) return WriteMessageBox(ctx, "指定时间段没有数据！", {});
  const std::string sort_key = SortPeriods(ctx, periods);
  WriteSummaryTable(ctx, view, CoveredPart(ctx.db(), range), periods);
  WriteDetailTable(ctx, view, range, periods, sort_key);
}

// The last whole second of the month, 2024-02-29 23:59:59 for February 2024, because the query
// includes its upper end.
DateTime EndOfMonth(DateTime moment) { return StartOfNextMonth(moment).PlusSeconds(-1); }

void AdminStatSellSummaryYear(RequestContext& ctx) {
  // Years 1 and 9999 leave the query practically unlimited; CoveredPart narrows the heading to the
  // dates of actual sales.
  WriteView(ctx, kByYear,
            {*DateTime::From({1}), *DateTime::From({9999}), MakeUrl(kUrl, {{"action", "year"}})});
}

void AdminStatSellSummaryMonth(RequestContext& ctx) {
  const std::string year = ctx.Param("year");
  // RequireMonthStart checks the year before WriteView runs a query, so a bad one is refused here.
  WriteView(ctx, kByMonth,
            {RequireMonthStart(year, "1"), EndOfMonth(RequireMonthStart(year, "12")),
             MakeUrl(kUrl, {{"action", "month"}, {"year", year}})});
}

void AdminStatSellSummaryDay(RequestContext& ctx) {
  const std::string year = ctx.Param("year");
  const std::string month = ctx.Param("month");
  const DateTime start = RequireMonthStart(year, month);
  WriteView(ctx, kByDay,
            {start, EndOfMonth(start),
             MakeUrl(kUrl, {{"action", "day"}, {"year", year}, {"month", month}})});
}

}  // namespace

void AdminStatSellSummary(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "销售统计>>销售汇总统计");
  // The value action=year, which the year view's own links carry, is not in the table and is left
  // to the last argument.
  RunAction(ctx, {{"month", AdminStatSellSummaryMonth}, {"day", AdminStatSellSummaryDay}},
            AdminStatSellSummaryYear);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
