#include "admin/orders/member_levels.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/ordered_list.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/caches.h"
#include "templating/visitor_level.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_userlevel";
constexpr SqlName kTable = "Kestrune_UserLevel";
constexpr OrderedList kLevels(kTable);
constexpr char kDefaultPicture[] = "images/defaultlevel.gif";
constexpr char kChooseToDelete[] = "提示：请选择记录再删除！";

struct Level {
  std::string name;
  std::string picture;
  std::string discount;
  std::string price_name;
  bool upgradable = true;
  std::string money_needed;
  std::string order_minimum = "0";
  bool gifts = true;
};

std::string EditUrl(std::int64_t id) { return MakeUrl(kListUrl, {{"action", "edit"}, {"id", id}}); }

// The storefront's two own levels cannot be chosen for deletion.
Html LevelSelectBox(const DbRow& level) {
  if (level.Int("d_sysflag") > 0) return Markup("<input type=checkbox name=selectdel disabled>");
  return SelectBox(level.id());
}

std::vector<Cell> LevelCells(const DbRow& level) {
  return {level.id(),
          Markup("<a href='{}' title='修改信息'>{}</a>", EditUrl(level.id()), level.Text("d_name")),
          OutsideLink(level.Text("d_pic"), "图片"),
          FormatNumber(level.Real("d_discount")),
          RightAligned(FormatAmount(level.Amount("d_moneyneeded"))),
          FormatFlagMark(level.Flag("d_isupgradeflag")),
          RightAligned(FormatAmount(level.Amount("d_orderlimitednum"))),
          FormatFlagMark(level.Flag("d_giftflag")),
          MoveArrows(kListUrl, level),
          LevelSelectBox(level)};
}

void AdminUserLevelList(RequestContext& ctx) {
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = Sql("?", kTable), .order = Sql("d_order, d_id")}, kListUrl);
  ListTable list({{"ID"},
                  {"等级名称"},
                  {"图片"},
                  {"折扣(折)"},
                  {"升级需要金额"},
                  {"是否允许升级"},
                  {"单次下单金额"},
                  {"是否可获赠品"},
                  {"排序"},
                  {SelectAllBox()}},
                 MakeUrl(kListUrl, {{"action", ""}}));
  for (const DbRow& level : pager.Records) list.AddRow(LevelCells(level));
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删除"}}));
  WriteNoteBox(ctx, "提示：",
               {Markup("如果系统表设置的升级方式是钱＋币方式，则这里升级的金额就是金钱，"
                       "如果是虚拟币方式这里就是币的总额")});
}

void WriteLevelForm(RequestContext& ctx, const Level& level, const UrlParameters& target) {
  const Options yes_no = {{0, "否"}, {1, "是"}};
  FormTable form(MakeUrl(kListUrl, target));
  form.SetHintHeading("相关说明");
  form.AddRow("等级名称：", TextInput("d_name", level.name, 30, 50),
              RequiredHint("会员等级的名称"));
  form.AddRow("图片：",
              TextInput("d_pic", level.picture, 30) + UploadButton("image", "level", "d_pic"),
              Hint("显示的图片"));
  form.AddRow("折扣：", TextInput("d_discount", level.discount, 10), Hint("等级的折扣"));
  form.AddRow("价格名称：", TextInput("d_pricename", level.price_name, 30),
              Hint("前台显示的价格名称"));
  form.AddRow("是否允许升级：", RadioButtons("d_isupgradeflag", yes_no, level.upgradable ? 1 : 0),
              Hint("是否允许自动升级到本等级"));
  form.AddRow("升级需要的金额：", TextInput("d_moneyneeded", level.money_needed, 10),
              Hint("升级到本等级需要的金额"));
  form.AddRow("单次下单金额限制：", TextInput("d_orderlimitednum", level.order_minimum, 10),
              Hint("单次下单金额的限制，0为不限制"));
  form.AddRow("是否获得赠品：", RadioButtons("d_giftflag", yes_no, level.gifts ? 1 : 0),
              Hint("是否允许赠送赠品"));
  ctx.Write(form.Finish(kListUrl));
}

// A mistyped discount, threshold or minimum is not refused: each falls back to a harmless value.
// A discount is a fraction of the full price, so it lies between 0 and 10. When `adding`, a level
// that allows no upgrade needs nothing to reach.
Fields ReadLevelForm(RequestContext& ctx, bool adding) {
  const std::string name = RequireText(ctx, "d_name", "提示：等级名称不允许为空！");
  RequireWidth(name, 50, "提示：等级名称超过最大长度25个字！");
  std::string picture = ctx.Param("d_pic");
  if (picture.empty()) picture = kDefaultPicture;
  double discount = ParseNumber(ctx.Param("d_discount")).value_or(10);
  if (discount < 0 || discount > 10) discount = 10;
  const bool upgradable = ctx.Param("d_isupgradeflag") == "1";
  Money money_needed = Money::Parse(ctx.Param("d_moneyneeded")).value_or(Yuan(9999));
  if (adding && !upgradable) money_needed = Money();
  return {
      {"d_name", name},
      {"d_pic", picture},
      {"d_discount", discount},
      // The cache of levels separates its values by these.
      {"d_pricename", RemoveCharacters(ctx.Param("d_pricename"), ",|")},
      {"d_isupgradeflag", upgradable},
      {"d_moneyneeded", money_needed},
      {"d_orderlimitednum", Money::Parse(ctx.Param("d_orderlimitednum")).value_or(Money())},
      {"d_giftflag", ctx.Param("d_giftflag") == "1"},
  };
}

void AdminUserLevelAdd(RequestContext& ctx) { WriteLevelForm(ctx, {}, {{"action", "save"}}); }

void AdminUserLevelSave(RequestContext& ctx) {
  Fields level = ReadLevelForm(ctx, /*adding=*/true);

  Transaction tx(ctx.db());
  level.emplace_back("d_order", kLevels.NextPosition(ctx.db()));
  ctx.db().Insert(kTable, level);
  tx.Commit();
  ClearLevelCache(ctx);

  WriteMessageBox(
      ctx, "新增会员等级成功！",
      {{"返回继续新增", MakeUrl(kListUrl, {{"action", "add"}})}, {kBackToList, kListUrl}});
}

void ShowLevelForm(RequestContext& ctx, std::int64_t id) {
  const DbRow level = OrRefuse(ctx.db().Find(kTable, id));
  WriteLevelForm(ctx,
                 {.name = level.Text("d_name"),
                  .picture = level.Text("d_pic"),
                  .discount = FormatNumber(level.Real("d_discount")),
                  .price_name = level.Text("d_pricename"),
                  .upgradable = level.Flag("d_isupgradeflag"),
                  .money_needed = level.Amount("d_moneyneeded").ToString(),
                  .order_minimum = level.Amount("d_orderlimitednum").ToString(),
                  .gifts = level.Flag("d_giftflag")},
                 {{"action", "edit"}, {"id", id}, {"save", 1}});
}

// The role of a level stays as it came.
void AdminUserLevelEdit(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  if (SafeRequestText(ctx.Param("save")) != "1") return ShowLevelForm(ctx, id);
  const Fields level = ReadLevelForm(ctx, /*adding=*/false);

  Transaction tx(ctx.db());
  if (!ctx.db().Update(kTable, id, level)) Refuse();
  tx.Commit();
  ClearLevelCache(ctx);

  WriteMessageBox(ctx, "信息更新成功！", {{"返回重新修改", EditUrl(id)}, {kBackToList, kListUrl}});
}

// The members of a deleted level become new members, and its product prices go with it. The
// positions of the other levels stay as they were, gaps included.
void AdminUserLevelDel(RequestContext& ctx) {
  const IdList ids = ReadSelection(ctx, kChooseToDelete, kChooseToDelete);

  Transaction tx(ctx.db());
  // Prices for visitors and registration rely on them.
  if (ctx.db().Exists("select 1 from ? where d_id in ? and d_sysflag <> ?", kTable, ids,
                      kOrdinaryLevel)) {
    Refuse("提示：游客等级和新会员等级不能删除！");
  }
  const std::int64_t new_members =
      OrRefuse(ctx.db()
                   .Scalar("select d_id from ? where d_sysflag = ? order by d_order, d_id limit 1",
                           kTable, kNewMemberLevel)
                   .ToInteger());
  kLevels.Renumber(ctx.db());
  ctx.db().Execute("delete from Kestrune_ProductDiscount where d_levelid in ?", ids);
  ctx.db().Execute("update Kestrune_User set d_level = ? where d_level in ?", new_members, ids);
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ids);
  tx.Commit();
  ClearLevelCache(ctx);

  WriteAlertAndRedirect(ctx, "删除操作成功！", kListUrl);
}

// The storefront keeps the levels in this order, so it learns of a move at once too.
void MoveLevel(RequestContext& ctx, Direction direction) {
  Transaction tx(ctx.db());
  kLevels.Move(ctx.db(), ParseWholeNumber(ctx.Param("id")).value_or(0), direction);
  tx.Commit();
  ClearLevelCache(ctx);

  WriteAlertAndRedirect(ctx, kDone, kListUrl);
}

void AdminUserLevelUp(RequestContext& ctx) { MoveLevel(ctx, Direction::kUp); }

void AdminUserLevelDown(RequestContext& ctx) { MoveLevel(ctx, Direction::kDown); }

void WriteUserLevelLocationBar(RequestContext& ctx) {
  WriteLocationBar(
      ctx, "用户管理>>会员等级管理",
      {{"所有等级", kListUrl}, {"新增会员等级", MakeUrl(kListUrl, {{"action", "add"}})}});
}

}  // namespace

void AdminUserLevel(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteUserLevelLocationBar(ctx);
  RunAction(ctx,
            {{"add", AdminUserLevelAdd},
             {"save", AdminUserLevelSave},
             {"edit", AdminUserLevelEdit},
             {"del", AdminUserLevelDel},
             {"up", AdminUserLevelUp},
             {"down", AdminUserLevelDown}},
            AdminUserLevelList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
