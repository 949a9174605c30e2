#include "admin/orders/adjustments.h"

#include <algorithm>

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/orders/ledgers.h"
#include "core/admin_frame.h"
#include "core/ledger.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// One change as the form asks for it. Amounts are never negative; points are whole.
struct Change {
  std::int64_t type = 0;
  Money add;
  Money minus;
  std::string reason;
  std::string operator_name;
};

// What tells the points page from the money page.
struct AdjustmentPage {
  std::string_view url;
  std::string_view path;
  std::string_view log_caption;
  std::string_view currency;  // in the target hint
  const LedgerKind& (*ledger)();
  std::int64_t preselected_type;
  bool whole_amounts;
  bool (*book)(RequestContext& ctx, const std::string& member, const Change& change);
};

std::int64_t WholeUnits(Money amount) { return amount.units() / Money::kUnitsPerYuan; }

// An addition also counts toward the points ever credited, a deduction toward those spent.
bool BookPointsChange(RequestContext& ctx, const std::string& member, const Change& change) {
  const std::int64_t add = WholeUnits(change.add);
  const std::int64_t minus = WholeUnits(change.minus);
  return BookPoints(ctx, {.member = member,
                          .type = static_cast<PointsEntryType>(change.type),
                          .add = add,
                          .minus = minus,
                          .reason = change.reason,
                          .operator_name = change.operator_name}) &&
         AddToMemberTotals(ctx, member, {.points_earned = add, .points_spent = minus});
}

// Money has no total of what was ever paid in; a deduction counts as spent.
bool BookMoneyChange(RequestContext& ctx, const std::string& member, const Change& change) {
  return BookMoney(ctx, {.member = member,
                         .type = static_cast<MoneyEntryType>(change.type),
                         .add = change.add,
                         .minus = change.minus,
                         .reason = change.reason,
                         .operator_name = change.operator_name}) &&
         AddToMemberTotals(ctx, member, {.money_spent = change.minus});
}

const AdjustmentPage kPointsPage{.url = "?m=admin_wbadd",
                                 .path = "财务管理>>虚拟币登记",
                                 .log_caption = "查看虚拟币日志",
                                 .currency = "虚拟币",
                                 .ledger = PointsLedger,
                                 .preselected_type = 4,
                                 .whole_amounts = true,
                                 .book = BookPointsChange};

const AdjustmentPage kMoneyPage{.url = "?m=admin_prepayadd",
                                .path = "财务管理>>预付款登记",
                                .log_caption = "查看历史帐务",
                                .currency = "预付款",
                                .ledger = MoneyLedger,
                                .preselected_type = 101,
                                .whole_amounts = false,
                                .book = BookMoneyChange};

std::string LogUrl(const AdjustmentPage& page) { return std::string(page.ledger().list_url); }

void WriteAdjustmentForm(RequestContext& ctx, const AdjustmentPage& page) {
  const Options levels =
      OptionsFrom(ctx.db().Query("select d_name, d_id from Kestrune_UserLevel order by d_id"));
  const auto target = [](int kind, const char* caption) {
    return RadioButtons("d_usertype", {{kind, caption}}, 1);
  };
  FormTable form(MakeUrl(page.url, {{"action", "save"}}));
  form.SetName("form1");
  form.AddRow(
      "操作对象：",
      Markup("{} {}<br>{} {}<br>{}", target(1, "指定用户"), TextInput("d_name", "", 40),
             target(2, "用户等级"), BuildSelectBox("d_userlevel", levels), target(3, "所有用户")),
      Hint(Markup("需要增减{}的用户或者用户等级<br>对多个用户用,隔开，例如：admin,qelmo,aaa",
                  page.currency)));
  form.AddRow("操作类型：", BuildSelectBox("d_type", page.ledger().types, page.preselected_type));
  form.AddRow("变动原因：", TextArea("d_reason", "", 50, 6),
              Hint("对于手动增减的类型，必须注明原因"));
  form.AddRow("变动数量：", TextInput("d_money", "", 6), Hint("减少前面加负号，例如：-50"));
  ctx.Write(form.FinishWith(Markup("<input type=submit name=btnAdd value='保 存'>")));
}

// The amount comes first: a form without one is refused whatever its target.
Change ReadChange(RequestContext& ctx, const AdjustmentPage& page) {
  constexpr char kNotANumber[] = "提示：变动数量请用数字！";
  const std::string typed = ctx.Param("d_money");
  Money amount = OrRefuse(Money::Parse(typed), kNotANumber);
  // Points are whole: the number as typed is rounded half to even, 2.5 to 2 and 3.5 to 4.
  if (page.whole_amounts) amount = Yuan(OrRefuse(ParseInteger(typed), kNotANumber));
  const std::string type = ctx.Param("d_type");
  const auto offered = [&](const Option& option) { return option.value.ToText() == type; };
  if (!std::ranges::any_of(page.ledger().types, offered)) Refuse();
  const bool deduction = amount < Money();
  return {.type = *ParseInteger(type),
          .add = deduction ? Money() : amount,
          .minus = deduction ? -amount : Money(),
          .reason = SafeRequestText(ctx.Param("d_reason")),
          .operator_name = ctx.AdminName()};
}

// A typed list of names, in its order: a name given twice is changed twice.
std::vector<std::string> NamedMembers(RequestContext& ctx) {
  const std::string list =
      RemoveCharacters(ReplaceAll(SafeRequestText(ctx.Param("d_name")), "，", ","), " ");
  std::vector<std::string> names;
  for (std::string& name : Split(list, ",")) {
    if (!name.empty()) names.push_back(std::move(name));
  }
  if (names.empty()) Refuse("提示：请指定用户！");
  return names;
}

std::string GetUserLevelName(RequestContext& ctx, std::int64_t level) {
  const std::optional<DbRow> row = ctx.db().Find("Kestrune_UserLevel", level);
  return row ? row->Text("d_name") : "";
}

std::vector<std::string> MembersInGoodStanding(RequestContext& ctx,
                                               std::optional<std::int64_t> level) {
  SqlText query = Sql("select d_name from Kestrune_User where d_checkflag = 1 and d_lockflag = 0");
  if (level) query.Append(" and d_level = ?", *level);
  std::vector<std::string> names;
  for (const DbRow& member : ctx.db().Query("? order by d_id", query)) {
    names.push_back(member.Text("d_name"));
  }
  return names;
}

// Any other kind of target names nobody.
std::vector<std::string> ReadTargets(RequestContext& ctx) {
  const std::string kind = ctx.Param("d_usertype");
  if (kind == "1") return NamedMembers(ctx);
  if (kind == "2") {
    constexpr char kBadLevel[] = "提示：获取用户等级名称错误！";
    const std::string level = RequireText(ctx, "d_userlevel", "提示：请选择用户等级！");
    if (!IsDigitString(level)) Refuse(kBadLevel);
    const std::int64_t id = OrRefuse(ParseInteger(level), kBadLevel);
    if (GetUserLevelName(ctx, id).empty()) Refuse(kBadLevel);
    return MembersInGoodStanding(ctx, id);
  }
  if (kind == "3") return MembersInGoodStanding(ctx, std::nullopt);
  return {};
}

// All the members change, or none: a mistyped name refuses the whole list and names itself.
void SaveAdjustment(RequestContext& ctx, const AdjustmentPage& page) {
  const Change change = ReadChange(ctx, page);

  Transaction tx(ctx.db());
  std::vector<std::string> missing;
  for (const std::string& member : ReadTargets(ctx)) {
    if (!page.book(ctx, member, change)) missing.push_back(member);
  }
  if (!missing.empty())
    Refuse("提示：以下用户不存在：" + Join(missing, ",") + "，所有用户均未变动！");
  tx.Commit();

  WriteMessageBox(
      ctx, kDone,
      {{"返回继续新增", std::string(page.url)}, {Html(page.log_caption), LogUrl(page)}});
}

void AdminAdjustment(RequestContext& ctx, const AdjustmentPage& page) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, page.path, {{Html(page.log_caption), LogUrl(page)}});
  if (ctx.AdminAction == "save") {
    SaveAdjustment(ctx, page);
  } else {
    WriteAdjustmentForm(ctx, page);
  }
  WriteAdminFoot(ctx);
}

}  // namespace

void AdminWBAdd(RequestContext& ctx) { AdminAdjustment(ctx, kPointsPage); }

void AdminPrepayAdd(RequestContext& ctx) { AdminAdjustment(ctx, kMoneyPage); }

}  // namespace kestrune
