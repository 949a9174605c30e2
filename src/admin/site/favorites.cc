#include "admin/site/favorites.h"

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_favorite";

struct FavoriteFilter {
  explicit FavoriteFilter(RequestContext& ctx) : member(SafeRequestText(ctx.Param("d_name"))) {
    if (IsDigitString(ctx.Param("d_type"))) type = ParseInteger(ctx.Param("d_type"));
  }

  std::string url() const { return MakeUrl(kListUrl, {{"d_name", member}, {"d_type", type}}); }

  std::string member;
  std::optional<std::int64_t> type;
};

std::string_view GetFavoriteTypeName(std::int64_t type) {
  return type == 0 ? "商城" : type == 1 ? "文章" : "";
}

void WriteFavoriteLocationBar(RequestContext& ctx) {
  const FavoriteFilter filter(ctx);
  const Html fields = Markup("会员名称：{} 所属类型：{}", TextInput("d_name", filter.member, 10),
                             BuildSelectBox("d_type", {{0, "商城"}}, filter.type, "全部"));
  WriteLocationBar(ctx, "信息管理>>收藏管理", {}, FilterForm(kListUrl, fields));
}

void AdminFavoriteList(RequestContext& ctx) {
  const FavoriteFilter filter(ctx);
  PagedQuery query = {
      .select = Sql("f.*, case when d_type = 0"
                    " then (select d_name from Kestrune_Product where d_id = f.d_infoid)"
                    " else (select d_title from Kestrune_Article where d_id = f.d_infoid)"
                    " end as item_name"),
      .from = Sql("Kestrune_Favorite f where d_username like ?", Containing(filter.member)),
      .order = Sql("d_username, d_id")};
  if (filter.type) query.from.Append(" and d_type = ?", *filter.type);
  const AdminPager pager = OpenAdminPager(ctx, query, filter.url());

  ListTable list({{"ID", "7%"},
                  {"用户名", "10%"},
                  {"名称", "30%"},
                  {"所属类型", "10%"},
                  {"添加时间", "30%"},
                  {SelectAllBox(), "10%"}},
                 MakeUrl(filter.url(), {{"action", ""}}));
  for (const DbRow& row : pager.Records) {
    list.AddRow({row.id(), row.Text("d_username"),
                 row.IsNull("item_name") ? "获取名称失败" : row.Text("item_name"),
                 GetFavoriteTypeName(row.Int("d_type")),
                 FormatDateByCode(row["d_addtime"], DateStyle::kDateTime), SelectBox(row.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删除"}}));
}

void AdminFavoriteDel(RequestContext& ctx) {
  constexpr char kNone[] = "请先选择记录再操作！";
  ctx.db().Execute("delete from Kestrune_Favorite where d_id in ?",
                   ReadSelection(ctx, kNone, kNone));
  WriteMessageBox(ctx, "删除信息成功！", {{kBackToList, FavoriteFilter(ctx).url()}});
}

}  // namespace

void AdminFavorite(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteFavoriteLocationBar(ctx);
  RunAction(ctx, {{"del", AdminFavoriteDel}}, AdminFavoriteList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
