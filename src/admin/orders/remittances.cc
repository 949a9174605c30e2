/*
 * Lists the remittances that members have reported, deletes chosen ones, and approves chosen ones
 * by paying their amounts into the members' balances. AdminRemit writes the page head and the
 * search bar, then lets RunAction pick the delete handler, the approval handler or, failing those,
 * the list. The filter is rebuilt from the request wherever it is needed, so the search bar, the
 * list and the links back after an action agree without any stored state. Approval does its
 * reading, crediting and marking inside one transaction and reports what it had to leave out.
 */
#include "admin/orders/remittances.h"

#include <fmt/core.h>

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/validators.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kModuleUrl[] = "?m=admin_remit";
constexpr SqlName kTable = "Kestrune_Remit";
constexpr char kNoneChosen[] = "请先选择记录再操作！";

// The list's filters, which every link and answer of the module carries on.
struct RemitFilter {
  explicit RemitFilter(RequestContext& ctx)
      : member(SafeRequestText(ctx.Param("user"))), approved(ReadFlagFilter(ctx, "checkflag")) {}

  std::string ListUrl() const {
    return MakeUrl(kModuleUrl, {{"user", member}, {"checkflag", approved}});
  }

  std::string member;
  // Three states: empty lists waiting and approved notices together, false only the waiting ones,
  // true only the approved ones.
  std::optional<bool> approved;
};

void WriteRemitSearchBar(RequestContext& ctx) {
  const RemitFilter filter(ctx);
  const Html fields =
      Markup("会员名称：{} 是否审核：{}", TextInput("user", filter.member, 10),
             BuildSelectBox("checkflag", {{0, "否"}, {1, "是"}}, filter.approved, "全部"));
  WriteLocationBar(ctx, "财务管理>>汇款登记审核", {}, FilterForm(kModuleUrl, fields));
}

void AdminRemitList(RequestContext& ctx) {
  const RemitFilter filter(ctx);
  // The member condition is present even when no name was given, so the flag condition can simply
  // be appended with "and".
  SqlText from = Sql("? where d_user like ?", kTable, Containing(filter.member));
  if (filter.approved) from.Append(" and d_checkflag = ?", *filter.approved);
  const std::string url = filter.ListUrl();
  const AdminPager pager = OpenAdminPager(ctx, {.from = from, .order = Sql("d_id desc")}, url);

  // The headings and the cells of AddRow below match by position, eight of each, so a column must
  // be added or moved in both.
  ListTable list({{"ID", "7%"},
                  {"用户名", "10%"},
                  {"汇款方式", "20%"},
                  {"金额", "10%"},
                  {"汇款人", "10%"},
                  {"添加时间", "23%"},
                  {"是否审核", "10%"},
                  {SelectAllBox(), "10%"}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& notice : pager.Records) {
    Cell amount(FormatAmount(notice.Amount("d_amount")));
    amount.align = "right";
    list.AddRow({notice.id(), notice.Text("d_user"), notice.Text("d_type"), amount,
                 notice.Text("d_truename"),
                 FormatDateByCode(notice["d_addtime"], DateStyle::kDateTime),
                 FormatFlagMark(notice.Flag("d_checkflag")), SelectBox(notice.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"check", "通过审核"}, {"del", "删除"}}));
}

// Deleting a notice undoes nothing of its credit.
void AdminRemitDel(RequestContext& ctx) {
  const IdList notices = ReadSelection(ctx, kNoneChosen, kNoneChosen);
  ctx.db().Execute("delete from ? where d_id in ?", kTable, notices);
  WriteMessageBox(ctx, "删除信息成功！", {{kBackToList, RemitFilter(ctx).ListUrl()}});
}

// Marking, crediting and recording are one step, and only a notice still waiting is credited, so
// a repeated or simultaneous approval credits nothing twice. A notice whose member is gone has
// nobody to credit: it keeps waiting, and the answer names it.
void AdminRemitCheck(RequestContext& ctx) {
  const IdList chosen = ReadSelection(ctx, kNoneChosen, kNoneChosen);

  std::vector<std::string> orphans;
  // Opened before the select, so that finding the waiting notices, the credits and the flags
  // belong to the same transaction.
  Transaction tx(ctx.db());
  // Notices approved earlier drop out here without a word. With 4, 5 and 6 chosen, 5 already
  // approved and the member of 6 gone, 4 is credited and marked, 5 is not even read, and 6 ends up
  // in orphans.
  for (const DbRow& notice :
       ctx.db().Query("select d_id, d_user, d_amount from ? where d_id in ? and d_checkflag = 0"
                      " order by d_id",
                      kTable, chosen)) {
    const bool credited = BookMoney(ctx, {.member = notice.Text("d_user"),
                                          .type = MoneyEntryType::kDeposit,
                                          .add = notice.Amount("d_amount"),
                                          .reason = "汇款审核通过增加",
                                          .operator_name = "auto"});
    if (credited) {
      // Set only after the credit succeeded. Marking first would close a notice whose money was
      // not booked.
      ctx.db().Update(kTable, notice.id(), {{"d_checkflag", 1}});
    } else {
      orphans.push_back(fmt::format("{}（{}）", notice.id(), notice.Text("d_user")));
    }
  }
  tx.Commit();

  Html headline("信息审核成功！");
  if (!orphans.empty()) {
    headline.Append("<br>以下汇款的会员已不存在，未审核：{}", Join(orphans, "，"));
  }
  WriteMessageBox(ctx, headline, {{kBackToList, RemitFilter(ctx).ListUrl()}});
}

}  // namespace

void AdminRemit(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteRemitSearchBar(ctx);
  RunAction(ctx, {{"del", AdminRemitDel}, {"check", AdminRemitCheck}}, AdminRemitList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
