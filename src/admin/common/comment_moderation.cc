/*
 * Lets an administrator list, answer, approve and delete the comments on one kind of item, with a
 * CommentKind naming the tables and the recount callback. WritePage writes the frame, and
 * RunCommentAction picks one method by the action name. The batch changes on ticked or on all
 * comments run through Change, which alters the rows and recounts the items they belong to in one
 * transaction. Both lists post their ticked boxes to a URL that the script at the end of the page
 * completes with the chosen action.
 */
#include "admin/common/comment_moderation.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kNoSelection[] = "请先选择记录再操作！";
constexpr char kEmptied[] = "清空信息成功！";
constexpr char kApproved[] = "审核信息成功！";

std::string_view FormatCommentUserType(const DbRow& comment) {
  return comment.Flag("d_usertype") ? "会员" : "游客";
}

class CommentModeration {
 public:
  // The filter is read once here, since the location bar and the grouped list both need it.
  // Without a value it means comments of either state.
  CommentModeration(RequestContext& ctx, const CommentKind& kind)
      : ctx_(ctx), kind_(kind), check_filter_(ReadFlagFilter(ctx, "qcheckstate")) {}

  void WritePage() {
    WriteAdminHead(ctx_);
    WriteCommentLocationBar();
    RunCommentAction();
    WriteAdminFoot(ctx_);
    // Follows the whole page, so that this definition of checkAction is the last one and wins in
    // the browser.
    WriteCommentActionScript();
  }

 private:
  void RunCommentAction() {
    const std::string& action = ctx_.AdminAction;
    if (action == "reply") return AdminCommentReply();
    if (action == "save") return AdminCommentSave();
    if (action == "delone") return AdminCommentDelOne();
    if (action == "del")
      return ChangeSelected(Sql("delete from ?", kind_.comments), "删除信息成功！");
    if (action == "check") return ChangeSelected(SetChecked(true), kApproved);
    if (action == "uncheck") return ChangeSelected(SetChecked(false), "取消通过操作成功！");
    if (action == "checkall") return AdminCommentCheckAll();
    if (action == "empty") return AdminCommentEmpty();
    if (action == "desc") return AdminCommentDesc();
    // An unknown or empty action shows the grouped list.
    AdminCommentList();
  }

  std::string Url(const UrlParameters& parameters) const {
    return MakeUrl(kind_.list_url, parameters);
  }

  std::string ReplyUrl(std::int64_t id) const { return Url({{"action", "reply"}, {"id", id}}); }

  // The columns of a comment `c`, and its item's title.
  SqlText Columns() const {
    // A subquery instead of a join keeps comments whose item is gone; they get the fallback title.
    // The statement that uses these columns has to name the comment table `c`.
    return Sql("c.*, coalesce((select ? from ? where d_id = c.d_infoid), ?) as item_title",
               kind_.title_column, kind_.items, "获取标题失败");
  }

  void WriteCommentLocationBar() {
    const Html states =
        BuildSelectBox("qcheckstate", {{1, "已审核"}, {0, "未审核"}}, check_filter_, "全部");
    WriteLocationBar(ctx_, kind_.location, {{"按照评论时间倒序查看", Url({{"action", "desc"}})}},
                     FilterForm(kind_.list_url, Markup("评论分组查询：是否审核：{}", states)));
  }

  Html ReplyLink(const DbRow& comment) const {
    return Markup("<a href='{}' title='回复人：{}\n回复时间：{}\n回复内容：{}'>{}</a>",
                  ReplyUrl(comment.id()), comment.Text("d_replyuser"), comment["d_replytime"],
                  comment.Text("d_reply"), EncodeHtml(comment.Text("d_comment")));
  }

  // The keys are action names, so each needs its branch in RunCommentAction.
  static Options BatchActions() {
    return {{"del", "删除"},
            {"check", "通过审核"},
            {"uncheck", "取消通过"},
            {"checkall", "全部通过"},
            {"empty", "清空所有评论"}};
  }

  AdminPager OpenFilteredPager() {
    // The condition that is always true lets each filter be appended with "and", whether or not
    // another one came before.
    SqlText from = Sql("? c where 1 = 1", kind_.comments);
    UrlParameters filters;
    if (kind_.filters_by_class) {
      const std::string asked = ctx_.Param("qclass");
      // Text that is no number, or one that ParseInteger rejects, becomes 0, which means no
      // filter: "12" selects class 12, "12a" shows all classes. The match is on the class itself,
      // not on classes below it.
      const std::int64_t class_id = IsDigitString(asked) ? ParseInteger(asked).value_or(0) : 0;
      if (class_id != 0) from.Append(" and d_classid = ?", class_id);
      filters.emplace_back("qclass", class_id);
    }
    if (check_filter_) from.Append(" and d_checked = ?", *check_filter_);
    filters.emplace_back("qcheckstate", check_filter_);
    // Sorting by item first puts the comments of an item next to each other, which the grouping in
    // AdminCommentList relies on. The filters go into the URL so that the other pages keep them.
    return OpenAdminPager(ctx_, {Columns(), from, Sql("d_infoid, d_addtime desc, d_id desc")},
                          Url(filters));
  }

  // Opens a table that AdminCommentList closes after the last row of the group. The spans 5 and 2
  // add up to the seven cells of WriteGroupRow. The link clears the item by its id, so it also
  // removes comments that the filter or the page leaves out.
  void WriteGroupHead(const DbRow& comment) {
    ctx_.Write(
        "<table class=list align=center cellspacing=1><tr><th colspan=5 align=left>{}</th>"
        "<th colspan=2 align=right>{}</th></tr>",
        comment.Text("item_title"),
        ConfirmedLink(Url({{"action", "delone"}, {"infoid", comment.Int("d_infoid")}}),
                      "清空本商品下的评论", "您确定要清空本商品下的所有评论吗？"));
  }

  void WriteGroupRow(const DbRow& comment) {
    ctx_.Write(
        "<tr align=center><td width='35%' align=left>{}</td><td width='10%'>评分：{}</td>"
        "<td width='10%'>{}</td><td width='10%'>{}</td><td width='20%'>{}</td>"
        "<td width='10%'>{}</td><td width='5%'>{}</td></tr>",
        ReplyLink(comment), comment["d_score"], FormatCommentUserType(comment),
        comment.Text("d_username"), FormatDateByCode(comment["d_addtime"], DateStyle::kDateTime),
        FormatFlagMark(comment.Flag("d_checked")), SelectBox(comment.id()));
  }

  void AdminCommentList() {
    const AdminPager pager = OpenFilteredPager();
    const DbRecordset& rows = pager.Records;
    if (rows.empty()) {
      return ctx_.Write(
          "<table class=list align=center cellspacing=1>"
          "<tr><td colspan=7>暂无此类数据！</td></tr></table>");
    }
    const std::string form_url = Url({{"action", ""}});
    // True at the first row of each item and also one past the end, so that asking for i + 1
    // closes the last table. For items 7, 7, 9 it holds at 0, 2 and 3. The two bounds are tested
    // first, which keeps the row accesses in range.
    const auto starts_group = [&](std::size_t i) {
      return i == 0 || i == rows.size() || rows[i].Int("d_infoid") != rows[i - 1].Int("d_infoid");
    };
    // One form around all groups, so that a batch action gets every ticked box.
    ctx_.Write("<form action='{}' method=post name=delform>", form_url);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (starts_group(i)) WriteGroupHead(rows[i]);
      WriteGroupRow(rows[i]);
      if (starts_group(i + 1)) ctx_.Write("</table><br>");
    }
    ctx_.Write(
        "</form><table border=0 cellpadding=1 cellspacing=0 class=navi align=center>"
        "<tr><td>{}</td><td align=right>{}</td></tr></table>",
        pager.Bar(), BatchActionForm(form_url, BatchActions()));
  }

  void AdminCommentDesc() {
    // Takes in all comments, whatever the filters say, and sorts by time alone; hence a plain
    // table with the item's title in each row instead of groups.
    const AdminPager pager = OpenAdminPager(
        ctx_, {Columns(), Sql("? c", kind_.comments), Sql("d_addtime desc, d_id desc")},
        Url({{"action", "desc"}}));
    ListTable list({{"ID", "7%"},
                    {kind_.title_heading, "23%"},
                    {"评论内容", "19%"},
                    {"分数", "8%"},
                    {"用户名", "10%"},
                    {"评论时间", "20%"},
                    {"是否审核", "8%"},
                    {SelectAllBox(), "5%"}},
                   Url({{"action", ""}}));
    for (const DbRow& comment : pager.Records) {
      list.AddRow({comment.id(), LeftAligned(comment.Text("item_title")),
                   LeftAligned(ReplyLink(comment)), Markup("评分：{}", comment["d_score"]),
                   comment.Text("d_username"),
                   FormatDateByCode(comment["d_addtime"], DateStyle::kDateTime),
                   FormatFlagMark(comment.Flag("d_checked")), SelectBox(comment.id())});
    }
    ctx_.Write(list.Finish(pager.Bar(), BatchActions()));
  }

  void AdminCommentReply() {
    // The table needs the alias `c` here too, because Columns refers to it.
    const DbRow comment = OrRefuse(ctx_.db().First("select ? from ? c where d_id = ?", Columns(),
                                                   kind_.comments, RequireId(ctx_, "id")));
    FormTable form(Url({{"action", "save"}, {"id", comment.id()}}));
    form.AddRow("评论的标题：", comment.Text("item_title"), Hint("用户评论的标题"));
    form.AddRow("留言信息：", EncodeHtml(Trim(comment.Text("d_comment"))), Hint("用户评论的内容"));
    form.AddRow("回复信息： ", TextArea("d_reply", Trim(comment.Text("d_reply")), 68, 8),
                Hint("管理员回复内容"));
    ctx_.Write(form.FinishWith(SubmitButton("提交回复") + LinkButton(kBackToList, kind_.list_url)));
  }

  // An answer approves the comment.
  void AdminCommentSave() {
    const std::int64_t id = RequireId(ctx_, "id");

    Transaction tx(ctx_.db());
    // Read first, to refuse an id that names no comment and to learn which item to recount.
    const DbRow comment = OrRefuse(ctx_.db().Find(kind_.comments, id));
    // The answer is stored as it comes, so an empty one approves the comment as well.
    ctx_.db().Update(kind_.comments, id,
                     {{"d_reply", ctx_.Param("d_reply")},
                      {"d_replyuser", ctx_.AdminName()},
                      {"d_replytime", ctx_.now()},
                      {"d_checked", 1}});
    // Storing the answer may have turned an unapproved comment into an approved one, so the item
    // is recounted before the commit.
    kind_.recount(ctx_.db(), comment.Int("d_infoid"));
    tx.Commit();

    WriteMessageBox(ctx_, "回复信息成功！", {{"返回继续修改", ReplyUrl(id)}, BackToList()});
  }

  void AdminCommentDelOne() {
    const std::int64_t item_id = RequireId(ctx_, "infoid");

    Transaction tx(ctx_.db());
    ctx_.db().Execute("delete from ? where d_infoid = ?", kind_.comments, item_id);
    // Recounts even if nothing was deleted, which also puts right a count that had drifted.
    kind_.recount(ctx_.db(), item_id);
    tx.Commit();

    WriteMessageBox(ctx_, kEmptied, {BackToList()});
  }

  // Has no condition yet; Change adds one, so the result must not be executed by itself.
  SqlText SetChecked(bool checked) const {
    return Sql("update ? set d_checked = ?", kind_.comments, checked);
  }

  // Runs an update or a delete on the comments that meet the condition, and recounts their items.
  void Change(const SqlText& statement, const SqlText& condition, const char* answer) {
    Transaction tx(ctx_.db());
    // The items are collected before the statement runs, because after a delete the rows that name
    // them are gone. Each item comes once, however many of its comments are affected.
    const DbRecordset items =
        ctx_.db().Query("select distinct d_infoid from ? where ?", kind_.comments, condition);
    // Joins the two parts into one statement: "del" with 4 and 9 ticked deletes where d_id is 4 or
    // 9. The statement passed in must therefore not bring a "where" of its own.
    ctx_.db().Execute("? where ?", statement, condition);
    for (const DbRow& item : items) kind_.recount(ctx_.db(), item.Int("d_infoid"));
    tx.Commit();

    WriteMessageBox(ctx_, answer, {BackToList()});
  }

  void ChangeSelected(const SqlText& statement, const char* answer) {
    Change(statement, Sql("d_id in ?", ReadSelection(ctx_, kNoSelection, kNoSelection)), answer);
  }

  // Change always writes a "where", so all comments are named by a condition that holds for every
  // row.
  void AdminCommentCheckAll() { Change(SetChecked(true), Sql("1 = 1"), kApproved); }

  void AdminCommentEmpty() {
    Transaction tx(ctx_.db());
    ctx_.db().Execute("delete from ?", kind_.comments);
    // With no comments left every count is 0, so one update replaces a recount per item. The
    // condition spares the rows that are 0 already.
    ctx_.db().Execute("update ? set d_commentnum = 0 where d_commentnum <> 0", kind_.items);
    tx.Commit();

    WriteMessageBox(ctx_, kEmptied, {BackToList()});
  }

  Link BackToList() const { return {kBackToList, std::string(kind_.list_url)}; }

  // Takes the place of the console's own checkAction: two of these actions need no ticked box.
  void WriteCommentActionScript() {
    // The URL is built with an empty action, so that the script completes it by appending the
    // name, as in "check". Actions with a question of their own, checkall and empty, skip the test
    // for ticked boxes; the others stop with an alert when no `selectdel` is ticked. Nothing is
    // submitted until the question is confirmed.
    ctx_.Write(R"(<script language=JavaScript>
function checkAction(sAction) {
  const frm = document.forms.delform;
  const questionForAll = {
    checkall: '确定要审核通过所有的未审核记录吗？',
    empty: '确定要清空所有的评论记录吗？',
  }[sAction];
  if (!questionForAll && ![...frm.elements].some((e) => e.name === 'selectdel' && e.checked)) {
    return alert('请选择至少一条记录再操作！');
  }
  if (!confirm(questionForAll ?? '提示：您确定要进行操作吗？')) return;
  frm.action = '{}' + sAction;
  frm.submit();
}
</script>)",
               InScript(Url({{"action", ""}})));
  }

  RequestContext& ctx_;
  const CommentKind& kind_;
  // Three states: approved, not approved, or no value for both.
  const std::optional<bool> check_filter_;
};

}  // namespace

void ModerateComments(RequestContext& ctx, const CommentKind& kind) {
  CommentModeration(ctx, kind).WritePage();
}

}  // namespace kestrune
