#include "storefront/class_page.h"

namespace kestrune {
namespace {

std::string TextOf(const std::optional<DbRow>& row, std::string_view column) {
  return row ? row->Text(column) : "";
}

void SetMetaValue(RequestContext& ctx, const std::string& key, const std::string& own,
                  std::string_view shop_column) {
  const std::string text = own.empty() ? ctx.config().Text(shop_column) : own;
  ctx.values.Set(key, text);
  ctx.values.Set("gt_" + key, text);
}

}  // namespace

std::optional<DbRow> LoadRequestedClass(RequestContext& ctx, const StorefrontItemKind& kind,
                                        const std::string& parent_prefix) {
  const std::optional<std::int64_t> id = ParseInteger(TextFilter(ctx.Param("classid")));
  std::optional<DbRow> found = id ? ctx.db().Find(kind.classes, *id) : std::nullopt;
  const bool has_parent = found && found->Int("d_pid") != 0;
  const std::optional<DbRow> parent =
      has_parent ? ctx.db().Find(kind.classes, found->Int("d_pid")) : std::nullopt;

  const std::string name = TextOf(found, "d_name");
  ctx.values.Set("id", TextOf(found, "d_id"));
  ctx.values.Set("name", name);
  ctx.values.Set(parent_prefix + "id", has_parent ? found->Text("d_pid") : "");
  ctx.values.Set(parent_prefix + "name", TextOf(parent, "d_name"));
  ctx.values.Set("summary", Html::Trusted(TextOf(found, "d_summary")));
  SetMetaValue(ctx, "metakey", TextOf(found, "d_metakeyword"), "d_keyword");
  SetMetaValue(ctx, "metadesc", TextOf(found, "d_metasummary"), "d_desc");
  if (!name.empty()) ctx.values.Set("gt_title", name + "," + ctx.config().Text("d_name"));
  return found;
}

FilterSource RequestFilters(const RequestContext& ctx) {
  return [&ctx](std::string_view name) { return ctx.Param(name); };
}

void EchoFilters(RequestContext& ctx, std::string (*read)(std::string_view),
                 std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) ctx.values.Set(name, read(ctx.Param(name)));
}

std::string ListLinkBase(const RequestContext& ctx, const UrlParameters& filters) {
  UrlParameters parameters = {{"t", ctx.PageKey}, {"order", TextFilter(ctx.Param("order"))}};
  parameters.insert(parameters.end(), filters.begin(), filters.end());
  return "?" + EncodeQuery(parameters) + "&";
}

}  // namespace kestrune
