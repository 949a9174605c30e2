#include "admin/site/navi_menu_script.h"

#include "admin/common/page.h"
#include "admin/site/navi_menu.h"
#include "core/output.h"
#include "platform/site_files.h"

namespace kestrune {
namespace {

constexpr char kScriptPath[] = "Js/NaviMenu/default.js";

// A name may hold markup.
Html MenuItem(const DbRow& row) {
  const std::string icon = row.Text("d_picurl");
  const std::string link = row.Text("d_linkurl");
  Html item = icon.empty() ? Html() : Markup("<img src='{}'>", icon);
  if (link.empty()) return item + row.StoredHtml("d_name");
  return item.Append("<a href='{}' {}>{}</a>", link,
                     row.Flag("d_openflag") ? Markup("target = '_blank'") : Html(),
                     row.StoredHtml("d_name"));
}

Html MenuMarkup(const DbRecordset& rows) {
  Html menu;
  std::int64_t open_level = -1;
  const auto close_down_to = [&](std::int64_t level) {
    for (; open_level > level; --open_level) menu.Append("</li></ul>");
  };
  for (const DbRow& row : rows) {
    const std::int64_t level = row.Int("d_level");
    if (level > open_level) {
      menu += menu.empty() ? Markup("<ul id='menu' style='display:none'>") : Markup("<ul>");
      open_level = level;
    } else {
      close_down_to(level);
      menu.Append("</li>");
    }
    menu.Append("<li>{}", MenuItem(row));
  }
  close_down_to(-1);
  return menu;
}

}  // namespace

void AdminNaviMenuJs(RequestContext& ctx) {
  const DbRecordset rows = ctx.db().Query("select * from Kestrune_NaviMenu order by d_order, d_id");
  if (!ctx.files().WriteTextFile(kScriptPath, WrapInDocumentWrite(MenuMarkup(rows)))) {
    Refuse(std::string("提示：无法写入菜单文件") + kScriptPath + "！");
  }
  WriteMessageBox(ctx, "生成成功！", {{kBackToList, kNaviMenuUrl}});
}

}  // namespace kestrune
