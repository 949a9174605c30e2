/*
 * Serves the admin screens for gift rules, where a rule ties one product to a range of order
 * amounts and an extra charge. AdminGift writes the page frame around whatever handler RunAction
 * picks from the request's action, with the list as the fallback. The add and edit forms share
 * FinishForm for the amount boxes, and their saves share ReadAmounts, which turns the boxes back
 * into columns. A rule without an upper limit holds kNoLimit, so the list, the form and the reader
 * depend on the same constant.
 */
#include "admin/catalogue/gifts.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_gift";
constexpr SqlName kTable = "Kestrune_Gift";
// Marks a rule without an upper limit. The list and the form compare for equality with it, so
// rules stored under one value would show as a huge amount if the constant changed.
constexpr Money kNoLimit = Money::FromUnits(99'999'999'999'999 * Money::kUnitsPerYuan);
constexpr char kBadRuleId[] = "提示：参数错误，请返回！";

std::string SearchText(RequestContext& ctx) { return SafeRequestText(ctx.Param("qtitle")); }

std::string EditUrl(std::int64_t id) { return MakeUrl(kListUrl, {{"action", "edit"}, {"id", id}}); }

// A rule whose product is gone is not shown.
SqlText RulesWithProducts() {
  // The fragment stops after the join condition so that the list and the edit query can append
  // their own where. Both rely on the aliases g and p.
  return Sql("? g join Kestrune_Product p on p.d_id = g.d_productid", kTable);
}

Cell AmountCell(std::string_view text) {
  Cell cell(text);
  cell.align = "right";
  return cell;
}

void AdminGiftList(RequestContext& ctx) {
  // The search text goes into the address, so that the links built from it keep the filter.
  const std::string url = MakeUrl(kListUrl, {{"qtitle", SearchText(ctx)}});
  // The id settles ties between equal lower limits, which keeps a rule's place steady from page to
  // page.
  const AdminPager pager = OpenAdminPager(
      ctx,
      {.select = Sql("g.*, p.d_name"),
       .from = Sql("? where p.d_name like ?", RulesWithProducts(), Containing(SearchText(ctx))),
       .order = Sql("g.d_price desc, g.d_id")},
      url);
  ListTable list({{"ID", "7%"},
                  {"赠品名称"},
                  {"赠品赠送的下限(元)"},
                  {"赠品赠送的上限(元)"},
                  {"附加费用(元)"},
                  {SelectAllBox()}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& rule : pager.Records) {
    const Money most = rule.Amount("d_maxprice");
    list.AddRow({rule.id(), LinkTo(EditUrl(rule.id()), rule.Text("d_name")),
                 AmountCell(FormatAmount(rule.Amount("d_price"))),
                 AmountCell(most == kNoLimit ? "不限" : FormatAmount(most)),
                 AmountCell(FormatAmount(rule.Amount("d_additionalprice"))), SelectBox(rule.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

void FinishForm(RequestContext& ctx, FormTable& form, const std::optional<DbRow>& rule) {
  const auto input = [&](std::string_view column, const Value& preset = {}) {
    // A stored kNoLimit gives way to the preset, which for d_maxprice is an unset value, so the
    // box does not show 99999999999999. A stored 0 is still shown.
    const bool shown = rule && rule->Amount(column) != kNoLimit;
    return TextInput(column, shown ? rule->Amount(column) : preset, 10);
  };
  form.AddRow("消费下限：", input("d_price"), Hint("赠送赠品的下限"));
  form.AddRow("消费上限：", input("d_maxprice"), Hint(rule ? "赠送赠品的上限" : "消费上限数值"));
  form.AddRow("附加费用：", input("d_additionalprice", 0),
              Hint("不需要额外费用就可以赠送，请填写0"));
  ctx.Write(form.FinishWith(SubmitButton("保 存") + LinkButton("返 回", kListUrl)));
}

// The lower limit and the extra charge must parse, or the request is refused. An upper limit that
// does not parse becomes kNoLimit instead, which is how an open limit comes back from the form.
Fields ReadAmounts(RequestContext& ctx) {
  const auto amount = [&](const char* name) { return Money::Parse(ctx.Param(name)); };
  constexpr char kNoNumber[] = "提示：价格请填写数字！";
  return {{"d_price", OrRefuse(amount("d_price"), kNoNumber)},
          {"d_maxprice", amount("d_maxprice").value_or(kNoLimit)},
          {"d_additionalprice", OrRefuse(amount("d_additionalprice"), kNoNumber)}};
}

// Checks the form of the id alone. Whether the rule exists shows later, in the edit query or in
// the result of the update.
std::int64_t RequireRuleId(RequestContext& ctx) {
  return OrRefuse(ParseWholeNumber(ctx.Param("id")), kBadRuleId);
}

void AdminGiftAdd(RequestContext& ctx) {
  FormTable form(MakeUrl(kListUrl, {{"action", "save"}}));
  form.AddRow(
      "选择赠品：",
      TextInput("d_productid", "", 60) +
          PopupButton("选 择", "?m=admin_selectproduct&flag=1&field=myform.d_productid", 600, 405),
      Hint("可以直接输入产品的id号，多个产品用,隔开，例如：1,2,3"));
  FinishForm(ctx, form, std::nullopt);
}

void AdminGiftSave(RequestContext& ctx) {
  constexpr char kNoProduct[] = "提示：请先选择产品！";
  const std::string products = RequireText(ctx, "d_productid", kNoProduct);
  // Catches a text of nothing but commas and spaces, such as ", ,", which RequireText need not
  // refuse and which would add no rule.
  if (RemoveCharacters(products, ", ").empty()) Refuse(kNoProduct);
  const Fields amounts = ReadAmounts(ctx);

  // The commit stands after the loop, so with "1,x,3" the refusal of x leaves the rule for 1
  // uncommitted too.
  Transaction tx(ctx.db());
  for (const std::string& item : Split(products, ",")) {
    // Blank items are passed over: "1,,3" makes two rules, both with the same amounts.
    if (Trim(item).empty()) continue;
    Fields rule = amounts;
    rule.emplace_back("d_productid", OrRefuse(ParseIdList(item)).front());
    ctx.db().Insert(kTable, rule);
  }
  tx.Commit();

  WriteMessageBox(
      ctx, "新增操作成功！",
      {{"返回继续新增", MakeUrl(kListUrl, {{"action", "add"}})}, {kBackToList, kListUrl}});
}

void AdminGiftEdit(RequestContext& ctx) {
  // Goes through the same join as the list, so a rule whose product is gone is refused here like
  // an unknown id.
  const DbRow rule = OrRefuse(ctx.db().First("select g.*, p.d_name from ? where g.d_id = ?",
                                             RulesWithProducts(), RequireRuleId(ctx)),
                              kBadRuleId);
  FormTable form(MakeUrl(kListUrl, {{"action", "update"}, {"id", rule.id()}}));
  form.AddRow("赠品名称：", rule.Text("d_name"));
  FinishForm(ctx, form, rule);
}

void AdminGiftUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireRuleId(ctx);
  // ReadAmounts may refuse first, and then nothing is written. The product of a rule is not among
  // the fields, so an update cannot change it.
  if (!ctx.db().Update(kTable, id, ReadAmounts(ctx))) Refuse();
  WriteMessageBox(ctx, "修改操作成功！", {{"返回重新修改", EditUrl(id)}, {kBackToList, kListUrl}});
}

void AdminGiftDel(RequestContext& ctx) {
  ctx.db().Execute("delete from ? where d_id in ?", kTable,
                   RequireIds(ctx, "selectdel", "提示：您没有选择要删除的记录，请返回！"));
  WriteAlertAndRedirect(ctx, "删除操作成功！", kListUrl);
}

}  // namespace

// Head and location bar go out before the action runs, so handlers write just the body of the
// page.
void AdminGift(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "商品管理>>商品管理",
                   {{"所有列表", kListUrl}, {"新增赠品", MakeUrl(kListUrl, {{"action", "add"}})}},
                   FilterForm(kListUrl, TextInput("qtitle", SearchText(ctx), 15)));
  RunAction(ctx,
            {{"add", AdminGiftAdd},
             {"save", AdminGiftSave},
             {"edit", AdminGiftEdit},
             {"update", AdminGiftUpdate},
             {"del", AdminGiftDel}},
            AdminGiftList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
