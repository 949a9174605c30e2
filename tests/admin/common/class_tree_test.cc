/*
 * Checks the stored class trees of two console modules against ModelTree, a plain forest in
 * memory. A test sends an operation through Do and repeats it on the model; StoredRows and Rows
 * then write both sides in the same form, so one comparison covers parent, root, level, order,
 * number of descendants and path. Other tests make changes in parallel, send requests that must be
 * refused, and look for names shown unencoded. The whole suite runs once for each Twin.
 */
#include "admin/common/class_tree.h"

#include <algorithm>
#include <map>
#include <random>

#include "support/test_shop.h"

namespace kestrune {
namespace {

using Id = std::int64_t;

// A forest as plain lists of children. The top rows are the children of 0.
class ModelTree {
 public:
  void Add(Id id, Id parent, bool first = false) {
    parents_[id] = parent;
    children_[parent].insert(first ? children_[parent].begin() : children_[parent].end(), id);
  }
  // The classes below stay in the maps but can no longer be reached from 0, so the whole subtree
  // drops out of Rows. When Move or Flatten adds the class back, what lies below it returns too.
  void Remove(Id id) { std::erase(children_[parents_[id]], id); }

  void Swap(Id id, int step) {
    IdList& siblings = children_[parents_[id]];
    const Id at = std::ranges::find(siblings, id) - siblings.begin();
    if (at + step >= 0 && at + step < std::ssize(siblings)) {
      std::swap(siblings[at], siblings[at + step]);
    }
  }

  // Nothing happens for a move onto itself, to the present parent or into its own subtree, which
  // would cut the branch off from the top. Under another class it becomes the first child, at the
  // top level the last.
  void Move(Id id, Id target) {
    if (target == id || target == parents_[id] || std::ranges::count(Below(id), target)) return;
    Remove(id);
    Add(id, target, target != 0);
  }

  // Turns the whole subtree of a top class into direct children in depth-first order: A with a
  // child a, followed by B, becomes A, a, B. Below returns a separate list, so the children may
  // change during the loop.
  void Flatten(Id root) {
    if (parents_[root] != 0) return;
    for (const Id id : Below(root)) {
      Remove(id);
      Add(id, root);
    }
  }

  IdList Below(Id parent) {
    IdList ids;
    for (const Id id : children_[parent]) {
      ids.push_back(id);
      std::ranges::copy(Below(id), std::back_inserter(ids));
    }
    return ids;
  }

  // What the table must hold, in the form of StoredRows.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const Id id : Below(0)) {
      std::string path;
      Id root = id, level = -1;
      // Climbs to the top, with the level starting at -1 so that a top class ends at 0. For class
      // 4 under class 1 the path grows from "4," to "1,4,", the root ends as 1 and the level as 1.
      for (Id step = id; step != 0; step = parents_[step], ++level) {
        path = std::to_string(root = step) + "," + path;
      }
      rows.push_back(testing::PrintToString(IdList{id, parents_[id], root, level,
                                                   std::ssize(rows) + 1, std::ssize(Below(id))}) +
                     path);
    }
    return rows;
  }

 private:
  std::map<Id, Id> parents_;
  std::map<Id, IdList> children_;
};

struct Twin {
  const char* module;
  ClassTree tree;
};
// GoogleTest finds this function through the namespace of Twin and prints the module name instead
// of the bytes of the struct.
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.module; }

class ClassTrees : public ShopTest, public testing::WithParamInterface<Twin> {
 protected:
  Answer Do(const std::string& action, const Value& id, const UrlParameters& form = {}) {
    return admin.Post(MakeUrl("?", {{"m", GetParam().module}, {"action", action}, {"id", id}}),
                      form);
  }

  Id Add(Id parent, const std::string& name = "类") {
    Do("save", "", {{"d_pid", parent}, {"d_name", name}});
    // The highest key belongs to the new class as long as nothing else adds one in between.
    return shop.db().Int("select max(d_id) from ?", GetParam().tree.table());
  }

  std::vector<std::string> StoredRows() {
    std::vector<std::string> rows;
    for (const DbRow& row : GetParam().tree.Rows(shop.db())) {
      rows.push_back(testing::PrintToString(IdList{row.id(), row.Int("d_pid"), row.Int("d_rootid"),
                                                   row.Int("d_level"), row.Int("d_order"),
                                                   row.Int("d_child")}) +
                     row.Text("d_path"));
    }
    return rows;
  }
};

TEST_P(ClassTrees, RandomOperationsAgreeWithAPlainModel) {
  // The seventh letter of the module name, c or a, is the seed, so each tree gets its own sequence
  // and a failing step can be repeated.
  std::mt19937 random(GetParam().module[6]);
  ModelTree model;
  for (int step = 0; step < 300; ++step) {
    const IdList ids = model.Below(0);
    const auto pick = [&] { return ids.empty() ? 0 : ids[random() % ids.size()]; };
    const Id id = pick();
    const Id other = random() % 5 == 0 ? 0 : pick();
    // An empty tree forces 0, which is an addition, so the other branches always have a class to
    // work on. Of the 40 values 12 add, 10 swap, 12 move, 3 delete, 2 reset and 1 reorders.
    const auto dice = ids.empty() ? 0 : random() % 40;
    if (dice < 12) {
      model.Add(Add(other), other);
    } else if (dice < 22) {
      Do(dice % 2 ? "up" : "down", id);
      model.Swap(id, dice % 2 ? -1 : 1);
    } else if (dice < 34) {
      Do("savemove", id, {{"d_toid", other}});
      model.Move(id, other);
    } else if (dice < 37) {
      Do("del", id);
      model.Remove(id);
    } else if (dice < 39) {
      Do("reset", id);
      model.Flatten(id);
    } else {
      Do("reorder", "");
      // Flatten ignores classes that are not at the top, so the whole list can be passed.
      for (const Id root : ids) model.Flatten(root);
    }
    ASSERT_EQ(StoredRows(), model.Rows()) << "step " << step << ", dice " << dice;
  }
}

TEST_P(ClassTrees, SimultaneousChangesLeaveAWholeTree) {
  const Id top = Add(0), inner = Add(top), other = Add(0);
  InParallel(6, [&] {
    Do("save", "", {{"d_pid", inner}, {"d_name", "x"}});
    Do("savemove", top, {{"d_toid", other}});
    Do("savemove", other, {{"d_toid", inner}});
    Do("savemove", top, {{"d_toid", 0}});
    Do("up", top);
  });
  // The order of the parallel changes is open, so the model is rebuilt from the stored parents and
  // the other columns have to follow from them. Three classes and one from each of the six runs
  // make 9; classes caught in a loop could not be reached from 0 and would be missing from the
  // count.
  ModelTree model;
  for (const DbRow& row : GetParam().tree.Rows(shop.db())) model.Add(row.id(), row.Int("d_pid"));
  EXPECT_EQ(model.Rows().size(), 9u);
  EXPECT_EQ(StoredRows(), model.Rows());
}

TEST_P(ClassTrees, RefusalsChangeNothing) {
  const Id top = Add(0), inner = Add(top);
  const auto before = StoredRows();
  const struct {
    const char* action;
    Value id;
    UrlParameters form;
    const char* message;
  } cases[] = {
      {"save", "", {{"d_pid", 0}, {"d_name", " "}}, "提示：分类名称不能为空！"},
      {"save", "", {{"d_pid", 99}, {"d_name", "a"}}, kBadParameter},
      {"update", 99, {{"pid", 0}, {"d_name", "a"}}, kBadParameter},
      {"up", 99, {}, "无效ID号！"},
      {"up", inner, {}, ""},
      {"del", 99, {}, "提示：数据库连接错误！"},
      {"empty", "", {}, "提示：请先选择记录再操作！"},
      {"empty", "", {{"checkid", 99}}, kBadParameter},
      {"savemove", top, {}, "提示：请选择需要移动的目标位置！"},
      {"savemove", top, {{"d_toid", top}}, "提示：目标分类和移动分类不能相同！"},
      {"savemove", top, {{"d_toid", 0}}, "提示：分类位置相同没有必要移动！"},
      {"savemove", top, {{"d_toid", inner}}, "提示：不能指定该分类的下级分类作为所属分类！"},
      {"savemove", top, {{"d_toid", 99}}, kBadParameter},
  };
  // An only child has no neighbour to change places with, so moving inner up gives no message and
  // still must change nothing.
  for (const auto& [action, id, form, message] : cases) {
    EXPECT_EQ(Do(action, id, form).alert(), message) << action;
  }
  EXPECT_EQ(StoredRows(), before);
}

TEST_P(ClassTrees, NamesAndIdsCannotRunInTheConsole) {
  const Id id = Add(0, kHostileText);
  for (const Answer& page :
       {Do("", ""), Do("edit", id, {{"pid", 0}}), Do("add", kHostileText), Do("move", id)}) {
    EXPECT_TRUE(page.Has("&lt;script&gt;x()"));
    EXPECT_FALSE(page.Has("<script>x()"));
  }
  // The article classes refuse such an id, the product classes show it encoded.
  const Answer move = Do("move", kHostileText);
  EXPECT_FALSE(move.Has("<script>x()"));
  const bool articles = std::string_view(GetParam().module) == "admin_articleclass";
  EXPECT_EQ(move.alert(), articles ? kBadParameter : "");
}

INSTANTIATE_TEST_SUITE_P(Twins, ClassTrees,
                         testing::Values(Twin{"admin_class", kProductClassTree},
                                         Twin{"admin_articleclass", kArticleClassTree}));

}  // namespace
}  // namespace kestrune
