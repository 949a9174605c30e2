// The order list and the search above it. Dates come in three selects each, so a date arrives
// unpadded ("2024-1-5") and is read as a date, never compared as text.
#include <optional>

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/orders/order_pages.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/orders.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr SqlName kOrders = "Kestrune_Order";

// Holds the three parts as text, just as they arrived; nothing is checked until ReadDay. A date
// counts as left out only when all three parts are empty. A year of 2024 with a day of 5 and no
// month gives "2024--5", which goes to the parser instead of being dropped.
struct DateParts {
  std::string year, month, day;

  bool empty() const { return year.empty() && month.empty() && day.empty(); }
  std::string text() const { return year + "-" + month + "-" + day; }
};

// The search as the request gives it: the search bar shows it and the list applies it.
struct OrderSearch {
  // The state and the date parts are kept as received, since the search bar has to show them
  // again. OrderConditions checks them when it builds the query.
  explicit OrderSearch(const RequestContext& ctx)
      : number(SafeRequestText(ctx.Param("qorderno"))),
        state(ctx.Param("qstate")),
        start{ctx.Param("qsyear"), ctx.Param("qsmonth"), ctx.Param("qsday")},
        end{ctx.Param("qeyear"), ctx.Param("qemonth"), ctx.Param("qeday")} {}

  // Every page link repeats the search.
  std::string Url() const {
    // These names must match the ones that the constructor reads, or a filter would be lost on the
    // second page of the results.
    return MakeUrl(kOrderListUrl, {{"qorderno", number},
                                   {"qstate", state},
                                   {"qsyear", start.year},
                                   {"qsmonth", start.month},
                                   {"qsday", start.day},
                                   {"qeyear", end.year},
                                   {"qemonth", end.month},
                                   {"qeday", end.day}});
  }

  std::string number;
  std::string state;
  DateParts start;
  DateParts end;
};

// The first moment of the day, or nothing for a date left out. A date that is none is refused.
std::optional<DateTime> ReadDay(const DateParts& parts, const char* message) {
  if (parts.empty()) return std::nullopt;
  return OrRefuse(DateTime::Parse(parts.text()), message).StartOfDay();
}

SqlText OrderConditions(const OrderSearch& search) {
  // The condition that is true for each row lets the later ones start with "and", whichever of
  // them are present. The text begins with the table, because the pager takes it as its from part.
  SqlText sql = Sql("? where 1 = 1", kOrders);
  if (!search.number.empty()) sql.Append(" and d_orderid like ?", Containing(search.number));
  const std::optional<DateTime> from = ReadDay(search.start, "开始时间格式不对！");
  const std::optional<DateTime> to = ReadDay(search.end, "结束时间格式不对！");
  if (from) sql.Append(" and d_addtime >= ?", *from);
  // The end day counts whole.
  if (to) sql.Append(" and d_addtime < ?", to->PlusDays(1));
  // A state that is not made of digits adds no condition, so orders in all states are listed.
  // Digits that ParseInteger cannot turn into a number are refused.
  if (IsDigitString(search.state)) {
    sql.Append(" and d_state = ?", OrRefuse(ParseInteger(search.state)));
  }
  return sql;
}

// Both ends are included: Numbers(1, 12) gives twelve options, each with its number as value and
// as label.
Options Numbers(int first, int last) {
  Options options;
  for (int n = first; n <= last; ++n) options.push_back({n, n});
  return options;
}

// The prefix completes the parameter names that OrderSearch reads: "qs" gives qsyear, qsmonth and
// qsday. In 2024 the years run from 2021 to 2030. The day list has 31 entries whatever the month,
// so 2024-2-31 can be chosen; ReadDay is what refuses it.
Html DateSelects(std::string_view prefix, const DateParts& chosen, int this_year) {
  const std::string name(prefix);
  return Markup("{}年{}月{}日",
                BuildSelectBox(name + "year", Numbers(this_year - 3, this_year + 6), chosen.year),
                BuildSelectBox(name + "month", Numbers(1, 12), chosen.month),
                BuildSelectBox(name + "day", Numbers(1, 31), chosen.day));
}

Options StateOptions() {
  Options options;
  for (std::int64_t state = kOrderNew; state <= kOrderReceived; ++state) {
    options.push_back({state, FormatOrderState(state)});
  }
  return options;
}

// The cells follow the order of the headings in AdminOrderList, so a column has to be added or
// moved in both places.
std::vector<Cell> OrderCells(const DbRow& order) {
  const std::string detail = OrderDetailUrl(order.id());
  const std::string member = order.Text("d_username");
  Html links = LinkTo(detail, "查看明细");
  // A guest has no mailbox in the shop.
  if (!member.empty()) {
    links.Append(
        " {}",
        LinkTo(MakeUrl("?m=admin_onlinemsg", {{"action", "send"}, {"user", member}}), "发短信"));
  }
  return {order.id(),
          LinkTo(detail, order.Text("d_orderid")),
          member,
          RightAligned(FormatAmount(order.Amount("d_totalmoney"))),
          FormatOrderStateHtml(order.Int("d_state")),
          FormatDateByCode(order["d_addtime"], DateStyle::kDateTime),
          links,
          SelectBox(order.id())};
}

}  // namespace

void WriteOrderSearchBar(RequestContext& ctx) {
  const OrderSearch search(ctx);
  // The parts are numbers turned into text without padding, "1" and not "01", which is how the
  // options of Numbers are written, so today's entries can be matched and selected.
  const DateTime::Fields today = ctx.now().fields();
  // Without a start date the selects offer today, for both ends.
  const DateParts shown_today = {std::to_string(today.year), std::to_string(today.month),
                                 std::to_string(today.day)};
  // On a first visit the list is not limited to today: the bar merely proposes the date, and it
  // becomes a filter once the form is submitted.
  const bool dated = !search.start.empty();
  const Html fields = Markup("订单号：{} {} {} -- {}", TextInput("qorderno", search.number, 15),
                             BuildSelectBox("qstate", StateOptions(), search.state, "所有"),
                             DateSelects("qs", dated ? search.start : shown_today, today.year),
                             DateSelects("qe", dated ? search.end : shown_today, today.year));
  WriteLocationBar(ctx, kOrderPath, {{"所有订单", kOrderListUrl}},
                   FilterForm(kOrderListUrl, fields));
}

void AdminOrderList(RequestContext& ctx) {
  const OrderSearch search(ctx);
  // The row id breaks ties between orders of the same moment. Without it such orders could change
  // places from one query to the next and show up on two pages or on none.
  const AdminPager pager = OpenAdminPager(
      ctx, {.from = OrderConditions(search), .order = Sql("d_addtime desc, d_id desc")},
      search.Url());
  ListTable list({{"ID", "7%"},
                  {"订单号"},
                  {"用户名"},
                  {"总金额(元)"},
                  {"订单状态"},
                  {"下单日期"},
                  {"操作"},
                  {SelectAllBox()}},
                 MakeUrl(kOrderListUrl, {{"action", ""}}));
  for (const DbRow& order : pager.Records) list.AddRow(OrderCells(order));
  // The name "del" is the action that AdminOrder maps to AdminOrderDel, which works on the ticked
  // rows.
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

}  // namespace kestrune
