#include "admin/site/friend_links.h"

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

constexpr char kListUrl[] = "?m=admin_friendlink";
constexpr SqlName kTable = "Kestrune_Link";
constexpr OrderedList kLinks(kTable);

struct FriendLink {
  std::string name;
  std::string url = "http://";
  std::string logo;
  bool is_picture = true;
};

void AdminFriendLinkList(RequestContext& ctx) {
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = Sql("?", kTable), .order = Sql("d_order, d_id")}, kListUrl);
  ListTable list({{"ID", "7%"},
                  {"网站名称"},
                  {"网站网址"},
                  {"是否图片链接"},
                  {"是否审核"},
                  {"排序"},
                  {SelectAllBox()}},
                 MakeUrl(kListUrl, {{"action", ""}}));
  for (const DbRow& link : pager.Records) {
    list.AddRow(
        {link.id(),
         LinkTo(MakeUrl(kListUrl, {{"action", "edit"}, {"id", link.id()}}), link.Text("d_name")),
         OutsideLink(link.Text("d_url"), link.Text("d_url")),
         FormatFlagMark(link.Flag("d_picflag")), FormatFlagMark(link.Flag("d_checkflag")),
         MoveArrows(kListUrl, link), SelectBox(link.id())});
  }
  ctx.Write(
      list.Finish(pager.Bar(), {{"del", "删除"}, {"check", "通过审核"}, {"uncheck", "取消审核"}}));
}

void WriteLinkForm(RequestContext& ctx, const FriendLink& link, const UrlParameters& target) {
  FormTable form(MakeUrl(kListUrl, target));
  form.SetHintHeading("相关说明");
  form.AddRow("网站名称：", TextInput("d_name", link.name, 35, 50), RequiredHint("网站的名称"));
  form.AddRow("链接类型：", RadioButtons("d_picflag", {{1, "图片"}, {0, "文字"}}, link.is_picture),
              RequiredHint("链接类型"));
  form.AddRow("链接地址：", TextInput("d_url", link.url, 35, 100), RequiredHint("网站的网址"));
  form.AddRow(
      "链接LOGO：",
      TextInput("d_logo", link.logo, 35, 100) + UploadButton("image", "link", "d_logo", "btnLevel"),
      Hint("显示的链接图片，大小为88*31"));
  ctx.Write(form.Finish(kListUrl));
}

// Saving a link approves it.
Fields ReadLinkForm(RequestContext& ctx) {
  const std::string name = RequireText(ctx, "d_name", "提示：名称不允许为空！");
  RequireWidth(name, 50, "提示：名称超过最大长度25个字！");
  const std::string url = RequireText(ctx, "d_url", "提示：链接地址不允许为空！");
  RequireWidth(url, 100, "提示：链接地址超过最大长度50个字！");
  const bool is_picture = ctx.Param("d_picflag") == "1";
  const std::string logo = ctx.Param("d_logo");
  if (is_picture && logo.empty()) Refuse("提示：图片链接类型，图片地址不允许为空！");
  return {{"d_name", name},
          {"d_url", url},
          {"d_logo", logo},
          {"d_picflag", is_picture},
          {"d_checkflag", 1}};
}

void AdminFriendLinkAdd(RequestContext& ctx) { WriteLinkForm(ctx, {}, {{"action", "save"}}); }

void AdminFriendLinkSave(RequestContext& ctx) {
  Fields link = ReadLinkForm(ctx);

  Transaction tx(ctx.db());
  link.emplace_back("d_order", kLinks.NextPosition(ctx.db()));
  ctx.db().Insert(kTable, link);
  tx.Commit();

  WriteAddedBox(ctx, kListUrl);
}

void AdminFriendLinkEdit(RequestContext& ctx) {
  const DbRow link = OrRefuse(ctx.db().Find(kTable, ctx.RequireInt("id")), kRowNotFound);
  WriteLinkForm(
      ctx, {link.Text("d_name"), link.Text("d_url"), link.Text("d_logo"), link.Flag("d_picflag")},
      {{"action", "update"}, {"id", link.id()}});
}

void AdminFriendLinkUpdate(RequestContext& ctx) {
  const std::int64_t id = ctx.RequireInt("id");
  if (!ctx.db().Update(kTable, id, ReadLinkForm(ctx))) Refuse();
  WriteUpdatedBox(ctx, kListUrl, id);
}

void AdminFriendLinkDel(RequestContext& ctx) {
  constexpr char kNone[] = "提示：您没有选择要删除的记录，请返回！";
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ReadSelection(ctx, kNone, kNone));
  ctx.response.Redirect(kListUrl);
}

void MoveLink(RequestContext& ctx, Direction direction) {
  Transaction tx(ctx.db());
  kLinks.Move(ctx.db(), ParseWholeNumber(ctx.Param("id")).value_or(0), direction);
  tx.Commit();

  WriteAlertAndRedirect(ctx, kDone, kListUrl);
}

void AdminFriendLinkUp(RequestContext& ctx) { MoveLink(ctx, Direction::kUp); }

void AdminFriendLinkDown(RequestContext& ctx) { MoveLink(ctx, Direction::kDown); }

void SetApproval(RequestContext& ctx, bool approved, std::string_view answer) {
  constexpr char kNone[] = "提示：请先选择记录再操作！";
  ctx.db().Execute("update ? set d_checkflag = ? where d_id in ?", kTable, approved,
                   ReadSelection(ctx, kNone, kNone));
  WriteAlertAndRedirect(ctx, answer, kListUrl);
}

void AdminFriendLinkCheck(RequestContext& ctx) { SetApproval(ctx, true, "审核成功！"); }

void AdminFriendLinkUncheck(RequestContext& ctx) { SetApproval(ctx, false, "取消通过审核成功！"); }

}  // namespace

void AdminFriendLink(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "信息管理>>友情链接管理",
                   {{"所有链接", kListUrl}, {"新增链接", MakeUrl(kListUrl, {{"action", "add"}})}});
  RunAction(ctx,
            {{"add", AdminFriendLinkAdd},
             {"save", AdminFriendLinkSave},
             {"edit", AdminFriendLinkEdit},
             {"update", AdminFriendLinkUpdate},
             {"del", AdminFriendLinkDel},
             {"up", AdminFriendLinkUp},
             {"down", AdminFriendLinkDown},
             {"check", AdminFriendLinkCheck},
             {"uncheck", AdminFriendLinkUncheck}},
            AdminFriendLinkList);
  ClearBlockCacheByKind(ctx, ContentKind::kLink);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
