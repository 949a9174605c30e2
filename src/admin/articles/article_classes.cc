/*
 * Adapts the shared class manager to the tree of article classes. The handler passes it a
 * description with texts, switches and callbacks, and the manager calls back to store a class's
 * extra settings, to delete its articles or to send them to the bin. One action is added that the
 * manager does not have itself: giving the articles of chosen classes another content template,
 * asked for by a form and carried out when that form comes back with flag=1.
 */
#include "admin/articles/article_classes.h"

#include "admin/common/class_pages.h"
#include "admin/common/inputs.h"
#include "admin/common/tree_widgets.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_articleclass";

// No form offers these settings; a request may still bring them.
void StoreSettings(RequestContext& ctx, std::int64_t class_id, bool is_new) {
  // Text that is no integer, or a missing parameter, gives the default.
  const auto setting = [&](const char* name, std::int64_t otherwise) {
    return Fields::value_type(name, ParseInteger(ctx.Param(name)).value_or(otherwise));
  };
  // A count is taken only as a digit string: "-5" pages are no setting.
  const auto count = [&](const char* name, std::int64_t otherwise) {
    // For `d_pagenum`, "15" gives 15, while "abc" and a digit string too long to parse give 20.
    const std::string text = ctx.Param(name);
    return Fields::value_type(
        name, IsDigitString(text) ? ParseInteger(text).value_or(otherwise) : otherwise);
  };
  // Nearly all these columns are written on each save, so a parameter missing from an edit puts
  // its column back to the default instead of keeping the stored value. A new class starts with an
  // empty `d_dir`; only an edit takes it from the request.
  ctx.db().Update(
      kArticleClassTree.table(), class_id,
      {count("d_pagenum", 20),
       setting("d_commentflag", 0),
       setting("d_commentcheckflag", 0),
       count("d_pointperarticle", 1),
       setting("d_templatepageid", 0),
       setting("d_templatepageclasssubid", 0),
       setting("d_templatepagecontentid", 0),
       is_new ? setting("d_addarticleflag", 1) : Fields::value_type("d_addarticleflag", 1),
       {"d_dir", is_new ? "" : ctx.Param("d_dir")},
       {"d_generatedflag", 0}});
}

// Removes the rows for good, including those of these classes that were already in the bin.
void DeleteArticles(Database& db, const IdList& class_ids) {
  db.Execute("delete from Kestrune_Article where d_classid in ?", class_ids);
}

// Approval is left as it was, unlike when ticked articles are deleted from the article list.
void RecycleArticles(Database& db, const IdList& class_ids) {
  db.Execute("update Kestrune_Article set d_deleted = 1, d_generatedflag = 0 where d_classid in ?",
             class_ids);
}

void WriteTemplateForm(RequestContext& ctx) {
  // Only pages of type 'content' are offered, since the choice is stored as the template of single
  // articles.
  const Options pages = OptionsFrom(ctx.db().Query(
      "select d_name, d_id from Kestrune_TemplatePage where d_type = 'content' order by d_id"));
  ctx.Write(
      "<form action='{}' method=post name=form1><table cellspacing=1 class=form align=center>"
      "<tr><th colspan=2>批量设置分类下内容页模板</th></tr>"
      "<tr align=center><td><b>选择内容模板页</b></td><td><b>选择分类</b></td></tr>"
      "<tr align=center><td width='35%' valign=top>{}</td><td width='65%'>{}</td></tr>"
      "<tr align=center><td colspan=2>{}</td></tr></table></form>",
      MakeUrl(kListUrl, {{"action", "settemplate"}, {"flag", 1}}),
      BuildSelectBox("d_contentpage", pages),
      BuildSelect("d_classid", TreeOptions(ctx.db(), kArticleClassTree), {},
                  Markup(" multiple style='height:300px;width:350px'")),
      SubmitButton(" 确定 "));
  WriteNoteBox(ctx, "备注：", {"按住Ctrl键可以多选分类"});
}

// For the articles of the chosen classes alone, not those of their subclasses.
void AdminArticleClassSetTemplate(RequestContext& ctx) {
  // The form posts to this same action, and flag=1 tells its answer from the first visit.
  if (ctx.Param("flag") != "1") return WriteTemplateForm(ctx);
  const std::int64_t page = RequireId(ctx, "d_contentpage", "请选择内容页模板再操作！");
  const IdList classes = UsableIds(ctx.Param("d_classid"));
  // An empty list is refused here, so the update below always has at least one class to match.
  if (classes.empty()) Refuse("请选择分类再操作！");
  ctx.db().Execute("update Kestrune_Article set d_templatepageid = ? where d_classid in ?", page,
                   classes);
  WriteMessageBox(ctx, "批量设置成功！", {{kBackToList, kListUrl}});
}

}  // namespace

void AdminArticleClass(RequestContext& ctx) {
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new entry can't be put just anywhere in this list.
  ManageClasses(
      ctx,
      {.list_url = kListUrl,
       .tree = kArticleClassTree,
       .content = ContentKind::kArticle,
       .upload_folder = "",
       .editor_height = 300,
       .lists_positions = true,
       .skips_bad_ids = true,
       .checks_move_id = true,
       .location = "文章管理>>分类管理",
       .meta_keyword_hint = "分类页的meta关键字",
       .meta_summary_hint = "分类页的meta描述",
       .move_heading = "移动文章分类",
       .delete_question =
           "提示：删除分类操作将删除此分类中的所有子分类和文章，并且不能恢复！确定要删除此分类吗？",
       .empty_caption = "清空选定分类下的文章",
       .emptied_message = "此分类（包括子分类）的所有文章已经被移到回收站中！",
       .flattened_message = "分类复位成功！",
       .store_details = StoreSettings,
       .delete_contents = DeleteArticles,
       .empty_classes = RecycleArticles,
       .own_action = Action{"settemplate", AdminArticleClassSetTemplate}});
}

}  // namespace kestrune
