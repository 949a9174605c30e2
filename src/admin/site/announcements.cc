/*
 * Keeps the shop's announcements: a list, one form for adding and editing, deletion, and two
 * actions that show or hide the chosen ones. AdminAnnounce writes the head and the links, lets
 * RunAction choose the handler, and afterwards clears the cached blocks that display
 * announcements. The title and content parts come from the helpers for titled pages, and this code
 * adds the display flag, the author and the time.
 */
#include "admin/site/announcements.h"

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/site/titled_page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "platform/url.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_announce";
constexpr SqlName kTable = "Kestrune_Announce";
constexpr TitledPageForm kForm = {kListUrl, "公告标题：", "公告内容：", "announce"};

void AdminAnnounceList(RequestContext& ctx) {
  // Sorted by id, so an edited announcement keeps its place here although its time is renewed.
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = Sql("?", kTable), .order = Sql("d_id desc")}, kListUrl);
  ListTable list({{"ID", "7%"},
                  {"标题", "36%"},
                  {"是否显示", "10%"},
                  {"发布人", "20%"},
                  {"发布时间", "20%"},
                  {SelectAllBox(), "8%"}},
                 MakeUrl(kListUrl, {{"action", ""}}));
  for (const DbRow& row : pager.Records) {
    const std::string edit_url = MakeUrl(kListUrl, {{"action", "edit"}, {"id", row.id()}});
    list.AddRow({row.id(), LeftAligned(LinkTo(edit_url, row.Text("d_title"))),
                 FormatFlagMark(row.Flag("d_selectedflag")), row.Text("d_author"),
                 FormatDateByCode(row["d_addtime"], DateStyle::kDateTime), SelectBox(row.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删除"}}, "没有记录"));
}

// An empty `row` means a new announcement, whose box starts ticked. For an existing one the stored
// flag decides.
void WriteAnnounceForm(RequestContext& ctx, const std::optional<DbRow>& row) {
  FormTable form = kForm.Begin(ctx, row);
  form.AddRow("是否显示：",
              CheckBox("d_selectedflag", 1, !row || row->Flag("d_selectedflag"), "是"),
              Hint("选中的公告才显示"));
  ctx.Write(form.FinishWith(SubmitButton("确　定") + LinkButton("返 回", kListUrl)));
}

// An edited announcement becomes its editor's, and the newest.
Fields ReadAnnounceForm(RequestContext& ctx) {
  // A browser sends nothing for a box that is not ticked, so a missing value is stored as false.
  // Author and time come from the session's admin and the request's clock, not from the form.
  return {{"d_title", ReadPageTitle(ctx)},
          {"d_content", ReadPageContent(ctx)},
          {"d_selectedflag", !ctx.Param("d_selectedflag").empty()},
          {"d_author", ctx.AdminName()},
          {"d_addtime", ctx.now()}};
}

void AdminAnnounceAdd(RequestContext& ctx) { WriteAnnounceForm(ctx, std::nullopt); }

void AdminAnnounceSave(RequestContext& ctx) {
  ctx.db().Insert(kTable, ReadAnnounceForm(ctx));
  WritePageAdded(ctx, kListUrl);
}

void AdminAnnounceEdit(RequestContext& ctx) { WriteAnnounceForm(ctx, FindPageToEdit(ctx, kTable)); }

void AdminAnnounceUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  // A false result means there was no row to change, and the request is refused instead of
  // reporting success.
  if (!ctx.db().Update(kTable, id, ReadAnnounceForm(ctx))) Refuse();
  WritePageUpdated(ctx, kListUrl, id);
}

void AdminAnnounceDel(RequestContext& ctx) {
  // The selection is read as an argument, hence before the statement runs.
  ctx.db().Execute("delete from ? where d_id in ?", kTable,
                   ReadSelection(ctx, kNoPageSelected, kNoPageSelected));
  WriteMessageBox(ctx, "删除成功！", {{kBackToList, kListUrl}});
}

// Changes only the flag. Unlike saving the form, it leaves author and time alone.
void SetShown(RequestContext& ctx, bool shown) {
  ctx.db().Execute("update ? set d_selectedflag = ? where d_id in ?", kTable, shown,
                   ReadSelection(ctx, kNoPageSelected, kNoPageSelected));
  WriteMessageBox(ctx, kDone, {{kBackToList, kListUrl}});
}

void AdminAnnounceSetNew(RequestContext& ctx) { SetShown(ctx, true); }

void AdminAnnounceSetOld(RequestContext& ctx) { SetShown(ctx, false); }

}  // namespace

void AdminAnnounce(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "信息管理>>公告管理",
                   {{"所有列表", kListUrl}, {"新增公告", MakeUrl(kListUrl, {{"action", "add"}})}});
  RunAction(ctx,
            {{"add", AdminAnnounceAdd},
             {"save", AdminAnnounceSave},
             {"edit", AdminAnnounceEdit},
             {"update", AdminAnnounceUpdate},
             {"del", AdminAnnounceDel},
             {"setnew", AdminAnnounceSetNew},
             {"setold", AdminAnnounceSetOld}},
            AdminAnnounceList);
  // Comes after the action, so the new rows are stored before the cached blocks go. Cleared
  // earlier, a block could be rebuilt from the old rows in between. It also runs after a mere
  // listing, which costs a rebuild but changes no data.
  ClearBlockCacheByKind(ctx, ContentKind::kAnnounce);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
