// What the article pages know of Kestrune_Article and of the classes that articles are filed under.
#pragma once

#include <string>
#include <string_view>

#include "admin/common/class_choice.h"
#include "platform/url.h"

namespace kestrune {

inline constexpr SqlName kArticleTable = "Kestrune_Article";
inline constexpr char kArticleListUrl[] = "?m=admin_article";
inline constexpr char kArticleAddUrl[] = "?m=admin_articleadd&action=add";

inline constexpr char kNoArticleTicked[] = "提示：请先选择记录再操作！";
inline constexpr char kNoTargetClass[] = "提示：请先选择需要的目标分类！";

// A class with subclasses may be closed to articles of its own; one without subclasses never is.
inline SqlText ClosedArticleClass() { return Sql("d_child > 0 and d_addarticleflag = 0"); }

inline Html BuildArticleClassOptions(Database& db, std::string_view selected = "") {
  return BuildFilingOptions(db, kArticleClassTree, ClosedArticleClass(), selected);
}

inline std::string ArticleEditUrl(std::int64_t id) {
  return MakeUrl(kArticleListUrl, {{"action", "edit"}, {"id", id}});
}

// A link article previews as the page it leads to, any other as the storefront's article page.
inline std::string ArticlePreviewUrl(std::int64_t id, std::string_view link_url) {
  if (!link_url.empty()) return std::string(link_url);
  return MakeUrl("./?t=articledetail", {{"articleid", id}});
}

}  // namespace kestrune
