/*
 * Changes articles in bulk: approves them, sets their marks, sends them to the bin or back, purges
 * them, and moves or copies them between classes. Most handlers for ticked articles hand a list of
 * column assignments to one shared helper, which reads the ids, updates the rows and shows a
 * message. Where other rows depend on the change, the article rows and the generated flags of
 * their classes or subjects are written in one transaction. Moving and copying ticked articles
 * take two requests: the first draws a form of target classes, the second carries the article ids
 * along and writes.
 */
#include "admin/articles/article_actions.h"

#include "admin/articles/article_table.h"
#include "admin/common/page.h"
#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {
namespace {

constexpr char kClosedClassNote[] =
    "红色的分类为设置了不能添加文章的分类，当前分类不能选择这种分类，目标分类不能指定这种分类";

Link BackToArticles() { return {kBackToList, kArticleListUrl}; }
Link BackToBin() { return {"返回回收站", MakeUrl(kArticleListUrl, {{"action", "recycle"}})}; }

// Both message arguments are the same, so the two refusals of the selection read alike to the
// administrator.
IdList ReadTicked(RequestContext& ctx) {
  return ReadSelection(ctx, kNoArticleTicked, kNoArticleTicked);
}

// A cleared flag marks a class or subject whose pages are out of date. This program writes no such
// pages, but keeps the flags true for what else may read the table.
void ClearClassAndSubjectFlags(Database& db, const DbRow& article) {
  // A class or subject id without a row updates nothing, so an article filed under no class raises
  // no error here.
  db.Execute("update Kestrune_ArticleClass set d_generatedflag = 0 where d_id = ?",
             article.Int("d_classid"));
  db.Execute("update Kestrune_ArticleSubject set d_generatedflag = 0 where d_id = ?",
             article.Int("d_subjectid"));
}

// For changes that don't look up which classes the articles came from. The condition skips rows
// already at 0.
void ClearAllClassFlags(Database& db) {
  db.Execute("update Kestrune_ArticleClass set d_generatedflag = 0 where d_generatedflag <> 0");
}

// Sets the columns on the ticked articles. With `clears_flags` each of them must exist.
void ChangeTicked(RequestContext& ctx, bool clears_flags, const SqlText& assignments,
                  std::string_view message, const std::vector<Link>& links = {BackToArticles()}) {
  // The selection is read before the transaction opens, so a refused one touches no row.
  const IdList ids = ReadTicked(ctx);

  Transaction tx(ctx.db());
  // One missing article refuses the whole request before the article update runs. Without
  // `clears_flags`, a missing id just matches no row and the others are still changed. Three
  // ticked articles of class 7 clear that class three times, which changes nothing after the
  // first.
  if (clears_flags) {
    for (const std::int64_t id : ids) {
      const DbRow article = OrRefuse(
          ctx.db().First("select d_classid, d_subjectid from ? where d_id = ?", kArticleTable, id),
          kRowNotFound);
      ClearClassAndSubjectFlags(ctx.db(), article);
    }
  }
  // The assignments arrive as SQL with their own arguments, such as the editor's name, and are
  // nested in this statement.
  ctx.db().Execute("update ? set ? where d_id in ?", kArticleTable, assignments, ids);
  tx.Commit();

  WriteMessageBox(ctx, message, links);
}

// Gives the bare bool a name at the calls below.
constexpr bool kClearsFlags = true;

}  // namespace

// The rows stay and only move to the bin. Approval is withdrawn here, and a later restore does not
// give it back.
void AdminArticleDel(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_deleted = 1, d_checked = 0, d_generatedflag = 0"),
               "删除信息成功！");
}

// Records who approved. It leaves every generated flag as it is, so the ticked articles are not
// looked up first.
void AdminArticleCheck(RequestContext& ctx) {
  ChangeTicked(ctx, !kClearsFlags, Sql("d_checked = 1, d_editor = ?", ctx.AdminName()),
               "审核操作成功！");
}

void AdminArticleUncheck(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_editor = '', d_checked = 0, d_generatedflag = 0"),
               "取消通过操作成功！");
}

void AdminArticleSetTop(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_topflag = 1, d_generatedflag = 0"), "固顶操作成功！");
}

void AdminArticleUnsetTop(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_topflag = 0, d_generatedflag = 0"), "取消固顶操作成功！");
}

void AdminArticleSetRecommend(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_recommendflag = 1, d_generatedflag = 0"),
               "设为推荐文章操作成功！");
}

void AdminArticleUnsetRecommend(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_recommendflag = 0, d_generatedflag = 0"),
               "解除推荐操作成功！");
}

// A restored article still needs approval.
void AdminArticleReback(RequestContext& ctx) {
  ChangeTicked(ctx, kClearsFlags, Sql("d_deleted = 0, d_generatedflag = 0"), "还原信息成功！",
               {BackToBin(), BackToArticles()});
}

// The comments of a purged article stay.
void AdminArticleDelRecycle(RequestContext& ctx) {
  const IdList ids = ReadTicked(ctx);
  ctx.db().Execute("delete from ? where d_id in ?", kArticleTable, ids);
  WriteMessageBox(ctx, kDone, {BackToBin(), BackToArticles()});
}

// Rows already in the bin are left out of the update. Any class or subject may have held a live
// article, so the flags of all of them are cleared.
void AdminArticleDelAll(RequestContext& ctx) {
  Transaction tx(ctx.db());
  ctx.db().Execute(
      "update ? set d_deleted = 1, d_checked = 0, d_generatedflag = 0 where d_deleted = 0",
      kArticleTable);
  ClearAllClassFlags(ctx.db());
  ctx.db().Execute("update Kestrune_ArticleSubject set d_generatedflag = 0");
  tx.Commit();

  WriteMessageBox(ctx, "删除信息成功！", {BackToArticles()});
}

// Articles approved earlier keep the name of their first editor, and those in the bin stay
// unapproved.
void AdminArticleCheckAll(RequestContext& ctx) {
  ctx.db().Execute("update ? set d_checked = 1, d_editor = ? where d_checked = 0 and d_deleted = 0",
                   kArticleTable, ctx.AdminName());
  WriteMessageBox(ctx, "全部通过操作成功！", {BackToArticles()});
}

void AdminArticleEmpty(RequestContext& ctx) {
  ctx.db().Execute("delete from ? where d_deleted = 1", kArticleTable);
  WriteMessageBox(ctx, "清空回收站成功！", {BackToBin(), BackToArticles()});
}

// Unlike a restore of ticked articles, this leaves the articles' own flags alone.
void AdminArticleRebackAll(RequestContext& ctx) {
  // The flags must be cleared before the articles are restored: both subqueries find their classes
  // and subjects through `d_deleted = 1`, which no row would match after the last update.
  Transaction tx(ctx.db());
  ctx.db().Execute(
      "update Kestrune_ArticleClass set d_generatedflag = 0"
      " where d_id in (select d_classid from ? where d_deleted = 1)",
      kArticleTable);
  ctx.db().Execute(
      "update Kestrune_ArticleSubject set d_generatedflag = 0"
      " where d_id in (select d_subjectid from ? where d_deleted = 1)",
      kArticleTable);
  ctx.db().Execute("update ? set d_deleted = 0 where d_deleted = 1", kArticleTable);
  tx.Commit();

  WriteMessageBox(ctx, "还原信息成功！", {BackToBin(), BackToArticles()});
}

void AdminArticleMoveAll(RequestContext& ctx) {
  WriteMoveAllForm(ctx, kArticleListUrl, "批量移动文章", BuildArticleClassOptions(ctx.db()));
  WriteNoteBox(ctx, "备注：", {kClosedClassNote});
}

// Articles in the bin move too, and articles of subclasses stay.
void AdminArticleSaveMove(RequestContext& ctx) {
  constexpr char kNoSource[] = "提示：请先选择需要移动的文章分类！";
  RequireText(ctx, "d_fromid", kNoSource);
  RequireText(ctx, "d_toid", kNoTargetClass);
  const std::string sources =
      RequireOpenClasses(ctx, "d_fromid", kNoSource, "提示：当前分类不能选择红色的分类！");
  const std::string target =
      RequireOpenClasses(ctx, "d_toid", kNoTargetClass, "提示：目标分类不能选择红色的分类！");
  const IdList from = OrRefuse(ParseIdList(sources), kNoSource);
  // Only one number will do as the target. A list such as "3,5" is not a digit string and is
  // refused, while the sources may be a list.
  const std::int64_t to =
      OrRefuse(IsDigitString(target) ? ParseInteger(target) : std::nullopt, kNoTargetClass);

  // Source and target classes both change their contents, so both lose their flag. With sources 3
  // and 4 and target 9, classes 3, 4 and 9 are cleared and the articles of 3 and 4 get class 9.
  Transaction tx(ctx.db());
  ctx.db().Execute(
      "update Kestrune_ArticleClass set d_generatedflag = 0 where d_id in ? or d_id = ?", from, to);
  ctx.db().Execute("update ? set d_classid = ?, d_generatedflag = 0 where d_classid in ?",
                   kArticleTable, to, from);
  tx.Commit();

  WriteMessageBox(
      ctx, "批量移动文章操作成功！",
      {{"重新移动", MakeUrl(kArticleListUrl, {{"action", "moveall"}})}, BackToArticles()});
}

namespace {

// A missing flag, or one with another value than "1", counts as the first step, so nothing is
// written without the explicit second request.
bool IsFirstStep(RequestContext& ctx) { return ctx.Param("flag") != "1"; }

void AskForTargets(RequestContext& ctx, std::string_view title, bool multiple) {
  WriteTargetClassForm(ctx, kArticleListUrl, title, BuildArticleClassOptions(ctx.db()), multiple);
  std::vector<Html> notes = {kClosedClassNote};
  if (multiple) notes.emplace_back("按住Ctrl键可以多选分类");
  WriteNoteBox(ctx, "备注：", notes);
}

// The second step's articles, once its choice of classes has passed.
IdList ReadCarriedArticles(RequestContext& ctx, const char* closed_message) {
  // Called for its refusal alone; the callers parse `d_toid` themselves. The ids come from the
  // form's hidden field here, not from the tick boxes.
  RequireOpenClasses(ctx, "d_toid", kNoTargetClass, closed_message);
  return OrRefuse(ParseIdList(ctx.Param("hiddenarticleidlist")), kNoArticleTicked);
}

// Every target class is tested before anything is copied.
void CopyArticles(RequestContext& ctx, bool recommended) {
  const IdList ids = ReadCarriedArticles(ctx, "提示：选择的分类中已经设置不能添加内容！");
  const IdList classes = OrRefuse(ParseIdList(ctx.Param("d_toid")), kNoTargetClass);

  // A copy starts without views and comments, and keeps its source's approval.
  Fields changes = {{"d_classid", 0},         {"d_clicktimes", 0},
                    {"d_dayclicktimes", 0},   {"d_weekclicktimes", 0},
                    {"d_monthclicktimes", 0}, {"d_lastclicktime", Value()},
                    {"d_addtime", ctx.now()}, {"d_generatedflag", 0},
                    {"d_commentnum", 0},      {"d_filename", ""}};
  // Only the copies are marked as recommended; the source rows are never changed.
  if (recommended) changes.emplace_back("d_recommendflag", 1);

  Transaction tx(ctx.db());
  // Reading the ids back from the table drops those whose article is gone, so they are not copied.
  const DbRecordset sources =
      ctx.db().Query("select d_id from ? where d_id in ? order by d_id", kArticleTable, ids);
  // `d_classid` must stay the first entry of `changes`, because its value is replaced here for
  // each class. Articles 4 and 7 copied into classes 2 and 5 give four new rows: 4 and 7 in class
  // 2, then 4 and 7 in class 5.
  for (const std::int64_t class_id : classes) {
    changes.front().second = class_id;
    for (const DbRow& source : sources) ctx.db().CopyRow(kArticleTable, source.id(), changes);
  }
  ClearAllClassFlags(ctx.db());
  tx.Commit();
}

}  // namespace

void AdminArticleMoveSome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量移动文章", false);
  const std::string target =
      RequireOpenClasses(ctx, "d_toid", kNoTargetClass, "提示：本分类不能添加内容！");
  // A move has one target, so a list of ids is refused here, unlike in the copying actions.
  const std::int64_t to =
      OrRefuse(IsDigitString(target) ? ParseInteger(target) : std::nullopt, kNoTargetClass);
  const IdList ids = ReadCarriedArticles(ctx, "提示：本分类不能添加内容！");

  Transaction tx(ctx.db());
  ctx.db().Execute("update ? set d_classid = ?, d_generatedflag = 0 where d_id in ?", kArticleTable,
                   to, ids);
  // The old classes of the moved articles were not read, so every class is cleared, not just the
  // target.
  ClearAllClassFlags(ctx.db());
  tx.Commit();

  WriteMessageBox(ctx, "批量移动成功！", {BackToArticles()});
}

void AdminArticleCopySome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量复制文章", true);
  CopyArticles(ctx, false);
  WriteMessageBox(ctx, "批量复制成功！", {BackToArticles()});
}

void AdminArticleRecommendSome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量推荐文章到其他分类", true);
  CopyArticles(ctx, true);
  WriteMessageBox(ctx, "批量推荐到其他分类成功！", {BackToArticles()});
}

}  // namespace kestrune
