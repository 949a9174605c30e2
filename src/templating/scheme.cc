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

  std::string folder;
  std::unordered_map<std::string, Page> pages;
};

namespace {

// Of two blocks or pages with one name, the older wins.
Scheme ReadCurrentScheme(Database& db) {
  Scheme scheme;
  const std::optional<DbRow> current = db.First(
      "select d_id, d_dir from Kestrune_Template where d_selectedflag = 1 order by d_id limit 1");
  if (!current) return scheme;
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

}  // namespace

void LoadTemplatePage(RequestContext& ctx) {
  const auto scheme =
      CachesOf(ctx).scheme.Get(ctx.began, [&] { return ReadCurrentScheme(ctx.db()); });
  ctx.values.Set("gt_dir", scheme->folder);
  ctx.values.Set("gt_path", "template/" + scheme->folder + "/files/");
  ctx.values.Set("gt_title", ctx.config().Text("d_name"));
  ctx.values.Set("gt_metakey", ctx.config().Text("d_keyword"));
  ctx.values.Set("gt_metadesc", ctx.config().Text("d_desc"));

  auto page = scheme->pages.find(ctx.PageKey);
  if (page == scheme->pages.end()) page = scheme->pages.find("default");
  if (page == scheme->pages.end()) return;
  ctx.PageType = page->second.type;
  ctx.PageContent = {scheme, &page->second.content};
}

}  // namespace kestrune
