#include "admin/orders/ledgers.h"

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

template <typename Type>
Option TypeOption(Type type, const char* name) {
  return {static_cast<std::int64_t>(type), name};
}

// The search of a ledger list. Every page link and the list form carry it on.
struct LedgerFilter {
  explicit LedgerFilter(RequestContext& ctx)
      : member(SafeRequestText(ctx.Param("d_name"))),
        type(IsDigitString(ctx.Param("d_type")) ? ctx.Param("d_type") : ""),
        reason(SafeRequestText(ctx.Param("d_reason"))) {}

  std::string ListUrl(const LedgerKind& kind) const {
    return MakeUrl(kind.list_url, {{"d_name", member}, {"d_type", type}, {"d_reason", reason}});
  }

  SqlText From(const LedgerKind& kind) const {
    SqlText from = Sql("? where 1 = 1", kind.table);
    if (!member.empty()) from.Append(" and d_username like ?", Containing(member));
    if (!type.empty()) from.Append(" and d_type = ?", ParseInteger(type).value_or(0));
    if (!reason.empty()) from.Append(" and d_reason like ?", Containing(reason));
    return from;
  }

  std::string member;
  std::string type;  // a digit string or empty
  std::string reason;
};

void WriteLedgerSearchBar(RequestContext& ctx, const LedgerKind& kind, std::string_view path) {
  const LedgerFilter filter(ctx);
  const Html fields = Markup("用户：{} 类型：{} 原因：{}", TextInput("d_name", filter.member, 10),
                             BuildSelectBox("d_type", kind.types, filter.type, "所有"),
                             TextInput("d_reason", filter.reason, 10));
  WriteLocationBar(ctx, path, {{"所有记录", std::string(kind.list_url)}},
                   FilterForm(kind.list_url, fields, kSelFormNames));
}

// Points are whole numbers, money has decimals; both are shown as stored.
Html StoredNumber(const LedgerKind& kind, const DbRow& row, const char* column) {
  if (&kind == &MoneyLedger()) return Html(row.Amount(column).ToString());
  return Html(row.Int(column));
}

void ListLedger(RequestContext& ctx, const LedgerKind& kind) {
  const LedgerFilter filter(ctx);
  const std::string url = filter.ListUrl(kind);
  const AdminPager pager = OpenAdminPager(
      ctx, {.from = filter.From(kind), .order = Sql("d_addtime desc, d_id desc")}, url);
  ListTable list({{"ID", "7%"},
                  {"用户"},
                  {"操作时间"},
                  {"操作人"},
                  {"类型"},
                  {"增加数量"},
                  {"减少数量"},
                  {"余额"},
                  {"变化原因"},
                  {SelectAllBox()}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& row : pager.Records) {
    list.AddRow({row.id(), row.Text("d_username"),
                 FormatDateByCode(row["d_addtime"], DateStyle::kDateTime), row.Text("d_operator"),
                 kind.TypeName(row["d_type"]), RightAligned(StoredNumber(kind, row, "d_add")),
                 RightAligned(StoredNumber(kind, row, "d_minus")),
                 RightAligned(StoredNumber(kind, row, "d_balance")),
                 LeftAligned(Html(row.Text("d_reason"))), SelectBox(row.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

void DeleteLedgerRows(RequestContext& ctx, const LedgerKind& kind) {
  constexpr char kNone[] = "提示：您没有选择要删除的记录，请返回！";
  ctx.db().Execute("delete from ? where d_id in ?", kind.table, ReadSelection(ctx, kNone, kNone));
  WriteAlertAndRedirect(ctx, "删除操作成功！", kind.list_url);
}

void AdminLedger(RequestContext& ctx, const LedgerKind& kind, std::string_view path) {
  WriteAdminHead(ctx);
  WriteLedgerSearchBar(ctx, kind, path);
  if (ctx.AdminAction == "del") {
    DeleteLedgerRows(ctx, kind);
  } else {
    ListLedger(ctx, kind);
  }
  WriteAdminFoot(ctx);
}

}  // namespace

Html LedgerKind::TypeName(const Value& code) const {
  for (const Option& type : types) {
    if (type.value.ToText() == Trim(code.ToText())) return type.text;
  }
  return {};
}

const LedgerKind& PointsLedger() {
  using enum PointsEntryType;
  static const LedgerKind kind{
      .table = "Kestrune_WBLog",
      .list_url = "?m=admin_wblog",
      .types = {TypeOption(kRegistration, "注册送币"), TypeOption(kBirthday, "生日送币"),
                TypeOption(kPurchase, "购买商品送币"), TypeOption(kManualAddition, "手动加币"),
                TypeOption(kSpending, "消费商品减币"), TypeOption(kManualDeduction, "手动减币")}};
  return kind;
}

const LedgerKind& MoneyLedger() {
  using enum MoneyEntryType;
  static const LedgerKind kind{
      .table = "Kestrune_Account",
      .list_url = "?m=admin_prepaylog",
      .types = {TypeOption(kDeposit, "存款增加"), TypeOption(kManualAddition, "手动增加"),
                TypeOption(kSpending, "消费减少"), TypeOption(kManualDeduction, "手动减少")}};
  return kind;
}

void AdminWBLog(RequestContext& ctx) {
  AdminLedger(ctx, PointsLedger(), "财务管理>>虚拟币日志管理");
}

void AdminPrepayLog(RequestContext& ctx) {
  AdminLedger(ctx, MoneyLedger(), "财务管理>>历史帐务管理");
}

}  // namespace kestrune
