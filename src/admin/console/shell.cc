#include "admin/console/shell.h"

#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kLogoutQuery[] = "m=admin_login&action=out";

Html OwnHead(const Html& more = {}) {
  return Markup(
      "<html><head><title>{}</title>"
      "<meta http-equiv='Content-Type' content='text/html; charset=gb2312'>{}</head>",
      kConsoleTitle, more);
}

Html MenuItem(const DbRow& row) {
  const auto item = [](std::string_view caption, std::string_view url, const Html& attributes) {
    return Markup(
        "<tr><td><img src='admin/menu_1_Tb.gif' border=0 alt='{}' align=absmiddle>&nbsp;"
        "<a href='{}'{}>{}</a></td></tr>",
        caption, url, attributes, caption);
  };
  if (Contains(row.Text("d_linkurl"), kLogoutQuery)) {
    return item("注销登陆", std::string("?") + kLogoutQuery,
                Markup(" target=_parent onclick=\"return confirm('提示：您确定要退出系统吗?')\""));
  }
  return item(row.Text("d_name"), row.Text("d_linkurl"),
              row.Flag("d_openflag") ? Markup(" target=_blank") : Html());
}

// Each heading opens a group, collapsed at first, that takes the items up to the next heading.
void WriteAdminMenu(RequestContext& ctx, const DbRecordset& rows) {
  Html group_end;
  int ordinal = 0;
  for (const DbRow& row : rows) {
    ++ordinal;
    if (!row.Flag("d_topflag")) {
      ctx.Write(MenuItem(row));
      continue;
    }
    ctx.Write(
        "{}<table border=0 cellspacing=0 cellpadding=0><tr><td height=4></td></tr></table>"
        "<table cellspacing=0 class='Menu' align=center>"
        "<tr><th align=center onclick=\"javascript:menu_tree('left_{}');\">≡ {} ≡</th></tr>"
        "<tr id='left_{}'  style='display:none;'><td><table width='100%'>",
        group_end, ordinal, row.Text("d_name"), ordinal);
    group_end = Markup("</table></td></tr></table>");
  }
  ctx.Write(group_end);
}

void WriteMenuTreeScript(RequestContext& ctx) {
  ctx.Write(
      "<script language=javascript>\r\n"
      "function menu_tree(meval) {\r\n"
      "  var style = document.getElementById(meval).style;\r\n"
      "  style.display = style.display == 'none' ? '' : 'none';\r\n"
      "}\r\n"
      "</script>");
}

void WriteFirstUseGuide(RequestContext& ctx) {
  ctx.Write(
      "<table border=0 cellspacing=1 align=center class=list><tr><th>初次使用指导流程</th></tr>"
      "<tr><td align=center>{} -> {} -> {} -> {} -> {}</td></tr></table><br>",
      LinkTo("?m=Admin_ChangePassword", "修改密码"), LinkTo("?m=Admin_Set", "系统设置"),
      LinkTo("?m=Admin_Class", "分类管理"), LinkTo("?m=Admin_ProductAdd", "新增商品"),
      LinkTo("?m=Admin_Product", "商品管理"));
}

void WriteQuickEntries(RequestContext& ctx) {
  const auto entry = [](std::string_view caption, std::string_view url, std::string_view text) {
    return Markup("<li>{}<br>{}", LinkTo(url, caption), text);
  };
  const std::pair<Html, Html> rows[] = {
      {entry("商品管理", "?m=Admin_Product", "对于商品的修改、删除、批量移动的一系列操作"),
       entry("新增商品", "?m=Admin_ProductAdd", "添加新的商品内容")},
      {entry("评论管理", "?m=Admin_Comment", "对评论的审核、删除等一系列操作"), {}},
      {entry("分类管理", "?m=Admin_Class",
             "具有无级分类功能。可对分类进行添加、删除、排序、复位、合并等操作"),
       entry("上传文件管理", "?m=Admin_UploadFile",
             "对于上传文件的清理，可以智能清理无用的垃圾文件")},
      {entry("后台用户管理", "?m=Admin_Manager", "对于后台用户的新增、删除、修改等操作"),
       entry("后台用户权限管理",
             MakeUrl("?m=Admin_Manager", {{"action", "set"}, {"id", ctx.AdminName()}}),
             "管理后台用户的相应的访问权限")}};
  ctx.Write(
      "<table border=0 cellspacing=1 align=center class=list>"
      "<tr><th colspan=2>常用功能快捷入口</th></tr>");
  for (const auto& [left, right] : rows) {
    ctx.Write("<tr><td width='50%'>{}</td><td width='50%'>{}</td></tr>", left, right);
  }
  ctx.Write("</table>");
}

Html ErrorMessage(std::string_view number) {
  const Html back = Markup("返回<a href='javascript:history.go(-1)'>上一页</a>");
  if (number == "0") return "数据库连接错误，请联系网站管理员！";
  if (number == "2") return Markup("参数错误，请{}！", back);
  return Markup("{}，请返回<a href='?m=admin_login' target='_parent'>登陆页面</a>或者{}！",
                number == "1" ? "对不起您没有权限访问该页面" : "出现未知错误", back);
}

}  // namespace

void AdminIndex(RequestContext& ctx) {
  ctx.Write(
      "{}<frameset cols='150,*' framespacing='0' border='0' frameborder='0'>"
      "<frame name='frame_left' src='?m=admin_menu' scrolling='yes'>"
      "<frame name='center' src='?m=admin_main' scrolling='yes'>"
      "<noframes><body topmargin='0' leftmargin='0'>"
      "<p>此网页使用了框架，但您的浏览器不支持框架</p></body></noframes></frameset></html>",
      OwnHead());
}

void AdminMenu(RequestContext& ctx) {
  const DbRecordset rows =
      ctx.db().Query("select * from Kestrune_MenuSet where d_displayflag = 1 order by d_order");
  ctx.Write("{}<body topmargin=0 leftmargin=0>",
            OwnHead(Markup("<link href='admin/admin.css' rel=stylesheet type=text/css>"
                           "<base target=center>")));
  WriteAdminMenu(ctx, rows);
  ctx.Write("<table width='90%' height=2><tr ><td></td></tr></table></body></html>");
  WriteMenuTreeScript(ctx);
}

void AdminMain(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统主页面");
  WriteFirstUseGuide(ctx);
  WriteQuickEntries(ctx);
  WriteAdminFoot(ctx);
}

void AdminError(RequestContext& ctx) {
  WriteAdminHead(ctx);
  ctx.Write(
      "<table border=0 cellspacing=1 align=center class=Msg><tr><td>"
      "<span class=red><b>错误提示页面！</b></span><li><b>{}</b></td></tr></table>",
      ErrorMessage(ctx.request.QueryString("errnum")));
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
