/*
 * Lists, edits, orders and deletes the rows of the manufacturer table. AdminManufacturer writes
 * the page head, lets RunAction choose a handler, then clears cached product blocks and writes the
 * foot. WriteForm and ReadForm serve both adding and editing, with parameters named after the
 * columns. The order kept in d_order belongs to kManufacturers: an insert takes the next position,
 * a move swaps positions and a deletion renumbers, in each case inside the handler's transaction.
 */
#include "admin/catalogue/manufacturers.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/ordered_list.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "platform/number.h"
#include "platform/url.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_manufacturer";
constexpr SqlName kTable = "Kestrune_Manufacturer";
constexpr OrderedList kManufacturers(kTable);

void AdminManufacturerList(RequestContext& ctx) {
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = Sql("?", kTable), .order = Sql("d_order, d_id")}, kListUrl);
  ListTable list(
      {{"厂商名称"}, {"厂商网址"}, {"厂商地址"}, {"是否推荐"}, {"排序"}, {SelectAllBox()}},
      MakeUrl(kListUrl, {{"action", ""}}));
  for (const DbRow& row : pager.Records) {
    list.AddRow(
        {LinkTo(MakeUrl(kListUrl, {{"action", "edit"}, {"id", row.id()}}), row.Text("d_name")),
         OutsideLink(row.Text("d_url"), row.Text("d_url")), row.Text("d_area"),
         FormatFlagMark(row.Flag("d_recommendflag")), MoveArrows(kListUrl, row),
         SelectBox(row.id())});
  }
  ctx.Write(list.Finish(pager.Bar(),
                        {{"del", "删除"}, {"recommend", "设为推荐"}, {"unrecommend", "取消推荐"}}));
}

// Without a stored row this is the add form. The target carries the action, and for an update also
// the id, so the form itself need not know which save will read it.
void WriteForm(RequestContext& ctx, const std::optional<DbRow>& stored,
               const UrlParameters& target) {
  const auto input = [&](std::string_view column, int max_length, const char* preset = "") {
    return TextInput(column, stored ? stored->Text(column) : preset, 50, max_length);
  };
  FormTable form(MakeUrl(kListUrl, target));
  form.SetHintHeading("相关说明");
  form.AddRow("厂商名称：", input("d_name", 80), RequiredHint("网站的名称"));
  form.AddRow("详细地址：", input("d_area", 50),
              Hint(stored ? "填写厂商详细地址" : "填写厂商详细"));
  form.AddRow("链接地址：", input("d_url", 50, "http://"), Hint("厂商的网址"));
  form.AddRow("联 系 人：", input("d_contact", 20), Hint("联系人"));
  form.AddRow("联系电话：", input("d_tel", 50), Hint("联系电话号码"));
  form.AddRow("Email：", input("d_email", 50), Hint("邮件地址"));
  form.AddRow("相关介绍：", TextArea("d_desc", stored ? stored->Text("d_desc") : "", 60, 5),
              Hint("相关介绍信息"));
  form.AddRow("是否推荐：",
              CheckBox("d_recommendflag", 1, stored && stored->Flag("d_recommendflag")),
              Hint("是否是推荐厂商"));
  ctx.Write(form.Finish(kListUrl));
}

// Refuses before any field is returned, so neither caller writes half a form. The limit of 50 is a
// width, which the messages give as 25 characters.
Fields ReadForm(RequestContext& ctx) {
  RequireWidth(RequireText(ctx, "d_name", "提示：名称不允许为空！"), 50,
               "提示：名称超过最大长度25个字！");
  RequireWidth(ctx.Param("d_url"), 50, "提示：链接地址超过最大长度25个字！");
  // A browser does not post an unticked box. Comparing with "1" turns its absence into false, so
  // an update can also take the recommendation away.
  Fields fields = {{"d_recommendflag", ctx.Param("d_recommendflag") == "1"}};
  // These names serve both as form inputs and as columns; a new plain text column needs its name
  // here and a row in WriteForm.
  for (const char* text :
       {"d_name", "d_area", "d_url", "d_contact", "d_tel", "d_email", "d_desc"}) {
    fields.emplace_back(text, ctx.Param(text));
  }
  return fields;
}

IdList ReadTicked(RequestContext& ctx) {
  return RequireIds(ctx, "selectdel", "提示：您没有选择要操作的记录，请返回！");
}

void AdminManufacturerAdd(RequestContext& ctx) {
  WriteForm(ctx, std::nullopt, {{"action", "save"}});
}

void AdminManufacturerSave(RequestContext& ctx) {
  // The form is read before the transaction opens, so a refused form never starts one.
  Fields manufacturer = ReadForm(ctx);

  Transaction tx(ctx.db());
  // The position is taken in the transaction that inserts the row, and before the insert, so the
  // new row does not count itself.
  manufacturer.emplace_back("d_order", kManufacturers.NextPosition(ctx.db()));
  ctx.db().Insert(kTable, manufacturer);
  tx.Commit();

  WriteAddedBox(ctx, kListUrl);
}

void AdminManufacturerEdit(RequestContext& ctx) {
  const DbRow row = OrRefuse(ctx.db().Find(kTable, ctx.RequireInt("id")), kRowNotFound);
  WriteForm(ctx, row, {{"action", "update"}, {"id", row.id()}});
}

void AdminManufacturerUpdate(RequestContext& ctx) {
  const std::int64_t id = ctx.RequireInt("id");
  // ReadForm returns no d_order, so an edited manufacturer keeps its place in the list.
  if (!ctx.db().Update(kTable, id, ReadForm(ctx))) Refuse();
  WriteUpdatedBox(ctx, kListUrl, id);
}

// Products keep the id of a deleted manufacturer; it is never given out again.
void AdminManufacturerDel(RequestContext& ctx) {
  const IdList ids = ReadTicked(ctx);

  // Deleting leaves holes in the positions: of 1, 2, 3 without the second, 1 and 3 remain. The
  // renumbering commits together with the deletion, so the list is not left between the two.
  Transaction tx(ctx.db());
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ids);
  kManufacturers.Renumber(ctx.db());
  tx.Commit();

  WriteAlertAndRedirect(ctx, "删除操作成功！", kListUrl);
}

// The link carries the row's position, which the move checks but does not need: it swaps the
// stored one.
template <Direction direction>
void MoveManufacturer(RequestContext& ctx) {
  if (!IsNumeric(ctx.Param("order"))) Refuse();
  Transaction tx(ctx.db());
  // A row that has been deleted since the list was shown is refused here, before Move is asked to
  // swap it.
  const DbRow row = OrRefuse(ctx.db().Find(kTable, ctx.RequireInt("id")));
  kManufacturers.Move(ctx.db(), row.id(), direction);
  tx.Commit();

  WriteAlertAndRedirect(ctx, kDone, kListUrl);
}

// One body serves both bulk actions, with the new value fixed by the template argument. Rows that
// already have that value simply keep it.
template <bool recommended>
void SetRecommendation(RequestContext& ctx) {
  ctx.db().Execute("update ? set d_recommendflag = ? where d_id in ?", kTable, recommended,
                   ReadTicked(ctx));
  WriteAlertAndRedirect(ctx, kDone, kListUrl);
}

}  // namespace

void AdminManufacturer(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "商品管理>>厂商管理",
                   {{"新增厂商", MakeUrl(kListUrl, {{"action", "add"}})}});
  RunAction(ctx,
            {{"add", AdminManufacturerAdd},
             {"save", AdminManufacturerSave},
             {"edit", AdminManufacturerEdit},
             {"update", AdminManufacturerUpdate},
             {"del", AdminManufacturerDel},
             {"up", MoveManufacturer<Direction::kUp>},
             {"down", MoveManufacturer<Direction::kDown>},
             {"recommend", SetRecommendation<true>},
             {"unrecommend", SetRecommendation<false>}},
            AdminManufacturerList);
  // Runs after the handler so that blocks built from the old names are dropped once the change is
  // stored. It also runs after a plain list view, since it does not ask which action ran.
  ClearBlockCacheByKind(ctx, ContentKind::kProduct);  // Product lists can show the names.
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
