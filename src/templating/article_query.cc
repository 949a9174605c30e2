/*
 * Builds the SQL that reads articles. Columns and Tables give the single lookup and the lists the
 * same columns and the same aliases, `a` and `c`. SelectArticles starts from PublishedArticles,
 * replaces its order and adds a condition for each filter that has a value, recording name and
 * value beside the query.
 */
#include "templating/article_query.h"

#include <algorithm>

#include "platform/number.h"

namespace kestrune {
namespace {

SqlText Columns() { return Sql("a.*, c.d_name as d_classname"); }

SqlText Tables() {
  return Sql("Kestrune_Article a join Kestrune_ArticleClass c on c.d_id = a.d_classid");
}

SqlText ArticleOrder(const FilterSource& source) {
  // A column's place in this list fixes its codes: the first has "2" for descending and "3" for
  // ascending, d_dayclicktimes "4" and "5". A column inserted in the middle would shift the codes
  // after it. "1" is the oldest id first, and an unknown code the newest.
  const SqlText by_code =
      OrderByCode(TextFilter(source("order")), "a.d_id",
                  {Sql("a.d_clicktimes"), Sql("a.d_dayclicktimes"), Sql("a.d_weekclicktimes"),
                   Sql("a.d_monthclicktimes"), Sql("a.d_commentnum")});
  // Pinning goes before the chosen order, which then decides only among articles with the same
  // d_topflag.
  return TextFilter(source("usetop")) == "0" ? by_code : Sql("a.d_topflag desc, ?", by_code);
}

// The start of the day that many days ago.
DateTime DaysAgo(const RequestContext& ctx, std::string_view number) {
  constexpr double kBeyondAnyArticle = 100'000;
  // Clamped before the date arithmetic, so a huge number cannot carry the date out of bounds. Text
  // that does not parse counts as 0, the start of today; "3" on the 10th gives the start of the
  // 7th.
  const double days =
      std::clamp(ParseNumber(number).value_or(0), -kBeyondAnyArticle, kBeyondAnyArticle);
  return ctx.now().StartOfDay().PlusDays(-RoundHalfToEven(days));
}

}  // namespace

std::optional<DbRow> FindArticle(Database& db, std::int64_t id) {
  return db.First("select ? from ? where a.d_id = ?", Columns(), Tables(), id);
}

bool IsPublished(const DbRow& article) {
  return article.Flag("d_checked") && article.Int("d_deleted") == 0;
}

PagedQuery PublishedArticles() {
  return {.select = Columns(),
          .from = Sql("? where a.d_checked = 1 and a.d_deleted = 0", Tables()),
          .order = Sql("a.d_id desc")};
}

FilteredQuery SelectArticles(const RequestContext& ctx, const std::optional<DbRow>& article_class,
                             const FilterSource& source) {
  FilteredQuery list = {PublishedArticles(), {}};
  list.query.order = ArticleOrder(source);

  const std::string keyword = TextFilter(source("keyword"));
  const std::string author = TextFilter(source("author"));
  const std::string picture = FlagFilter(source("pic"));
  const std::string prefix = NumberFilter(source("prefix"));
  const std::string days = NumberFilter(source("day"));
  list.Filter("keyword", keyword, Sql("a.d_title like ?", Containing(keyword)));
  list.Filter("author", author, Sql("a.d_author = ?", author));
  list.FilterFlag(source, "recommend", "a.d_recommendflag");
  list.FilterFlag(source, "hot", "a.d_hotflag");
  list.FilterFlag(source, "top", "a.d_topflag");
  // An empty `picture` also builds the second condition, but Filter drops it along with the empty
  // value.
  list.Filter("pic", picture, picture == "1" ? Sql("a.d_picurl <> ''") : Sql("a.d_picurl = ''"));
  // A number that ParseInteger does not accept is looked up as -1, so the filter stays in force
  // instead of vanishing.
  list.Filter("prefix", prefix, Sql("a.d_titleprefix = ?", ParseInteger(prefix).value_or(-1)));
  // Exactly "0" means any age; another spelling of zero means today.
  if (days != "0") list.Filter("day", days, Sql("a.d_addtime >= ?", DaysAgo(ctx, days)));
  list.FilterClass(article_class, "Kestrune_ArticleClass");
  return list;
}

}  // namespace kestrune
