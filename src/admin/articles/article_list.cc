/*
 * Shows the articles as tables, one for live articles and one for the bin, and the bar with links
 * and search fields above them. Bar and lists each read the same three search values from the
 * request. The values become an SQL condition, the condition goes into one shared query, and a
 * pager fetches the page whose rows are then turned into cells. The search values are also put
 * into the pager's address, so turning the page keeps them. The buttons below a table name the
 * actions that change articles.
 */
#include "admin/articles/article_list.h"

#include "admin/articles/article_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_pager.h"
#include "core/pagination.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// The three search values, as the location bar shows them and the lists use them.
struct ArticleSearch {
  explicit ArticleSearch(RequestContext& ctx)
      : title(SafeRequestText(ctx.Param("qtitle"))),
        check_state(SafeRequestText(ctx.Param("qcheckstate"))),
        class_id(SafeRequestText(ctx.Param("qclass"))) {}

  // The approval and title conditions; the bin's list has no class filter.
  SqlText Condition(bool deleted) const {
    // The columns carry the alias `a`, which must match the one in `ArticleQuery`. A title search
    // for approved live articles gives "a.d_deleted = ? and a.d_title like ? and a.d_checked = ?";
    // an empty title or another check state adds no part.
    SqlText condition = Sql("a.d_deleted = ?", deleted);
    if (!title.empty()) condition.Append(" and a.d_title like ?", Containing(title));
    if (check_state == "true" || check_state == "false") {
      condition.Append(" and a.d_checked = ?", check_state == "true");
    }
    return condition;
  }

  const std::string title;
  const std::string check_state;  // "true", "false" or anything for all
  const std::string class_id;     // of the class itself, not of its subclasses
};

// The list shows an article under the name of its class, which may be gone.
PagedQuery ArticleQuery(const SqlText& condition, const SqlText& order) {
  // The left join keeps articles whose class has no row, and `coalesce` then supplies the caption
  // for no class. An inner join would drop them from both lists.
  return {.select = Sql("a.d_id, a.d_classid, a.d_title, a.d_titleprefix, a.d_hotflag,"
                        " a.d_topflag, a.d_recommendflag, a.d_clicktimes, a.d_checked,"
                        " a.d_inputer, a.d_picurl, a.d_linkurl, a.d_addtime,"
                        " coalesce(c.d_name, ?) as d_classname",
                        "不属于任何分类"),
          .from = Sql("? a left join Kestrune_ArticleClass c on c.d_id = a.d_classid where ?",
                      kArticleTable, condition),
          .order = order};
}

Html TitlePrefix(const DbRow& article) {
  constexpr const char* kPrefixes[] = {"[图文]", "[组图]", "[推荐]", "[注意]"};
  const std::int64_t prefix = article.Int("d_titleprefix");
  // Values 1 to 4 match the choices of the article form and are shifted by one for the array, so 2
  // gives "[组图]". Anything else, 0 included, shows no prefix and never reaches the array.
  if (prefix < 1 || prefix > 4) return {};
  return Markup("<font color=blue>{}</font>", kPrefixes[prefix - 1]);
}

Html TitleLink(const DbRow& article) {
  return LinkTo(ArticleEditUrl(article.id()),
                Markup("[{}] {}{}", article.Text("d_classname"), TitlePrefix(article),
                       article.Text("d_title")));
}

// An unset mark leaves spaces in its place, so that the marks of different rows stay roughly in
// line. The markup comes from the literals here alone; the picture's path is only tested for being
// empty.
Html Marks(const DbRow& article) {
  const auto mark = [&](std::string_view column, const char* set, const char* unset) {
    return Html::Trusted(article.Flag(column) ? set : unset);
  };
  return mark("d_topflag", "<font color=blue>顶</font>", "&nbsp;&nbsp;") +
         mark("d_hotflag", "<font color=red>&nbsp;热&nbsp;</font>", "&nbsp;&nbsp;&nbsp;&nbsp;") +
         mark("d_recommendflag", "<font color=green>荐&nbsp;</font>", "&nbsp;&nbsp;&nbsp;") +
         Html::Trusted(Trim(article.Text("d_picurl")).empty() ? "&nbsp;&nbsp;"
                                                              : "<font color=blue>图</font>");
}

Html Approval(const DbRow& article) {
  return Html::Trusted(article.Flag("d_checked") ? "√ " : "<font color=red>×</font>");
}

std::string FormUrl() { return MakeUrl(kArticleListUrl, {{"action", ""}}); }

}  // namespace

// A search stays on the list it was started from. Posted back to any other action it would repeat
// that action, which may be "delall".
void WriteArticleLocationBar(RequestContext& ctx) {
  const ArticleSearch search(ctx);
  // The address names the list by itself and takes over no other action from the current request.
  const std::string url = ctx.AdminAction == "recycle"
                              ? MakeUrl(kArticleListUrl, {{"action", "recycle"}})
                              : std::string(kArticleListUrl);
  const Html fields =
      Markup("标题：{} 分类：{} 是否审核：{}", TextInput("qtitle", search.title, 15),
             BuildClassFilterSelect(ctx.db(), kArticleClassTree, search.class_id),
             BuildSelectBox("qcheckstate", {{"true", "已审核"}, {"false", "未审核"}},
                            search.check_state, "全部"));
  WriteLocationBar(ctx, "文章管理>>文章管理",
                   {{"所有列表", kArticleListUrl},
                    {"移动分类文章", MakeUrl(kArticleListUrl, {{"action", "moveall"}})},
                    {"回收站管理", MakeUrl(kArticleListUrl, {{"action", "recycle"}})}},
                   FilterForm(url, fields));
}

void AdminArticleList(RequestContext& ctx) {
  const ArticleSearch search(ctx);
  SqlText condition = search.Condition(false);
  // Text that is no digit string means no class filter. A number too large to parse becomes -1
  // instead, so the filter still applies and matches no ordinary class, rather than suddenly
  // showing everything.
  if (IsDigitString(search.class_id)) {
    condition.Append(" and a.d_classid = ?", ParseInteger(search.class_id).value_or(-1));
  }
  const std::string url = MakeUrl(
      kArticleListUrl,
      {{"qtitle", search.title}, {"qcheckstate", search.check_state}, {"qclass", search.class_id}});
  // The id settles the order of articles added at the same time; without it they could change
  // places between two pages. The trailing "&" lets the pager append its own parameter.
  const Pagination page(ctx, ArticleQuery(condition, Sql("a.d_addtime desc, a.d_id desc")),
                        url + "&", AdminPageSize(ctx), 8);
  ListTable list({{"ID", "6%"},
                  {"文章名称", "30%"},
                  {"录入人", "8%"},
                  {"点击数", "6%"},
                  {"文章属性", "10%"},
                  {"是否审核", "10%"},
                  {"预览", "8%"},
                  {SelectAllBox(), "6%"}},
                 FormUrl());
  // The cells must follow the order of the eight headings above.
  for (const DbRow& article : page.ResultSet) {
    list.AddRow({article.id(), LeftAligned(TitleLink(article)), article.Text("d_inputer"),
                 article.Int("d_clicktimes"), Marks(article), Approval(article),
                 OutsideLink(ArticlePreviewUrl(article.id(), article.Text("d_linkurl")), "预览"),
                 SelectBox(article.id())});
  }
  // The first value of each pair is the action's name. "delall" and "checkall" work on the whole
  // table, regardless of ticks and of the search in force.
  ctx.Write(list.Finish(page.ShowPage(), {{"del", "删除"},
                                          {"delall", "全部删除"},
                                          {"check", "通过审核"},
                                          {"uncheck", "取消通过"},
                                          {"checkall", "全部通过"},
                                          {"settop", "固顶"},
                                          {"unsettop", "解固"},
                                          {"setrecommend", "设为推荐"},
                                          {"unsetrecommend", "解除推荐"},
                                          {"movesome", "批量移动"},
                                          {"copysome", "批量复制"},
                                          {"recommendsome", "批量推荐到其他分类"}}));
}

void AdminArticleRecycle(RequestContext& ctx) {
  const ArticleSearch search(ctx);
  // The action stays in the address, or the next page would leave the bin for the live list. The
  // class is left out because the bin does not filter by it.
  const std::string url = MakeUrl(
      kArticleListUrl,
      {{"qtitle", search.title}, {"qcheckstate", search.check_state}, {"action", "recycle"}});
  const Pagination page(ctx, ArticleQuery(search.Condition(true), Sql("a.d_id desc")), url + "&",
                        AdminPageSize(ctx), 8);
  ListTable list({{"文章名称", "36%"},
                  {"录入人", "8%"},
                  {"点击数", "6%"},
                  {"文章属性", "10%"},
                  {"是否审核", "10%"},
                  {SelectAllBox(), "6%"}},
                 FormUrl());
  // Six cells here, matching the shorter heading: the bin shows neither the id nor a preview link.
  for (const DbRow& article : page.ResultSet) {
    list.AddRow({LeftAligned(TitleLink(article)), article.Text("d_inputer"),
                 LeftAligned(article.Int("d_clicktimes")), Marks(article), Approval(article),
                 SelectBox(article.id())});
  }
  // "empty" and "rebackall" take the whole bin, while the other two take the ticked rows.
  ctx.Write(list.Finish(page.ShowPage(), {{"delrecycle", "彻底删除"},
                                          {"empty", "清空"},
                                          {"reback", "还原"},
                                          {"rebackall", "全部还原"}}));
}

}  // namespace kestrune
