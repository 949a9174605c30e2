#include "admin/site/help_pages.h"

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/ordered_list.h"
#include "admin/common/page.h"
#include "admin/site/titled_page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_help";
constexpr SqlName kTable = "Kestrune_Help";
constexpr OrderedList kPages(kTable);
constexpr TitledPageForm kForm = {kListUrl, "帮助名称：", "帮助内容：", "help"};

void AdminHelpList(RequestContext& ctx) {
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = Sql("?", kTable), .order = Sql("d_order, d_id")}, kListUrl);
  ListTable list({{"ID", "7%"}, {"帮助名称"}, {"关键字"}, {"添加时间"}, {"排序"}, {SelectAllBox()}},
                 MakeUrl(kListUrl, {{"action", ""}}));
  for (const DbRow& page : pager.Records) {
    const std::string edit_url = MakeUrl(kListUrl, {{"action", "edit"}, {"id", page.id()}});
    list.AddRow({page.id(), LinkTo(edit_url, page.Text("d_title")), page.Text("d_key"),
                 FormatDateByCode(page["d_addtime"], DateStyle::kDate), MoveArrows(kListUrl, page),
                 SelectBox(page.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删除"}}));
}

void WriteHelpForm(RequestContext& ctx, const std::optional<DbRow>& page) {
  FormTable form = kForm.Begin(ctx, page);
  form.AddRow("关键字：", TextInput("d_key", page ? page->Text("d_key") : "", 50, 50),
              RequiredHint(page ? "用于识别不同帮助" : "用于识别不同的帮助"));
  ctx.Write(form.FinishWith(SubmitButton("确　定") + LinkButton("返 回", kListUrl)));
}

// The storefront addresses a page by its key, so no page but `own_id` may have it.
Fields ReadHelpForm(RequestContext& ctx, std::int64_t own_id) {
  ctx.db().RequireTransaction();
  const std::string title = ReadPageTitle(ctx);
  const std::string key = RequireText(ctx, "d_key", "提示：关键字不允许为空！");
  const std::string content = ReadPageContent(ctx);
  if (ctx.db().Exists("select 1 from ? where d_key = ? and d_id <> ?", kTable, key, own_id)) {
    Refuse("提示：关键字已经存在！");
  }
  return {{"d_title", title}, {"d_key", key}, {"d_content", content}};
}

void AdminHelpAdd(RequestContext& ctx) { WriteHelpForm(ctx, std::nullopt); }

void AdminHelpSave(RequestContext& ctx) {
  Transaction tx(ctx.db());
  Fields page = ReadHelpForm(ctx, 0);
  page.emplace_back("d_addtime", ctx.now());
  page.emplace_back("d_order", kPages.NextPosition(ctx.db()));
  ctx.db().Insert(kTable, page);
  tx.Commit();

  WritePageAdded(ctx, kListUrl);
}

void AdminHelpEdit(RequestContext& ctx) { WriteHelpForm(ctx, FindPageToEdit(ctx, kTable)); }

void AdminHelpUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");

  Transaction tx(ctx.db());
  if (!ctx.db().Update(kTable, id, ReadHelpForm(ctx, id))) Refuse();
  tx.Commit();

  WritePageUpdated(ctx, kListUrl, id);
}

void AdminHelpDel(RequestContext& ctx) {
  const IdList ids = ReadSelection(ctx, kNoPageSelected, kNoPageSelected);

  Transaction tx(ctx.db());
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ids);
  kPages.Renumber(ctx.db());
  tx.Commit();

  WriteMessageBox(ctx, "删除成功！", {{kBackToList, kListUrl}});
}

void MovePage(RequestContext& ctx, Direction direction) {
  Transaction tx(ctx.db());
  kPages.Move(ctx.db(), ParseWholeNumber(ctx.Param("id")).value_or(0), direction);
  tx.Commit();

  WriteAlertAndRedirect(ctx, kDone, kListUrl);
}

void AdminHelpUp(RequestContext& ctx) { MovePage(ctx, Direction::kUp); }

void AdminHelpDown(RequestContext& ctx) { MovePage(ctx, Direction::kDown); }

}  // namespace

void AdminHelp(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "信息管理>>帮助管理",
                   {{"所有列表", kListUrl}, {"新增帮助", MakeUrl(kListUrl, {{"action", "add"}})}});
  RunAction(ctx,
            {{"add", AdminHelpAdd},
             {"save", AdminHelpSave},
             {"edit", AdminHelpEdit},
             {"update", AdminHelpUpdate},
             {"del", AdminHelpDel},
             {"up", AdminHelpUp},
             {"down", AdminHelpDown}},
            AdminHelpList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
