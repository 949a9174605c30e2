#include "admin/collector/projects.h"

#include "admin/collector/remote_pages.h"
#include "admin/collector/rule_test.h"
#include "admin/common/class_tree.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/output.h"
#include "core/pagination.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_articlecollectset";
constexpr char kInvalidId[] = "无效的ID号，请点击页面链接操作！";
constexpr ClassTree kArticleClasses("Kestrune_ArticleClass");

// The form's fields, which are also the columns.
constexpr const char* kTextFields[] = {
    "d_name",     "d_pageurl",  "d_firstfilename", "d_pageheader", "d_pagefooter", "d_idurl",
    "d_header",   "d_footer",   "d_title1",        "d_title2",     "d_author1",    "d_author2",
    "d_content1", "d_content2", "d_pagenextmatch", "d_pagenexturl"};
constexpr const char* kFlagFields[] = {"d_firstdiff", "d_doflag", "d_checkflag"};

struct ProjectFilter {
  std::string name;
  std::string class_id;  // digits or empty

  std::string ListUrl() const {
    return MakeUrl(kListUrl, {{"sp_name", name}, {"sp_classid", class_id}});
  }
};

ProjectFilter ReadCollectProjectFilter(RequestContext& ctx) {
  ProjectFilter filter{.name = SafeRequestText(ctx.Param("sp_name"))};
  const std::string class_id = ctx.Param("sp_classid");
  if (IsDigitString(class_id) && ParseInteger(class_id)) filter.class_id = class_id;
  return filter;
}

Html BuildProjectClassSelect(RequestContext& ctx, std::string_view name,
                             std::string_view selected) {
  Options options;
  for (const DbRow& row : kArticleClasses.Rows(ctx.db())) {
    Html caption;
    for (std::int64_t level = 0; level < row.Int("d_level"); ++level) {
      caption.AppendTrusted("&nbsp;&nbsp;");
    }
    options.push_back({row.id(), caption + Html(row.Text("d_name"))});
  }
  return BuildSelectBox(name, options, std::string(selected));
}

void WriteCollectProjectSearchBar(RequestContext& ctx, const ProjectFilter& filter) {
  const Html inputs = Markup("项目名称:{} 分类:{}", TextInput("sp_name", filter.name, 10),
                             BuildProjectClassSelect(ctx, "sp_classid", filter.class_id));
  WriteLocationBar(ctx, "文章管理>>采集设置",
                   {{"所有数据", kListUrl}, {"新增数据", MakeUrl(kListUrl, {{"action", "add"}})}},
                   FilterForm(kListUrl, inputs));
}

SqlText ProjectCondition(const ProjectFilter& filter) {
  SqlText condition = Sql("1 = 1");
  if (!filter.name.empty()) condition.Append(" and p.d_name like ?", Containing(filter.name));
  if (!filter.class_id.empty()) {
    condition.Append(" and p.d_classid = ?", ParseInteger(filter.class_id).value_or(0));
  }
  return condition;
}

Html IconLink(RequestContext& ctx, const std::string& url, std::string_view icon,
              std::string_view caption) {
  return LinkTo(url, Markup("<img src='{}' border=0 align=absmiddle alt='{}' title='{}'>",
                            ctx.SessionValue("_server_path") + "admin/" + std::string(icon),
                            caption, caption)) +
         Markup(" ");
}

void AdminArticleCollectSetList(RequestContext& ctx, const ProjectFilter& filter) {
  DeleteRulePreviews(ctx);
  const std::string url = filter.ListUrl();
  const Pagination page(
      ctx,
      {.select = Sql("p.d_id, p.d_name, p.d_pageurl, p.d_firstdiff, p.d_firstfilename, "
                     "c.d_name as d_classname"),
       .from = Sql("? p left join Kestrune_ArticleClass c on p.d_classid = c.d_id where ?",
                   kProjectTable, ProjectCondition(filter)),
       .order = Sql("p.d_id desc")},
      url + "&", AdminPageSize(ctx), 5);
  ListTable list({{"ID", "8%"},
                  {"项目名称", "65%"},
                  {"分类", "15%"},
                  {"操作", "7%"},
                  {SelectAllBox("checkallid"), "5%"}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& row : page.ResultSet) {
    const std::string id = std::to_string(row.id());
    const CollectProject project{.page_url = row.Text("d_pageurl"),
                                 .first_diff = row.Flag("d_firstdiff"),
                                 .first_file_name = row.Text("d_firstfilename")};
    list.AddRow(
        {row.id(), LeftAligned(OutsideLink(ListPageUrl(project, "1"), row.Text("d_name"))),
         row.Text("d_classname"),
         IconLink(ctx, MakeUrl(kListUrl, {{"action", "modi"}, {"id", id}}), "edit2.gif", "编辑") +
             IconLink(ctx, MakeUrl(kListUrl, {{"action", "copy"}, {"id", id}}), "copy2.gif",
                      "拷贝") +
             IconLink(ctx, MakeUrl(kListUrl, {{"action", "test"}, {"id", id}}), "test2.gif",
                      "测试设置是否正确"),
         SelectBox(row.id(), "checkid")});
  }
  if (page.TotalRecord > 0) {
    list.AddWideRow(
        Markup("<table border=0 cellpadding=1 cellspacing=0 width='100%'>"
               "<tr><td>{}</td><td align=right>{}</td></tr></table>",
               page.ShowPage(), BatchActionChoice({{"del", "删除"}})));
  }
  ctx.Write(list.Finish({}, {}, "无数据！"));
  WriteNoteBox(ctx, "提示：", {"删除项目将删除此项目下的所有历史记录。"});
}

// The project as the form shows it; a new one has its defaults.
struct ProjectForm {
  std::string heading = "新增数据";
  UrlParameters target = {{"action", "addsave"}};
  std::map<std::string, std::string, std::less<>> values = {{"d_pageurl", "http://"}};
};

void AdminArticleCollectSetForm(RequestContext& ctx, const ProjectForm& project) {
  const auto value = [&](std::string_view field) {
    const auto found = project.values.find(field);
    return found == project.values.end() ? std::string() : found->second;
  };
  const auto area = [&](std::string_view field) { return TextArea(field, value(field), 40, 5); };
  const auto flag = [&](std::string_view field, const Options& options) {
    return BuildSelectBox(field, options, value(field) == "1" ? 1 : 0);
  };
  const Html required = Markup(" <span class=red>*</span>");
  const Html paging_note = Markup("<br>{}", Hint("如果内容页面有分页的时候需要设置这个选项"));

  ctx.Write(
      "<script language=javascript>function checkForm(){"
      "if(!ChkText(document.myform.d_name,100,'项目名称：不能为空，且不大于100个字符长度！',true))"
      "return false;return true;}</script>");
  // Two label and field pairs to a row, each pair's begin marker beside its end marker.
  Html rows;
  const auto pair_row = [&](std::string_view left_label, const Html& left,
                            std::string_view right_label, const Html& right) {
    rows.Append(
        "<tr><td width='12%' nowrap>{}</td><td width='38%'>{}</td>"
        "<td width='12%' nowrap>{}</td><td width='38%'>{}</td></tr>",
        left_label, left, right_label, right);
  };
  pair_row("项目名称：", TextInput("d_name", value("d_name"), 30) + required + Hint(" 100个字符"),
           "转入分类：", BuildProjectClassSelect(ctx, "d_classid", value("d_classid")));
  pair_row(
      "处理方法：",
      flag("d_doflag", {{0, "纯文本取数，忽略所有HTML格式"}, {1, "HTML格式取数，会下远程文件"}}),
      "获取时默认选中：", flag("d_checkflag", {{0, "否"}, {1, "是：经常需要获取的网站选择此项"}}));
  pair_row(
      "分页文件地址：",
      TextInput("d_pageurl", value("d_pageurl"), 30) + required +
          Hint(Markup(" 200个字符<br>如：http://xxx/xxx_{page}.htm，关键字：{page}")),
      "第一页文件名：",
      flag("d_firstdiff", {{0, "标准格式，如1.htm,2.htm"}, {1, "首页不同，如index.htm,2.htm"}}) +
          Markup("<br>首页不同时的文件名:{} {}",
                 TextInput("d_firstfilename", value("d_firstfilename"), 10), Hint("50个字符")));
  pair_row("分页去头关键字：", area("d_pageheader") + required, "分页去尾关键字：",
           area("d_pagefooter") + required);
  pair_row("内容页链接匹配：",
           TextInput("d_idurl", value("d_idurl"), 41) + required +
               Markup("<br>{}", Hint("正则匹配如：xxx/[0-9].htm")),
           "", {});
  pair_row("内容页去头关键字：", area("d_header") + required, "内容页去尾关键字：",
           area("d_footer") + required);
  pair_row("标题前关键字：", area("d_title1") + required, "标题后关键字：",
           area("d_title2") + required);
  pair_row("作者前关键字：", area("d_author1"), "作者后关键字：", area("d_author2"));
  pair_row("内容前关键字：", area("d_content1") + required, "内容后关键字：",
           area("d_content2") + required);
  pair_row("内容分页去头尾匹配：", area("d_pagenextmatch") + paging_note, "内容分页链接匹配：",
           area("d_pagenexturl") + paging_note);
  ctx.Write(
      "<form action='{}' method=post name=myform onsubmit='return checkForm()'>"
      "<table cellspacing=1 class=form align=center><tr><th colspan=4>{}</th></tr>{}"
      "<tr><td colspan=4 align=center><input type=submit name=bSubmit value='  提交  '> "
      "<input type=reset name=bReset value='  重填  '></td></tr></table></form>",
      MakeUrl(kListUrl, project.target), project.heading, rows);
}

std::optional<DbRow> RequestedProject(RequestContext& ctx) {
  const std::string id = ctx.Param("id");
  if (!IsDigitString(id) || !ParseInteger(id)) return std::nullopt;
  return ctx.db().Find(kProjectTable, *ParseInteger(id));
}

void AdminArticleCollectSetAdd(RequestContext& ctx) {
  DeleteRulePreviews(ctx);
  AdminArticleCollectSetForm(ctx, {});
}

void AdminArticleCollectSetModi(RequestContext& ctx) {
  DeleteRulePreviews(ctx);
  const std::optional<DbRow> row = RequestedProject(ctx);
  if (!row) AlertAndGoBack(ctx, kInvalidId);
  ProjectForm form{.heading = "修改数据", .target = {{"action", "modisave"}, {"id", row->id()}}};
  form.values["d_classid"] = row->Text("d_classid");
  for (const char* field : kTextFields) form.values[field] = row->Text(field);
  for (const char* field : kFlagFields) form.values[field] = row->Text(field);
  AdminArticleCollectSetForm(ctx, form);
}

// The form as posted, spaces removed at both ends.
Fields ReadProjectForm(RequestContext& ctx) {
  const std::optional<std::int64_t> class_id = ParseWholeNumber(ctx.Param("d_classid"));
  if (!class_id) Refuse("提示：请先添加文章分类！");
  Fields fields = {{"d_classid", *class_id}};
  for (const char* field : kTextFields) {
    fields.emplace_back(field, ctx.Param(field));
  }
  for (const char* field : kFlagFields) fields.emplace_back(field, ctx.Param(field) == "1" ? 1 : 0);
  return fields;
}

void AdminArticleCollectSetAddSave(RequestContext& ctx) {
  const Fields project = ReadProjectForm(ctx);
  ctx.db().Insert(kProjectTable, project);
  WriteMessageBox(
      ctx, "数据增加保存成功！",
      {{"返回所有数据列表", kListUrl}, {"继续新增数据", MakeUrl(kListUrl, {{"action", "add"}})}});
}

void AdminArticleCollectSetModiSave(RequestContext& ctx) {
  const std::optional<DbRow> row = RequestedProject(ctx);
  if (!row) AlertAndGoBack(ctx, kInvalidId);
  const Fields project = ReadProjectForm(ctx);
  if (!ctx.db().Update(kProjectTable, row->id(), project)) AlertAndGoBack(ctx, kInvalidId);
  WriteMessageBox(ctx, "数据修改保存成功！",
                  {{"返回所有数据列表", kListUrl},
                   {"重新修改此数据", MakeUrl(kListUrl, {{"action", "modi"}, {"id", row->id()}})}});
}

void AdminArticleCollectSetSave(RequestContext& ctx, std::string_view action) {
  if (action == "MODISAVE") return AdminArticleCollectSetModiSave(ctx);
  AdminArticleCollectSetAddSave(ctx);
}

void AdminArticleCollectSetCopy(RequestContext& ctx, const ProjectFilter& filter) {
  const std::optional<DbRow> row = RequestedProject(ctx);
  if (!row) AlertAndGoBack(ctx, kInvalidId);
  ctx.db().CopyRow(kProjectTable, row->id(), {{"d_name", row->Text("d_name") + "_拷贝"}});
  WriteAlertScript(ctx, "已拷贝一个项目！");
  WriteRedirectScript(ctx, filter.ListUrl());
}

// A project goes with its log; the articles that it collected stay.
void AdminArticleCollectSetDel(RequestContext& ctx, const ProjectFilter& filter) {
  const IdList ids = UsableIds(RemoveCharacters(ctx.Param("checkid"), " '"));
  if (!ids.empty()) {
    Transaction tx(ctx.db());
    ctx.db().Execute("delete from ? where d_id in ?", kProjectTable, ids);
    ctx.db().Execute("delete from ? where d_projectid in ?", kLogTable, ids);
    tx.Commit();
  }
  WriteAlertScript(ctx, "选定数据删除成功！");
  WriteRedirectScript(ctx, filter.ListUrl());
}

}  // namespace

void AdminArticleCollectSet(RequestContext& ctx) {
  const std::string action = ToUpper(ctx.AdminAction);
  if (action == "PREVIEW") ServeRulePreview(ctx);
  const ProjectFilter filter = ReadCollectProjectFilter(ctx);
  WriteAdminHead(ctx);
  WriteCollectProjectSearchBar(ctx, filter);
  if (action == "COPY") {
    AdminArticleCollectSetCopy(ctx, filter);
  } else if (action == "DEL") {
    AdminArticleCollectSetDel(ctx, filter);
  } else if (action == "ADDSAVE" || action == "MODISAVE") {
    AdminArticleCollectSetSave(ctx, action);
  } else if (action == "ADD") {
    AdminArticleCollectSetAdd(ctx);
  } else if (action == "MODI") {
    AdminArticleCollectSetModi(ctx);
  } else if (action == "TEST") {
    AdminArticleCollectSetTest(ctx);
  } else {
    AdminArticleCollectSetList(ctx, filter);
  }
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
