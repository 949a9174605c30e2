/*
 * Runs a console page over one keyword table, picking the action named in the request and falling
 * back to the list. The search name and type are read once, on construction, and then shape the
 * filter bar, the list query, the paging links and the set of rows among which a keyword moves.
 * Saving, moving and deleting each work inside a transaction that is committed before the answer
 * is written. Input that fails a check is turned away through Refuse or OrRefuse.
 */
#include "admin/common/keyword_library.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/ordered_list.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/code_page.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// These are the values stored in d_type. They have to stay 0 and 1, because the list and the
// search filter treat the type as a flag.
enum KeywordType : std::int64_t { kMeta = 0, kRelation = 1 };

constexpr char kNoSuchKeyword[] = "无效的ID号，请点击页面链接操作！";

// The order matters: the list uses a row's d_type as an index into these options, so kMeta has to
// come first and kRelation second.
Options KeywordTypes() { return {{kMeta, "Meta关键字"}, {kRelation, "关联"}}; }

Html IconLink(std::string_view url, std::string_view picture, std::string_view title) {
  return LinkTo(url, Markup("<img src='admin/{}.gif' border=0 alt='{}'>", picture, title));
}

// Serves one request. It holds the context and the kind by reference, so both must outlive it.
class KeywordPages {
 public:
  // The type filter stays empty unless the request value is exactly "0" or "1".
  KeywordPages(RequestContext& ctx, const KeywordKind& kind)
      : ctx_(ctx),
        kind_(kind),
        db_(ctx.db()),
        search_name_(SafeRequestText(ctx.Param("sp_name"))),
        search_type_(ReadFlagFilter(ctx, "sp_type")) {}

  // The two type links carry no search name, so following one drops the name filter.
  void WriteBar() {
    const Html fields = Markup("关键字名称:{} 类型:{}", TextInput("sp_name", search_name_, 12),
                               BuildSelectBox("sp_type", KeywordTypes(), search_type_, "所有..."));
    WriteLocationBar(ctx_, kind_.location,
                     {{"所有数据", kind_.list_url},
                      {"Meta关键字类", Url({{"sp_type", kMeta}})},
                      {"关联类", Url({{"sp_type", kRelation}})},
                      {"新增数据", Url({{"action", "add"}})},
                      {"返回", "javascript:history.back()"}},
                     FilterForm(kind_.list_url, fields));
  }

  // An action that matches none of these, or an empty one, shows the list.
  void Run() {
    const std::string& action = ctx_.AdminAction;
    if (action == "add") return Add();
    if (action == "modi") return Edit();
    if (action == "addsave" || action == "modisave") return Save(action == "addsave");
    if (action == "up") return Move(Direction::kUp);
    if (action == "down") return Move(Direction::kDown);
    if (action == "del") return Delete();
    if (action == "settype0") return SetType(kMeta);
    if (action == "settype1") return SetType(kRelation);
    List();
  }

 private:
  std::string Url(const UrlParameters& more) const { return MakeUrl(kind_.list_url, more); }
  std::string FilterUrl() const {
    return Url({{"sp_name", search_name_}, {"sp_type", search_type_}});
  }
  // The address to return to after a move or a change of type: the same filter and the same page.
  std::string PageUrl() const { return MakeUrl(FilterUrl(), {{"page", ctx_.Param("page")}}); }
  std::string EditUrl(std::int64_t id) const { return Url({{"action", "modi"}, {"id", id}}); }

  // The search text is a pattern: its own "%" and "_" are wildcards.
  SqlText InView() const {
    // The backslash is the escape character of this pattern, so those in the search text are
    // doubled to stand for themselves: a\b gives %a\\b%. An empty search text gives %%, which lets
    // any name through.
    SqlText condition =
        Sql("d_name like ? escape '\\'", "%" + ReplaceAll(search_name_, "\\", "\\\\") + "%");
    if (search_type_) condition.Append(" and d_type = ?", *search_type_);
    return condition;
  }

  // The arrows carry the filter and the page, since Move looks for a neighbour within the filter
  // and then returns to that page. The edit link carries neither.
  Html RowActions(std::int64_t id) const {
    const auto move = [&](const char* way) {
      return MakeUrl(PageUrl(), {{"action", way}, {"id", id}});
    };
    return Markup("{} {} {}", IconLink(EditUrl(id), "edit2", "编辑"),
                  IconLink(move("up"), "up", "向上移动"),
                  IconLink(move("down"), "down", "向下移动"));
  }

  void List() {
    // Ordering by d_id as well gives rows that share a d_order a fixed sequence; without it they
    // could change places between one page and the next.
    const AdminPager pager = OpenAdminPager(
        ctx_, {.from = Sql("? where ?", kind_.table, InView()), .order = Sql("d_order, d_id")},
        FilterUrl());
    ListTable list({{"ID", "8%"},
                    {"关键字", "40%"},
                    {"类型", "10%"},
                    {"排序号", "10%"},
                    {"操作", "17%"},
                    {SelectAllBox("checkallid"), "5%"}},
                   MakeUrl(PageUrl(), {{"action", ""}}));
    list.SetFormName("listform");
    for (const DbRow& row : pager.Records) {
      list.AddRow({row.id(), row.Text("d_name"), KeywordTypes()[row.Flag("d_type")].text,
                   row.Int("d_order"), RowActions(row.id()), SelectBox(row.id(), "checkid")});
    }
    // Written here because the paging row below is always added: Finish therefore never finds the
    // table empty and never shows its own text.
    if (pager.Records.empty()) list.AddWideRow("无数据！");
    // The batch choice is a row of the list's own form, so the ticked `checkid` boxes post along
    // with it.
    list.AddWideRow(Markup(
        "{}{}&nbsp;{}&nbsp;{}&nbsp;{}&nbsp;&nbsp;&nbsp;&nbsp;共<b>{}</b>个&nbsp;&nbsp;"
        "页次:<b>{}/{}</b>&nbsp;&nbsp;<b>{}</b>个/页",
        BatchActionChoice(
            {{"del", "删除"}, {"settype0", "设为Meta关键字类"}, {"settype1", "设为关联类"}}, "del"),
        pager.FirstLink(), pager.PrevLink(), pager.NextLink(), pager.LastLink(), pager.RecordCount,
        pager.CurrentPage, pager.PageCount, pager.PageSize));
    ctx_.Write(list.Finish());
  }

  // Shared by adding and editing. `target` names the action that receives the form and, for an
  // edit, carries the id in the address.
  void WriteForm(std::string_view title, const UrlParameters& target, std::string_view name,
                 std::int64_t type, std::int64_t position) {
    FormTable form(Url(target), Markup(" onsubmit='return checkForm()'"));
    form.SetHeading(title);
    form.AddRow("关键字：", TextInput("d_name", name, 30), RequiredHint("50个字符长度"));
    form.AddRow("类型：", BuildSelectBox("d_type", KeywordTypes(), type),
                RequiredHint("关联只用于相关文档的列表"));
    form.AddRow("排序号：", TextInput("d_order", position, 10),
                RequiredHint("必须为数字型，默认在最后"));
    // The script is given no finite length; it is Save that holds the name to a width of 50.
    ctx_.Write(
        "<script>function checkForm() {"
        " return ChkText(document.myform.d_name, Infinity, '关键字不能为空！', true); }</script>{}",
        form.FinishWith(Markup("{} {}", SubmitButton("  提交  ", "bSubmit"),
                               ResetButton("  重填  ", "bReset"))));
  }

  // Gives the same message for an id that is not a whole number and for one that has no row.
  DbRow RequireKeyword(const char* message) {
    const std::int64_t id = OrRefuse(ParseWholeNumber(ctx_.Param("id")), message);
    return OrRefuse(db_.Find(kind_.table, id), message);
  }

  // Proposes the position after the highest one, such as 8 when that is 7. The user may change it,
  // and Save takes the posted value.
  void Add() {
    const std::int64_t last = db_.Int("select max(d_order) from ?", kind_.table);
    WriteForm("新增数据", {{"action", "addsave"}}, "", kMeta, CheckedAdd(last, 1));
  }

  void Edit() {
    const DbRow row = RequireKeyword(kNoSuchKeyword);
    WriteForm("修改数据", {{"action", "modisave"}, {"id", row.id()}}, row.Text("d_name"),
              row.Int("d_type"), row.Int("d_order"));
  }

  // A relation keyword that contains another would never relate anything new.
  void RefuseRepeat(const std::string& name, KeywordType type, std::int64_t own_id) {
    // Only keywords of the same type are compared. Leaving out the keyword's own row lets it be
    // saved unchanged; for a new keyword `own_id` is 0.
    for (const DbRow& other :
         db_.Query("select d_name from ? where d_type = ? and d_id <> ? order by d_id", kind_.table,
                   type, own_id)) {
      const std::string known = other.Text("d_name");
      // The test runs one way: with "phone" stored, "phone case" is refused, but with "phone case"
      // stored, "phone" is accepted. An equal name counts as contained too, so the equality test
      // below matters for meta keywords.
      if (type == kRelation && FindIgnoreCase(name, known) != std::string::npos) {
        Refuse("已存在包含的关键字：" + known);
      }
      if (EqualsIgnoreCase(name, known)) Refuse("此关键字已经存在！");
    }
  }

  void Save(bool is_new) {
    // Special characters are removed, not refused, and the checks apply to what is left: "a/b" is
    // stored as "ab", while "()" is refused as empty.
    const std::string name = RemoveCharacters(ctx_.Param("d_name"), "'\"<>|,/[]{}();:!@#$%^&*");
    if (name.empty() || GetTextWidth(name) > 50) {
      Refuse("请输入关键字，不能有特殊符号，且不大于50个字符长度！");
    }
    // Any value other than "1" makes a meta keyword.
    const KeywordType type = ctx_.Param("d_type") == "1" ? kRelation : kMeta;
    const Fields fields = {{"d_name", name},
                           {"d_type", type},
                           {"d_order", ParseInteger(ctx_.Param("d_order")).value_or(1)}};

    // Opened ahead of the lookup and the repeat check, so that both belong to the same transaction
    // as the write they allow.
    Transaction tx(db_);
    const std::int64_t id = is_new ? 0 : RequireKeyword(kNoSuchKeyword).id();
    RefuseRepeat(name, type, id);
    if (is_new) {
      db_.Insert(kind_.table, fields);
    } else {
      db_.Update(kind_.table, id, fields);
    }
    tx.Commit();

    const Link onward =
        is_new ? Link{"返回继续新增", Url({{"action", "add"}})} : Link{"返回继续修改", EditUrl(id)};
    WriteMessageBox(ctx_, is_new ? "新增信息成功！" : "修改信息成功！",
                    {onward, {kBackToList, kind_.list_url}});
  }

  // Without a neighbour the number itself moves, which is how rows that share one are parted.
  void Move(Direction direction) {
    Transaction tx(db_);
    const DbRow row = RequireKeyword("无效ID号！");
    // The neighbour is sought in the filtered view, so a keyword can pass rows that the filter
    // hides. The row was found above, so false means here that no neighbour exists.
    if (!OrderedList(kind_.table).Move(db_, row.id(), direction, InView())) {
      const int step = direction == Direction::kUp ? -1 : 1;
      // With just two rows, both at 5, moving one up makes it 4 and parts them. A first row at 1
      // goes to 0, and may go below, until Renumber counts from 1 again.
      db_.Update(kind_.table, row.id(), {{"d_order", CheckedAdd(row.Int("d_order"), step)}});
    }
    tx.Commit();

    WriteAlertAndRedirect(ctx_, "排序移动操作成功！", PageUrl());
  }

  void Delete() {
    const IdList ids = RequireIds(ctx_, "checkid", kBadParameter);

    Transaction tx(db_);
    db_.Execute("delete from ? where d_id in ?", kind_.table, ids);
    // Covers the whole table and not just the filtered view. The deletion and the closed gaps are
    // committed together.
    OrderedList(kind_.table).Renumber(db_);
    tx.Commit();

    WriteMessageBox(ctx_, "删除成功！", {{kBackToList, kind_.list_url}});
  }

  // Quotes and spaces go first, so "'3', '5'" is read as "3,5". An empty selection is let through
  // and changes nothing.
  void SetType(KeywordType type) {
    const std::string ticked = RemoveCharacters(ctx_.Param("checkid"), "' ");
    const std::optional<IdList> ids = ParseIdList(ticked);
    if (!ids && !ticked.empty() && !kind_.ignores_bad_lists) Refuse();
    if (ids) db_.Execute("update ? set d_type = ? where d_id in ?", kind_.table, type, *ids);
    WriteAlertAndRedirect(ctx_, "选定数据设置成功！", PageUrl());
  }

  RequestContext& ctx_;
  const KeywordKind& kind_;
  Database& db_;
  const std::string search_name_;
  const std::optional<bool> search_type_;
};

}  // namespace

// The filter is read first, since both the bar and the action depend on it.
void ManageKeywords(RequestContext& ctx, const KeywordKind& kind) {
  KeywordPages pages(ctx, kind);
  WriteAdminHead(ctx);
  pages.WriteBar();
  pages.Run();
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
