#include "templating/scheme.h"

#include <unordered_map>

#include "platform/text.h"
#include "templating/site_caches.h"
#include "templating/template.h"

namespace kestrune {

struct Scheme {
  struct Page {
    std::string type;
    Template content;
  };

  std::optional<std::string> name;  // none while no scheme is current
  std::string folder;
  std::unordered_map<std::string, Page> pages;
};

namespace {

// Of two blocks or pages with one name, the older wins.
Scheme ReadCurrentScheme(Database& db) {
  Scheme scheme;
  const std::optional<DbRow> current = db.First(
      "select d_id, d_name, d_dir from Kestrune_Template where d_selectedflag = 1"
      " order by d_id limit 1");
  if (!current) return scheme;
  scheme.name = current->Text("d_name");
  scheme.folder = current->Text("d_dir");

  Dictionary blocks;
  for (const DbRow& block :
       db.Query("select * from Kestrune_TemplateBlock where d_templateid = ? order by d_id desc",
                current->id())) {
    blocks.Set(ToLower(block.Text("d_type")), block.Text("d_content"));
  }
  for (const DbRow& page :
       db.Query("select * from Kestrune_TemplatePage where d_templateid = ? order by d_id",
                current->id())) {
    const std::string expanded = LabelText(page.Text("d_content"), "$").Substitute(blocks);
    scheme.pages.try_emplace(ToLower(page.Text("d_name")),
                             Scheme::Page{ToLower(page.Text("d_type")), Template(expanded)});
  }
  return scheme;
}

// No scheme is a state that the console leaves until a shopkeeper marks one: the shop is
// unavailable for now. A scheme without the page is a fault in the scheme itself.
MissingTemplatePage DescribeMissing(const Scheme& scheme, const std::string& page_key) {
  if (!scheme.name) {
    return {503,
            "提示：没有设为当前使用的模板方案，商店的页面暂时无法显示。"
            "请管理员在后台“模板方案管理”中把一个方案设为当前模板。"};
  }
  std::string missing = "模板页“" + page_key + "”";
  if (page_key != "default") missing += "，也没有代替它的模板页“default”";
  return {500, "提示：当前模板方案“" + *scheme.name + "”中没有" + missing +
                   "，这个页面无法显示。请管理员在后台“模板页管理”中添加。"};
}

}  // namespace

std::optional<MissingTemplatePage> LoadTemplatePage(RequestContext& ctx) {
  const auto scheme =
      CachesOf(ctx).scheme.Get(ctx.began, [&] { return ReadCurrentScheme(ctx.db()); });
  ctx.values.Set("gt_dir", scheme->folder);
  ctx.values.Set("gt_path", "template/" + scheme->folder + "/files/");
  ctx.values.Set("gt_title", ctx.config().Text("d_name"));
  ctx.values.Set("gt_metakey", ctx.config().Text("d_keyword"));
  ctx.values.Set("gt_metadesc", ctx.config().Text("d_desc"));

  auto page = scheme->pages.find(ctx.PageKey);
  if (page == scheme->pages.end()) page = scheme->pages.find("default");
  if (page == scheme->pages.end()) return DescribeMissing(*scheme, ctx.PageKey);
  ctx.PageType = page->second.type;
  ctx.PageContent = {scheme, &page->second.content};
  return std::nullopt;
}

}  // namespace kestrune
