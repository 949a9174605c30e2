/*
 * Writes the sales and visit rankings of products, classes and members. Each handler pairs a
 * Report, which says what is ranked and how it is shown, with a Selection that holds the rows as
 * SQL and the user's choice. WriteReport sums the rows by class where needed, sorts and pages
 * them, and RankTable prints the page. The parts meet in the column names d_id, d_name, measure
 * and visits, so a new row source has to supply the ones its report uses.
 */
#include "admin/stats/rank_reports.h"

#include <algorithm>

#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/stats/report_month.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/orders.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// RankTable uses the value as an index into its name headings, so the two orders must agree.
enum class Ranked { kProducts, kClasses, kMembers };
// Decides the figures in a row and, for kBuyRate, two more columns and another sort order.
enum class Shown { kCount, kAmount, kPlainAmount, kBuyRate };

struct Report {
  std::string m;
  std::string title;
  Ranked ranked;
  std::string heading;
  Shown shown = Shown::kCount;
};

// What the request has chosen of a report.
struct Selection {
  SqlText rows;  // d_id, d_name and measure; for products d_classid and visits as well
  UrlParameters parameters;
  Html controls;
};

// The column name serves twice: in the SQL and as the value of ordertype in the address.
struct Counter {
  SqlName column;
  std::string caption;
};

// Order lines are summed per product before the join, so each product gives one row. Lines of 2
// pieces at 10 and 3 at 12 give a quantity of 5, an amount of 56 and a line count of 2. Orders
// below the paid state do not count, and products without a counted line are absent. The period is
// empty or a condition that begins with "and".
SqlText SoldProducts(const SqlText& measure, const SqlText& period) {
  return Sql(
      "select p.d_id, p.d_name, p.d_classid, p.d_clicktimes as visits, s.measure"
      " from (select l.d_productid, ? as measure from Kestrune_Order o"
      " join Kestrune_OrderDetail l on l.d_orderid = o.d_id where o.d_state >= ? ?"
      " group by l.d_productid) as s join Kestrune_Product p on p.d_id = s.d_productid",
      measure, kOrderPaid, period);
}

// Summed over products, not over order lines, so that a product's visits count once. Grouped by
// an expression, because SQLite would otherwise follow the class index and read the products in
// its order rather than the table's, which is four times slower.
SqlText ByClass(const SqlText& products) {
  // The figures are added first and the class names joined afterwards; products whose class has no
  // row drop out there. The inner query needs visits as well as measure, whatever the report
  // shows.
  return Sql(
      "select c.d_id, c.d_name, t.visits, t.measure from (select +d_classid as d_classid,"
      " sum(visits) as visits, sum(measure) as measure from (?) as p group by 1) as t"
      " join Kestrune_ProductClass c on c.d_id = t.d_classid",
      products);
}

Html NumberChoice(std::string_view name, int first, int last, int selected) {
  Options options;
  for (int number = first; number <= last; ++number) options.push_back({number, number});
  return BuildSelectBox(name, options, selected);
}

Selection SelectMonth(RequestContext& ctx, const SqlText& measure) {
  constexpr int kFirstYearOffered = 2005;
  const DateTime::Fields today = ctx.now().fields();
  // Year and month fall back separately: with just year=2023 given in May, the report covers May
  // 2023.
  const auto chosen = [&](std::string_view name, int current) {
    return ctx.Param(name).empty() ? std::to_string(current) : ctx.Param(name);
  };
  const DateTime start =
      RequireMonthStart(chosen("year", today.year), chosen("month", today.month));
  const DateTime::Fields date = start.fields();
  // The period includes its start and excludes the start of the next month, so December 2024 ends
  // before 1 January 2025 and no last day has to be worked out. The parameters carry the month
  // into the pager's links.
  return {
      SoldProducts(measure,
                   Sql("and o.d_addtime >= ? and o.d_addtime < ?", start, StartOfNextMonth(start))),
      {{"year", date.year}, {"month", date.month}},
      Markup("时间：{}年 - {}月", NumberChoice("year", kFirstYearOffered, today.year, date.year),
             NumberChoice("month", 1, 12, date.month))};
}

// The counter that `ordertype` names, else the first.
const Counter& ChooseCounter(RequestContext& ctx, const std::vector<Counter>& counters,
                             Selection& selection) {
  // The request's text is merely compared with the listed names, and the SQL gets the column from
  // the list. This function fills the parameters and controls and leaves the rows to the caller.
  // The result refers into the vector, which has to outlive it.
  const auto named =
      std::ranges::find(counters, ctx.Param("ordertype"),
                        [](const Counter& counter) { return counter.column.text(); });
  const Counter& chosen = named == counters.end() ? counters.front() : *named;
  Options options;
  for (const Counter& counter : counters)
    options.push_back({counter.column.text(), "按" + counter.caption});
  selection.parameters = {{"ordertype", chosen.column.text()}};
  selection.controls =
      Markup("排名方式：{}", BuildSelectBox("ordertype", options, chosen.column.text()));
  return chosen;
}

Selection SelectVisits(RequestContext& ctx) {
  const std::vector<Counter> counters = {{"d_clicktimes", "总访问次数"},
                                         {"d_monthclicktimes", "本月访问次数"},
                                         {"d_weekclicktimes", "本周访问次数"},
                                         {"d_dayclicktimes", "本天访问次数"}};
  Selection selection;
  const SqlName column = ChooseCounter(ctx, counters, selection).column;
  // Products without visits are listed too, unlike in the sales rankings. The zero visits are
  // there because ByClass sums that column; the counter itself is the measure.
  selection.rows = Sql(
      "select d_id, d_name, d_classid, 0 as visits, ? as measure from Kestrune_Product", column);
  return selection;
}

// These three measures use the alias l for order lines, so they fit only inside SoldProducts.
SqlText Quantity() { return Sql("sum(l.d_productnum)"); }
// The price comes from the order line, so a later change to the product's own price leaves the
// ranking as it was.
SqlText Amount() { return Sql("sum(l.d_productnum * l.d_price)"); }
SqlText LineCount() { return Sql("count(*)"); }

// A class leads to the product list filtered by it, a member to the edit form by name. The product
// link also needs d_classid, which the rows for products therefore carry.
std::string AddressOf(Ranked ranked, const DbRow& row) {
  if (ranked == Ranked::kClasses) return MakeUrl("?m=admin_product", {{"qclass", row.id()}});
  if (ranked == Ranked::kMembers)
    return MakeUrl("?m=admin_user&action=edit", {{"name", row["d_name"]}});
  return MakeUrl("?m=admin_product&action=edit", {{"id", row.id()}, {"classid", row["d_classid"]}});
}

std::string FormatBuyRate(const DbRow& row) {
  // Avoids a division by zero, and agrees with the sort order, which puts such rows at 0.
  if (row.Int("visits") == 0) return "0";
  // Rounded in hundredths of a percent, ties to the even one: 1 piece in 3 visits gives 3333 and
  // so 33.33%, 1 in 32 gives 312.5, which becomes 312 and so 3.12%. The quantity may exceed the
  // visits, so the rate can pass 100%.
  const std::int64_t hundredths = RoundHalfToEven(10000 * row.Real("measure") / row.Real("visits"));
  return FormatNumber(static_cast<double>(hundredths) / 100) + "%";
}

// The number of figures has to match the columns that RankTable sets up: three for a buy rate,
// otherwise one.
std::vector<Html> FiguresOf(Shown shown, const DbRow& row) {
  if (shown == Shown::kAmount) return {FormatAmount(row.Amount("measure"))};
  if (shown == Shown::kPlainAmount) return {row.Amount("measure")};
  if (shown == Shown::kBuyRate) return {row.Int("visits"), row.Int("measure"), FormatBuyRate(row)};
  return {row.Int("measure")};
}

Html RankTable(const Report& report, const AdminPager& pager) {
  constexpr std::string_view kNameHeadings[] = {"商品名称", "分类名称", "用户名"};
  std::vector<ListColumn> columns = {{"排行", "7%"},
                                     {kNameHeadings[static_cast<int>(report.ranked)]}};
  // These two go before the report's own heading, in the order in which FiguresOf returns the
  // figures.
  if (report.shown == Shown::kBuyRate) columns.insert(columns.end(), {{"访问次数"}, {"购买次数"}});
  columns.push_back({report.heading});

  ListTable list(columns);
  // Counting starts at the page's first row, so the ranks run on from page to page. Equal figures
  // still get different ranks.
  for (std::int64_t rank = pager.FirstRow(); const DbRow& row : pager.Records) {
    std::vector<Cell> cells = {
        rank++, LeftAligned(LinkTo(AddressOf(report.ranked, row), row.Text("d_name")))};
    for (const Html& figure : FiguresOf(report.shown, row))
      cells.emplace_back(figure).align = "right";
    list.AddRow(cells);
  }
  return list.Finish(pager.Bar());
}

void WriteReport(RequestContext& ctx, const Report& report, const Selection& selection) {
  const std::string url = "?m=" + report.m;
  // The d_id at the end settles ties, so that rows with equal figures keep their order from one
  // page to the next. The factor 1.0 forces a real division; whole numbers would turn 1 in 3 into
  // 0.
  const PagedQuery query = {
      .from = Sql("(?) as ranked",
                  report.ranked == Ranked::kClasses ? ByClass(selection.rows) : selection.rows),
      .order = report.shown == Shown::kBuyRate
                   ? Sql("case when visits = 0 then 0 else measure * 1.0 / visits end desc, d_id")
                   : Sql("measure desc, d_id")};
  // The address carries the chosen month or counter, so turning the page keeps it.
  const AdminPager pager = OpenAdminPager(ctx, query, MakeUrl(url, selection.parameters));

  WriteAdminHead(ctx);
  // The buy rate reports offer no choice and leave the controls empty, so they get no filter form.
  WriteLocationBar(
      ctx, "销售统计>>" + report.title, {},
      selection.controls.empty() ? Html() : FilterForm(url, selection.controls, kSelFormNames));
  ctx.Write(RankTable(report, pager));
  WriteAdminFoot(ctx);
}

}  // namespace

void AdminStatSellQuantityRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statsellquantityrank", "商品销售量排名", Ranked::kProducts, "销售数量"},
              SelectMonth(ctx, Quantity()));
}

void AdminStatSellAccountRank(RequestContext& ctx) {
  WriteReport(ctx,
              {"admin_statsellaccountrank", "商品销售额排名", Ranked::kProducts, "销售额(元)",
               Shown::kAmount},
              SelectMonth(ctx, Amount()));
}

void AdminStatOrderRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statorderrank", "商品订单量排名", Ranked::kProducts, "订单数量"},
              SelectMonth(ctx, LineCount()));
}

void AdminStatClassQuantityRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statclassquantityrank", "分类销售量排名", Ranked::kClasses, "销售数量"},
              SelectMonth(ctx, Quantity()));
}

void AdminStatClassAccountRank(RequestContext& ctx) {
  WriteReport(
      ctx,
      {"admin_statclassaccountrank", "分类销售额排名", Ranked::kClasses, "销售额", Shown::kAmount},
      SelectMonth(ctx, Amount()));
}

// Sums the line counts of the class's products, so an order with two products of one class adds
// two.
void AdminStatClassOrderRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statclassorderrank", "分类订单量排名", Ranked::kClasses, "订单量"},
              SelectMonth(ctx, LineCount()));
}

void AdminStatProductHitsRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statproducthitsrank", "商品访问数排名", Ranked::kProducts, "访问次数"},
              SelectVisits(ctx));
}

// Shares its rows with the product ranking; WriteReport adds them up by class.
void AdminStatClassHitsRank(RequestContext& ctx) {
  WriteReport(ctx, {"admin_statclasshitsrank", "分类访问数排名", Ranked::kClasses, "访问数量"},
              SelectVisits(ctx));
}

// These rows have neither d_classid nor visits, which neither the member link nor the two ways of
// showing the figure need.
void AdminStatMemberBuyRank(RequestContext& ctx) {
  const std::vector<Counter> counters = {{"d_rmbused", "消费的人民币"},
                                         {"d_wbused", "消费的" + ctx.config().Text("d_wbname")}};
  Selection selection;
  const Counter& counter = ChooseCounter(ctx, counters, selection);
  selection.rows = Sql("select d_id, d_name, ? as measure from Kestrune_User", counter.column);
  // The address comparison tells whether the first counter was chosen, which works because
  // ChooseCounter returns a reference into this vector and not a copy. Money spent is shown as a
  // plain amount, the other counter as a whole number.
  WriteReport(ctx,
              {"admin_statmemberbuyrank", "会员购买额排名", Ranked::kMembers, counter.caption,
               &counter == &counters.front() ? Shown::kPlainAmount : Shown::kCount},
              selection);
}

// The empty period takes in paid orders of any date, to go with d_clicktimes, the counter
// captioned as total visits.
void AdminStatBuyRateRank(RequestContext& ctx) {
  WriteReport(
      ctx,
      {"admin_statbuyraterank", "商品购买率排名", Ranked::kProducts, "购买率(%)", Shown::kBuyRate},
      {SoldProducts(Quantity(), {})});
}

// The rate is taken from the class's sums and is not the mean of its products' rates. Products
// with 1 piece in 10 visits and 9 in 30 give 10 in 40, which is 25%, where the mean would be 20%.
void AdminStatClassBuyRateRank(RequestContext& ctx) {
  WriteReport(ctx,
              {"admin_statclassbuyraterank", "分类购买率排名", Ranked::kClasses, "购买率(%)",
               Shown::kBuyRate},
              {SoldProducts(Quantity(), {})});
}

}  // namespace kestrune
