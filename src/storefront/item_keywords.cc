#include "storefront/item_keywords.h"

#include <string>
#include <vector>

#include "platform/text.h"
#include "templating/item_filter.h"

namespace kestrune {
namespace {

enum KeywordType { kMetaKeyword = 0, kRelationKeyword = 1 };
enum RelationMode { kByOwnKeywords = 0, kByLibrary = 1 };

std::vector<std::string> LibraryKeywords(Database& db, const StorefrontItemKind& kind,
                                         KeywordType type, const DbRow& item) {
  const std::string name = item.Text(kind.name_column);
  std::vector<std::string> found;
  for (const DbRow& row : db.Query("select d_name from ? where d_type = ? order by d_order, d_id",
                                   kind.keywords, type)) {
    std::string keyword = row.Text("d_name");
    if (FindIgnoreCase(name, keyword) != std::string::npos) found.push_back(std::move(keyword));
  }
  return found;
}

// Empty when nothing can be related to the item.
SqlText RelationTest(Database& db, const StorefrontItemKind& kind, const DbRow& item) {
  SqlText any;
  const auto allow = [&](const SqlText& test) {
    any.Append("??", any.empty() ? SqlText() : Sql(" or "), test);
  };
  switch (item.Int("d_relativeflag")) {
    case kByOwnKeywords:
      for (const std::string& piece : Split(item.Text("d_keyword"), "|")) {
        const std::string keyword = Trim(piece);
        if (!keyword.empty()) allow(HasListItem(kind.listed_keywords, "|", keyword));
      }
      return any;
    case kByLibrary:
      for (const std::string& keyword : LibraryKeywords(db, kind, kRelationKeyword, item)) {
        allow(Sql("? like ?", kind.listed_name, Containing(keyword)));
      }
      return any;
    default:
      return Sql("1 = 1");
  }
}

}  // namespace

void SetItemMetaValues(RequestContext& ctx, const StorefrontItemKind& kind, const DbRow& item) {
  const std::string keywords = item.Flag("d_metarelativeflag")
                                   ? Join(LibraryKeywords(ctx.db(), kind, kMetaKeyword, item), ",")
                                   : item.Text("d_metakeyword");
  const std::string summary = item.Text("d_summary");
  ctx.values.Set("gt_title", item.Text(kind.name_column));
  if (!keywords.empty()) ctx.values.Set("gt_metakey", keywords);
  if (!summary.empty()) ctx.values.Set("gt_metadesc", summary);
}

DbRecordset FindRelatedItems(Block& block, const StorefrontItemKind& kind,
                             const PagedQuery& candidates) {
  Database& db = block.ctx.db();
  const std::optional<DbRow> item = db.Find(kind.items, block.PositiveParam("id"));
  const SqlText test = item ? RelationTest(db, kind, *item) : SqlText();
  if (test.empty()) return {};
  PagedQuery related = candidates;
  related.from.Append(" and (?)", test);
  return related.Page(db, 1, block.PositiveParam("num", 12));
}

}  // namespace kestrune
