#include "admin/articles/article_save.h"

#include <fmt/format.h>

#include "admin/articles/article_table.h"
#include "admin/common/page.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// Manual paging looks for this mark; the new-article form has always spelled it without the t.
struct PageBreak {
  const char* mark;
  const char* missing_message;
};
constexpr PageBreak kNewArticleBreak = {
    "[Kestrune_NexPage]", "提示：手动分页必需设置在需要分页的地方加上分页符“[Kestrune_NexPage]”！"};
constexpr PageBreak kEditedArticleBreak = {
    "[Kestrune_NextPage]",
    "提示：手动分页必需设置在需要分页的地方加上分页符“[Kestrune_NextPage]”的大小！"};

// Reads and checks the posted form. The order of the steps is the order of the refusals.
class PostedArticle {
 public:
  // An update stores the article approved, whatever the form says.
  PostedArticle(RequestContext& ctx, bool is_update) : ctx_(ctx), is_update_(is_update) {
    ReadClass();
    ReadTitles();
    ReadKeywords("d_keyword", "d_relativeflag", true);
    ReadKeywords("d_metakeyword", "d_metarelativeflag", false);
    ReadSource();
    ReadContent();
    ReadPaging();
    ReadMarks();
    Sign();
  }

  Fields fields;
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::string link_url;  // empty for an article with content of its own

 private:
  void Set(std::string column, Value value) {
    fields.emplace_back(std::move(column), std::move(value));
  }

  // An integer column's value: `otherwise` when empty. Anything but a number is refused, as the
  // column could not hold it.
  std::int64_t Number(const char* name, std::int64_t otherwise = 0) const {
    const std::string text = ctx_.Param(name);
    if (text.empty()) return otherwise;
    return OrRefuse(ParseInteger(text));
  }

  // A count that is no digit string counts as 0.
  std::int64_t Count(const char* name) const {
    const std::string text = ctx_.Param(name);
    return IsDigitString(text) ? OrRefuse(ParseInteger(text)) : 0;
  }

  void ReadClass() {
    const std::string posted = RequireText(ctx_, "d_classid", "提示：请选择分类！");
    // The page script refuses a closed class, whose value ends in "-"; a client without it lands
    // here.
    if (Contains(posted, "-")) Refuse("本分类下设置不允许添加内容！");
    class_id = OrRefuse(ParseInteger(posted));
    subject_id = Number("d_subjectid");
    Set("d_classid", class_id);
    Set("d_subjectid", subject_id);
  }

  void ReadTitles() {
    const std::int64_t prefix = Number("d_titleprefix");
    Set("d_title", RequireText(ctx_, "d_title", "提示：标题不能为空！"));
    Set("d_titleprefix", prefix);
    Set("d_titlecolor", ctx_.Param("d_titlecolor"));
    Set("d_fontshape", Number("d_fontshape"));
    Set("d_longtitle", ctx_.Param("d_longtitle"));
    Set("d_subtitle", ctx_.Param("d_subtitle"));
  }

  // Keywords come from the library when its box is ticked. The storefront finds related articles
  // by "|" + keyword + "|", so the relation keywords are stored between bars.
  void ReadKeywords(const char* column, const char* flag, bool between_bars) {
    const std::int64_t from_library = Number(flag);
    std::string keywords = ctx_.Param(flag).empty() ? ctx_.Param(column) : "";
    if (between_bars && !keywords.empty()) keywords = "|" + keywords + "|";
    Set(column, keywords);
    Set(flag, from_library);
  }

  void ReadSource() {
    for (const char* column : {"d_author", "d_comefrom"}) {
      const std::string text = ctx_.Param(column);
      Set(column, text.empty() ? "未知" : text);
    }
    if (!ctx_.Param("d_uselink").empty()) {
      link_url = RequireText(ctx_, "d_linkurl", "提示：转向链接地址不能为空！");
    }
    Set("d_linkurl", link_url);
  }

  void ReadContent() {
    content_ = ctx_.Param("d_content");
    if (link_url.empty() && content_.empty()) Refuse("提示：内容不能为空！");
    Set("d_summary", ctx_.Param("d_summary"));
    Set("d_content", content_);
    Set("d_picurl", ctx_.Param("d_picurl"));
    Set("d_uploadfiles", ToLower(ctx_.Param("d_savepathfilename")));
  }

  // The paging type itself is not kept.
  void ReadPaging() {
    const std::string type = ctx_.Param("d_pagenationtype");
    std::int64_t per_page = Count("d_maxcharperpage");
    if (type == "1" && per_page <= 0) per_page = 1000;
    const PageBreak& page_break = is_update_ ? kEditedArticleBreak : kNewArticleBreak;
    if (type == "2" && !Contains(content_, page_break.mark)) Refuse(page_break.missing_message);
    Set("d_paginationtype", 0);
    Set("d_maxcharperpage", per_page);
  }

  void ReadMarks() {
    const std::int64_t hot = Number("d_hotflag");
    Set("d_topflag", Number("d_topflag"));
    Set("d_hotflag", hot);
    Set("d_recommendflag", Number("d_recommendflag"));
    Set("d_stars", Number("d_stars"));
    const std::int64_t clicks = Count("d_clicktimes");
    const std::int64_t threshold = ctx_.config().Int("d_hotclick");
    if (hot == 1 && clicks < threshold) {
      Refuse(fmt::format("提示：热门文章最小点击数为{}！", threshold));
    }
    Set("d_clicktimes", clicks);
    Set("d_filename", ctx_.Param("d_filename"));
    Set("d_templatepageid", Number("d_templatepageid"));
    Set("d_showcommentlink", 0);
    Set("d_deleted", 0);
  }

  // A new article waits for approval, unless the request asks for a page to be generated at once.
  void Sign() {
    const std::int64_t generate = Number("d_generatehtmlflag");
    const bool approved = is_update_ || generate == 1;
    Set("d_generatehtmlflag", generate);
    Set("d_generatedflag", generate == 1);
    Set("d_checked", approved);
    Set("d_editor", approved ? ctx_.AdminName() : "");
    Set("d_inputer", ctx_.AdminName());
    Set("d_addtime", ctx_.now());
  }

  RequestContext& ctx_;
  const bool is_update_;
  std::string content_;
};

Link PreviewLink(std::int64_t id, const PostedArticle& article) {
  return {
      .caption = "预览效果", .url = ArticlePreviewUrl(id, article.link_url), .new_window = true};
}

}  // namespace

void AdminArticleAddSave(RequestContext& ctx) {
  const PostedArticle article(ctx, false);

  Transaction tx(ctx.db());
  const std::int64_t id = ctx.db().Insert(kArticleTable, article.fields);
  tx.Commit();

  WriteMessageBox(ctx, "新增文章成功！",
                  {{"返回继续新增", kArticleAddUrl}, PreviewLink(id, article)});
}

void AdminArticleUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");

  Transaction tx(ctx.db());
  if (const std::string name = ctx.Param("d_filename"); !name.empty()) {
    if (ctx.db().Exists("select d_id from ? where d_filename = ? and d_id <> ?", kArticleTable,
                        name, id)) {
      Refuse(fmt::format("提示：您选用的文件名称{}已经存在，请更改！", name));
    }
  }
  const PostedArticle article(ctx, true);
  // The article may have been purged since its form was opened.
  if (!ctx.db().Update(kArticleTable, id, article.fields)) Refuse();
  ctx.db().Execute("update Kestrune_ArticleClass set d_generatedflag = 0 where d_id = ?",
                   article.class_id);
  ctx.db().Execute("update Kestrune_ArticleSubject set d_generatedflag = 0 where d_id = ?",
                   article.subject_id);
  tx.Commit();

  WriteMessageBox(ctx, "修改文章成功！",
                  {PreviewLink(id, article),
                   {"返回继续修改", ArticleEditUrl(id)},
                   {kBackToList, kArticleListUrl}});
}

}  // namespace kestrune
