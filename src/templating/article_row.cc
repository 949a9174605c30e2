/*
 * Turns one article into the values and flags that a template reads. Pages and list rows share
 * SetValues and SetFlags: a page writes bare keys into the request's dictionaries, a row writes a_
 * keys into its own. The prefix keeps a row's values from shadowing those of the page around it,
 * while the flags have the same names in both.
 */
#include "templating/article_row.h"

#include <string>
#include <utility>

#include "platform/url.h"
#include "templating/item_filter.h"

namespace kestrune {
namespace {

// Template keys and the columns they show unchanged. SetValues puts the prefix in front, so
// d_classname becomes "cname" on a page and "a_cname" in a row. That column comes from the join in
// article_query.cc, so the article has to be read through those queries.
constexpr std::pair<const char*, const char*> kStoredValues[] = {
    {"id", "d_id"},
    {"stitle", "d_subtitle"},
    {"cid", "d_classid"},
    {"cname", "d_classname"},
    {"clicks", "d_clicktimes"},
    {"dclicks", "d_dayclicktimes"},
    {"wclicks", "d_weekclicktimes"},
    {"mclicks", "d_monthclicktimes"},
    {"addtime", "d_addtime"},
    {"stars", "d_stars"},
    {"author", "d_author"},
    {"comefrom", "d_comefrom"},
    {"adduser", "d_inputer"},
    {"editor", "d_editor"},
    {"picurl", "d_picurl"},
    {"commentnum", "d_commentnum"},
};

// The title is encoded before any tag goes around it. Shape 3 passes both tests and ends up as
// bold around italic; a number outside 1 to 3 leaves just the color.
Html StyledTitle(const DbRow& article, std::string_view title) {
  enum Shape { kBold = 1, kItalic = 2, kBoldItalic = 3 };
  const std::int64_t shape = article.Int("d_fontshape");
  Html html = Markup("<font color='{}'>{}</font>", article.Text("d_titlecolor"), EncodeHtml(title));
  if (shape == kItalic || shape == kBoldItalic) html = Markup("<i>{}</i>", html);
  if (shape == kBold || shape == kBoldItalic) html = Markup("<b>{}</b>", html);
  return html;
}

void SetValues(const DbRow& article, const std::string& prefix, Dictionary& values) {
  for (const auto& [key, column] : kStoredValues) values.Set(prefix + key, article[column]);
  const std::string title = article.Text("d_title");
  const std::string long_title = article.Text("d_longtitle");
  values.Set(prefix + "title", StyledTitle(article, title));
  // An article without a long title shows its ordinary one here.
  values.Set(prefix + "ltitle", StyledTitle(article, long_title.empty() ? title : long_title));
  values.SetLines(prefix + "summary", article.Text("d_summary"));
  values.Set(prefix + "content", article.StoredHtml("d_content"));
  values.Set(prefix + "linkurl", SafeLink(article.Text("d_linkurl")));
  values.Set(prefix + "commentlist", "?t=articlecommentlist&articleid=" + article.Text("d_id"));
}

void SetFlags(const RequestContext& ctx, const DbRow& article, Dictionary& flags) {
  // `star` and `prefix` carry the stored value, not a yes or no as the other flags do.
  flags.Set("star", article["d_stars"]);
  flags.Set("hot", article.Flag("d_hotflag"));
  flags.Set("recommend", article.Flag("d_recommendflag"));
  flags.Set("top", article.Flag("d_topflag"));
  flags.Set("prefix", article["d_titleprefix"]);
  flags.Set("pic", !article.Text("d_picurl").empty());
  flags.Set("link", !article.Text("d_linkurl").empty());
  // The limit is the setting d_newday, or 3 when that is no number: an article added 3 days ago is
  // then still new. One without d_addtime is not.
  flags.Set("new", IsNew(ctx, article));
}

}  // namespace

void SetArticlePage(RequestContext& ctx, const DbRow& article) {
  SetValues(article, "", ctx.values);
  ctx.values.Set("curl", "?t=articlelist&classid=" + article.Text("d_classid"));
  SetFlags(ctx, article, ctx.flags);
}

void SetArticleRow(const RequestContext& ctx, const DbRow& article, Row& row) {
  SetValues(article, "a_", row.values);
  row.values.Set("a_row", row.number);
  row.values.Set("a_detailurl", "?t=articledetail&articleid=" + article.Text("d_id"));
  // RenderGrid has already set first, last and row in these flags, so SetFlags must not use those
  // names.
  SetFlags(ctx, article, row.flags);
}

}  // namespace kestrune
