/*
 * Serves the admin pages for one tree of classes, with a ClassKind supplying the table, the
 * wording and the callbacks that differ between kinds. ManageClasses writes the page frame and
 * hands the request to ClassPages, whose Run turns the action name into one method. Save, Update,
 * Delete and Empty run the kind's callback in one Transaction with their own access to the tree,
 * and answer only after the commit. Places in the tree are left to ClassTree, so the code here
 * passes ids and computes no order, level or path.
 */
#include "admin/common/class_pages.h"

#include <map>

#include "admin/common/class_choice.h"
#include "admin/common/editor.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/tree_widgets.h"
#include "core/admin_frame.h"
#include "core/output.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kTopLevel[] = "无（作为一级分类）";

// Keeps references only, so the ClassKind, which also holds the tree, has to outlive the object.
class ClassPages {
 public:
  ClassPages(RequestContext& ctx, const ClassKind& kind)
      : ctx_(ctx), kind_(kind), db_(ctx.db()), tree_(kind.tree) {}

  void WriteBar() {
    const Html flatten = ConfirmedLink(
        Url("reorder"), "复位子类结构",
        "当需要把所有的子类设置成二级分类的时候，可以使用此功能操作，您确定要进行操作吗");
    WriteLocationBar(
        ctx_, kind_.location, {},
        Markup("[{}]&nbsp;&nbsp;[{}]&nbsp;&nbsp;[{}]", LinkTo(kind_.list_url, "所有分类列表"),
               LinkTo(Url("add"), "增加一级分类"), flatten));
  }

  void Run() {
    static const std::map<std::string_view, void (ClassPages::*)()> actions = {
        {"add", &ClassPages::Add},       {"save", &ClassPages::Save},
        {"edit", &ClassPages::Edit},     {"update", &ClassPages::Update},
        {"up", &ClassPages::Up},         {"down", &ClassPages::Down},
        {"move", &ClassPages::MoveForm}, {"savemove", &ClassPages::Move},
        {"reset", &ClassPages::Reset},   {"reorder", &ClassPages::Reorder},
        {"del", &ClassPages::Delete},    {"empty", &ClassPages::Empty}};
    // The kind's own action is tried first, so it would win over a built-in action of the same
    // name.
    if (kind_.own_action && kind_.own_action->name == ctx_.AdminAction) {
      return kind_.own_action->run(ctx_);
    }
    // A name that is not in the table, an empty one included, ends at the list.
    const auto action = actions.find(ctx_.AdminAction);
    (this->*(action == actions.end() ? &ClassPages::List : action->second))();
  }

 private:
  std::string Url(std::string_view action) const {
    return MakeUrl(kind_.list_url, {{"action", action}});
  }
  std::string Url(std::string_view action, const Value& id) const {
    return MakeUrl(Url(action), {{"id", id}});
  }
  Link BackToList() const { return {kBackToList, kind_.list_url}; }

  Html RowActions(const DbRow& row) const {
    Html reset = "复位子类";
    // Only a top row can be flattened, since ClassTree::Flatten compares the id with d_rootid.
    // Other rows, and top rows without descendants, show the bare caption instead of a link.
    if (row.Int("d_pid") == 0 && row.Int("d_child") != 0) {
      reset = ConfirmedLink(
          Url("reset", row.id()), reset,
          "“复位子分类”将把此分类的所有子分类都复位成二级子分类！请慎重操作！确定要复位子分类吗？");
    }
    return Markup("{} | {} | {} | {}", LinkTo(Url("add", row.id()), "添加子类"),
                  LinkTo(Url("move", row.id()), "移动分类"), reset,
                  ConfirmedLink(Url("del", row.id()), "删除分类", kind_.delete_question));
  }

  void List() {
    ListTable list({{"ID", "7%"},
                    {"分类名称", "30%"},
                    {"排序", "8%"},
                    {"操作", "42%"},
                    {SelectAllBox(), "4%"}},
                   Url(""));
    const DbRecordset rows = tree_.Rows(db_);
    for (const DbRow& row : rows) {
      // The name of the box has to be the one that Empty reads.
      list.AddRow({row.Int(kind_.lists_positions ? "d_order" : "d_id"),
                   LeftAligned(FormatTreeCell(row, kind_.list_url)),
                   MoveArrows(kind_.list_url, row), RowActions(row),
                   SelectBox(row.id(), "checkid")});
    }
    if (!rows.empty()) list.AddWideRow(BatchActionChoice({{"empty", kind_.empty_caption}}));
    ctx_.Write(list.Finish({}, {}, "没有记录"));
    WriteNoteBox(ctx_, "提示：", {"当需要把所有的子类恢复成二级分类时候可以使用复位子类结构功能"});
  }

  // Serves Add and Edit. Without `stored` the text inputs start empty and `parent` comes from the
  // request; with it they show the row. ReadForm must know the same field names, or an input is
  // lost on saving.
  void WriteForm(std::string action_url, const Value& parent, const std::optional<DbRow>& stored) {
    const auto text = [&](std::string_view column) { return stored ? stored->Text(column) : ""; };
    const auto input = [&](std::string_view name) { return TextInput(name, text(name), 50, 50); };
    FormTable form(std::move(action_url));
    if (!stored) form.SetName("form1");
    // The parent of a stored class changes only by a move.
    form.AddRow("所属分类：", BuildParentSelect(db_, tree_, kTopLevel, parent, stored.has_value()));
    form.AddRow("分类名称：", input("d_name"), RequiredHint("必填，最大25个中文"));
    form.AddRow("Meta关键字：", input("d_metakeyword"), Hint(kind_.meta_keyword_hint));
    form.AddRow("Meta描述：", input("d_metasummary"), Hint(kind_.meta_summary_hint));
    form.AddWideRow("分类简介：",
                    EditorInput(ctx_, {"d_summary", kind_.upload_folder, kind_.editor_height},
                                text("d_summary")));
    if (kind_.extend_form) kind_.extend_form(ctx_, stored, form);
    ctx_.Write(form.FinishWith(TreeFormButtons(kind_.list_url)));
  }

  // The columns that Save and Update have in common. The parent is not among them, so an update
  // cannot move a class behind the back of ClassTree. Only the name is required.
  Fields ReadForm() {
    return {{"d_name", RequireText(ctx_, "d_name", "提示：分类名称不能为空！")},
            {"d_summary", ctx_.Param("d_summary")},
            {"d_metakeyword", ctx_.Param("d_metakeyword")},
            {"d_metasummary", ctx_.Param("d_metasummary")}};
  }

  DbRow RequireEditedClass() {
    // The value is dropped; the call is there for its refusal, which also stops an update whose
    // link carries no usable parent.
    RequireId(ctx_, "pid");
    return OrRefuse(db_.Find(tree_.table(), RequireId(ctx_, "id")));
  }

  // The id in this request is that of the parent, not of the class to be made. The link for a new
  // top-level class has none.
  void Add() { WriteForm(Url("save"), ctx_.Param("id"), std::nullopt); }

  void Save() {
    // Name and parent are checked before the transaction opens, as neither check needs the
    // database.
    const Fields fields = ReadForm();
    const std::int64_t parent = RequireId(ctx_, "d_pid");

    Transaction tx(db_);
    // The details are stored under the id that Insert returns. If the callback refuses them, the
    // commit is not reached, so no class is left behind without its details.
    kind_.store_details(ctx_, tree_.Insert(db_, parent, fields), true);
    tx.Commit();

    WriteMessageBox(ctx_, "新增信息成功！", {{"返回继续新增", Url("add", parent)}, BackToList()});
  }

  void Edit() {
    const DbRow row = RequireEditedClass();
    WriteForm(MakeUrl(Url("update", row.id()), {{"pid", row.Int("d_pid")}}), row.Int("d_pid"), row);
  }

  void Update() {
    Transaction tx(db_);
    const DbRow row = RequireEditedClass();
    db_.Update(tree_.table(), row.id(), ReadForm());
    kind_.store_details(ctx_, row.id(), false);
    tx.Commit();

    WriteMessageBox(ctx_, "修改信息成功！",
                    {{"返回继续修改", TreeEditUrl(kind_.list_url, row)}, BackToList()});
  }

  void Up() { SwapTreeRow(ctx_, tree_, Direction::kUp, kind_.list_url); }
  void Down() { SwapTreeRow(ctx_, tree_, Direction::kDown, kind_.list_url); }

  void MoveForm() {
    Options places = TreeOptions(db_, tree_);
    // The entry 0 is no class. Move hands it on as target 0, which makes the class the last tree.
    places.insert(places.begin(), {0, kTopLevel});
    const Html size = Markup(" size=2 style='height:200px;width:300px'");
    const std::string id = ctx_.Param("id");
    if (kind_.checks_move_id) RequireId(ctx_, "id");
    // Browsers do not submit a disabled select, so `d_fromid` is for display only and the id
    // travels in the URL of the form.
    WriteTransferForm(ctx_, Url("savemove", id), kind_.move_heading,
                      BuildSelect("d_fromid", places, id, size + " disabled"),
                      BuildSelect("d_toid", places, {}, size));
  }

  void Move() {
    const std::int64_t id = RequireId(ctx_, "id");
    const std::int64_t target = RequireId(ctx_, "d_toid", "提示：请选择需要移动的目标位置！");
    if (target == id) Refuse("提示：目标分类和移动分类不能相同！");

    Transaction tx(db_);
    // ClassTree::Move would accept the present parent and still rearrange the rows, making the
    // class the first child or, at the top, the last tree.
    if (OrRefuse(db_.Find(tree_.table(), id)).Int("d_pid") == target) {
      Refuse("提示：分类位置相同没有必要移动！");
    }
    tree_.Move(db_, id, target);
    tx.Commit();

    WriteMessageBox(ctx_, "移动分类成功！", {{"返回继续修改", Url("move", id)}, BackToList()});
  }

  // An empty `root_id` stands for every tree, which is how Reorder differs from Reset.
  void Flatten(std::optional<std::int64_t> root_id) {
    Transaction tx(db_);
    tree_.Flatten(db_, root_id);
    tx.Commit();
  }

  void Reset() {
    Flatten(RequireId(ctx_, "id"));
    WriteAlertAndRedirect(ctx_, "复位操作成功！", kind_.list_url);
  }

  void Reorder() {
    Flatten(std::nullopt);
    WriteMessageBox(ctx_, kind_.flattened_message, {BackToList()});
  }

  void Delete() {
    const std::int64_t id = RequireId(ctx_, "id");

    Transaction tx(db_);
    // Looked up first so that a missing class is answered with kRowNotFound, not with the plain
    // refusal inside ClassTree.
    OrRefuse(db_.Find(tree_.table(), id), kRowNotFound);
    // Delete returns the ids of the class and of all its descendants, say 5, 8 and 9. Their rows
    // are gone by then, so this list is what the callback has to find the contents by.
    kind_.delete_contents(db_, tree_.Delete(db_, id));
    tx.Commit();

    WriteMessageBox(ctx_, "删除分类成功！", {BackToList()});
  }

  void Empty() {
    constexpr char kNone[] = "提示：请先选择记录再操作！";
    const IdList ticked =
        kind_.skips_bad_ids ? UsableIds(ctx_.Param("checkid")) : RequireIds(ctx_, "checkid", kNone);
    // Dropping bad ids may leave nothing of a selection that was not empty.
    if (ticked.empty()) Refuse(kNone);

    Transaction tx(db_);
    // The classes stay; only the callback acts, on the ticked ones and all below them. Ticking 5
    // and its child 8 lists 8 twice, so the callback has to bear duplicates.
    kind_.empty_classes(db_, tree_.Subtrees(db_, ticked));
    tx.Commit();

    WriteMessageBox(ctx_, kind_.emptied_message, {BackToList()});
  }

  RequestContext& ctx_;
  const ClassKind& kind_;
  Database& db_;
  const ClassTree& tree_;
};

}  // namespace

void ManageClasses(RequestContext& ctx, const ClassKind& kind) {
  ClassPages pages(ctx, kind);
  WriteAdminHead(ctx);
  pages.WriteBar();
  pages.Run();
  // Comes after Run, when a change is committed. Cleared earlier, a block could be cached again
  // from the old rows.
  ClearBlockCacheByKind(ctx, kind.content);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
