#include "storefront/comments.h"

#include "storefront/item_kind.h"
#include "templating/article_query.h"
#include "templating/list_paging.h"

namespace kestrune {
namespace {

// An article that waits for approval or lies in the recycle bin is the administrators' alone: its
// comments are neither shown nor taken from visitors.
DbRow FindOpenItem(RequestContext& ctx, const StorefrontItemKind& kind, std::int64_t id) {
  DbRow item = OrRefuse(ctx.db().Find(kind.items, id));
  if (&kind == &kArticleItems && !IsPublished(item) && ctx.AdminName().empty()) Refuse();
  return item;
}

Fields ReadCommentForm(const RequestContext& ctx) {
  const double score = OrRefuse(ParseNumber(ctx.Param("d_score")), "提示：分数请用数字！");
  const std::string member = ctx.MemberName();
  const std::string name = member.empty() ? ctx.Param("d_name") : member;
  if (name.empty()) Refuse("提示：用户名称不能为空！");
  const std::string email = ctx.Param("d_email");
  if (!email.empty() && !IsValidEmail(email)) Refuse("提示：邮件格式不正确！");
  const std::string text = ctx.Param("d_content");
  if (text.empty()) Refuse("提示：评论内容不能为空！");
  return {{"d_usertype", !member.empty()},
          {"d_username", name},
          {"d_email", email},
          {"d_ip", ctx.request.ClientAddress()},
          {"d_score", score},
          {"d_comment", text},
          {"d_addtime", ctx.now()}};
}

void SaveComment(RequestContext& ctx, const StorefrontItemKind& kind) {
  const std::int64_t id = kind.RequestedId(ctx);
  const bool moderated = ctx.config().Flag("d_commentcheckflag");
  Fields comment = ReadCommentForm(ctx);
  comment.emplace_back("d_infoid", id);
  comment.emplace_back("d_checked", !moderated);

  Transaction tx(ctx.db());
  FindOpenItem(ctx, kind, id);
  ctx.db().Insert(kind.comments, comment);
  kind.recount_comments(ctx.db(), id);
  tx.Commit();

  ctx.InfoMessage = moderated ? "发表评论成功，请等待我们审核！" : "发表评论成功！";
  ctx.RedirectUrl = kind.Url("commentlist", id);
}

// Of one item, or with 0 of all.
PagedQuery ApprovedComments(const StorefrontItemKind& kind, std::int64_t item_id) {
  PagedQuery query = {.from = Sql("? where d_checked = 1", kind.comments),
                      .order = Sql("d_id desc")};
  if (item_id != 0) query.from.Append(" and d_infoid = ?", item_id);
  return query;
}

void LoadCommentPage(RequestContext& ctx, const StorefrontItemKind& kind) {
  const DbRow item = FindOpenItem(ctx, kind, kind.RequestedId(ctx));
  const DbRow item_class = OrRefuse(ctx.db().Find(kind.classes, item.Int("d_classid")));
  ctx.values.Set("id", item.id());
  ctx.values.Set(kind.name_key, item.Text(kind.name_column));
  ctx.values.Set("cid", item_class.id());
  ctx.values.Set("cname", item_class.Text("d_name"));
  ctx.values.Set("pid", item_class.Int("d_pid"));
  ctx.values.Set("pname", ctx.db().Scalar("select d_name from ? where d_id = ?", kind.classes,
                                          item_class.Int("d_pid")));
  LoadListPage(ctx, kind.comment_block, 20, kind.Url("commentlist", item.id()) + "&",
               ApprovedComments(kind, item.id()));
}

void SetCommentRow(const DbRow& comment, const std::string& prefix, Row& row) {
  row.values.Set(prefix + "id", comment.id());
  row.values.Set(prefix + "usertype", comment.Int("d_usertype") == 0 ? "游客" : "注册用户");
  row.values.Set(prefix + "username", comment.Text("d_username"));
  row.values.Set(prefix + "email", comment.Text("d_email"));
  row.values.Set(prefix + "ip", comment.Text("d_ip"));
  row.values.Set(prefix + "score", comment.Real("d_score"));
  row.values.SetLines(prefix + "comment", comment.Text("d_comment"));
  row.values.SetLines(prefix + "reply", comment.Text("d_reply"));
  row.values.Set(prefix + "addtime", comment.Date("d_addtime"));
  row.values.Set(prefix + "replytime", comment.Date("d_replytime"));
  row.flags.Set("usertype", comment.Int("d_usertype"));
}

void RenderCommentPage(Block& block, const StorefrontItemKind& kind) {
  const std::string prefix = kind.comment_prefix;
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& comment, Row& row) {
    SetCommentRow(comment, prefix, row);
    row.values.Set(prefix + "detailurl", kind.Url("detail", comment.Int("d_infoid")));
    row.values.Set(prefix + "replyuser", comment.Text("d_replyuser"));
    row.flags.Set("rows", NumberListRow(block.ctx, prefix, row));
  });
}

}  // namespace

void DoProductCommentSave(RequestContext& ctx) { SaveComment(ctx, kProductItems); }
void DoArticleCommentSave(RequestContext& ctx) { SaveComment(ctx, kArticleItems); }

void PageProductCommentList(RequestContext& ctx) { LoadCommentPage(ctx, kProductItems); }
void PageArticleCommentList(RequestContext& ctx) { LoadCommentPage(ctx, kArticleItems); }

void BlockProductCommentList(Block& block) { RenderCommentPage(block, kProductItems); }
void BlockArticleCommentList(Block& block) { RenderCommentPage(block, kArticleItems); }

void BlockProductCommentTop(Block& block) {
  Database& db = block.ctx.db();
  const std::int64_t id = block.PositiveParam("id");
  PagedQuery query = ApprovedComments(kProductItems, id);
  query.select = Sql("*, (select d_name from Kestrune_Product where d_id = ?) as d_pname", id);

  const DbRecordset comments = query.Page(db, 1, block.PositiveParam("num", 10));
  block.RenderRows(comments, [](const DbRow& comment, Row& row) {
    SetCommentRow(comment, "pm_", row);
    row.values.Set("pm_row", row.number);
    row.values.Set("pm_pid", comment.Int("d_infoid"));
    row.values.Set("pm_pname", comment.Text("d_pname"));
    row.values.Set("pm_url", kProductItems.Url("commentlist", comment.Int("d_infoid")));
  });
}

}  // namespace kestrune
