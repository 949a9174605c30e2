#include "templating/page_setup.h"

#include <algorithm>

#include "core/config.h"
#include "core/schema.h"
#include "platform/text.h"
#include "templating/site_caches.h"

namespace kestrune {

struct CachedConfig {
  DbRow row;
  Dictionary labels;
};

namespace {

Dictionary MakeLabels(const DbRow& config) {
  constexpr std::string_view kNoLabels[] = {"d_id",        "d_mailpassword", "d_productkey",
                                            "d_ordertime", "d_ordersn",      "d_messagetemplate0"};
  Dictionary labels;
  for (const DbColumn& column : ShopSchema().Table("Kestrune_Config").columns()) {
    if (std::ranges::count(kNoLabels, column.name) > 0) continue;
    labels.Set("g_" + ReplaceAll(column.name.substr(2), "messagetemplate", "msgtem"),
               config.Text(column.name));
  }
  // The notice line is the owner's markup: it usually holds an entity or a link.
  labels.Set("g_copyright", config.StoredHtml("d_copyright"));
  return labels;
}

}  // namespace

void AddScriptValues(RequestContext& ctx) {
  const std::string file = AfterLast(ctx.request.ServerVariable("SCRIPT_NAME"), '/');
  ctx.values.Set("gs_file", file);
  ctx.values.Set("gs_ext", AfterLast(file, '.'));
  ctx.values.Set("gs_time", ctx.now());
}

void LoadConfigValues(RequestContext& ctx) {
  const auto cached = CachesOf(ctx).config.Get(ctx.began, [&] {
    const DbRow row = ReadConfig(ctx.db());
    return CachedConfig{row, MakeLabels(row)};
  });
  ctx.set_config({cached, &cached->row});  // keeps the labels alive as well
  ctx.values.set_parent(&cached->labels);
}

}  // namespace kestrune
