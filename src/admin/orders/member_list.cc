#include "admin/orders/member_list.h"

#include <limits>
#include <map>

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr SqlName kTable = "Kestrune_User";
constexpr char kChooseFirst[] = "提示：请选择记录再操作！";
constexpr char kChooseToDelete[] = "提示：请选择记录再删除！";

Options LevelOptions(Database& db) {
  return OptionsFrom(db.Query("select d_name, d_id from Kestrune_UserLevel order by d_id"));
}

std::string EditUrl(const DbRow& member) {
  return MakeUrl(kMemberListUrl, {{"action", "edit"}, {"name", member["d_name"]}});
}

// Read once for the whole page, in place of a query per row.
class LevelNames {
 public:
  explicit LevelNames(Database& db) {
    for (const DbRow& level : db.Query("select d_id, d_name from Kestrune_UserLevel")) {
      names_.emplace(level.id(), level.Text("d_name"));
    }
  }

  std::string GetLevelName(const DbRow& member) const {
    const auto found = member.IsNull("d_level") ? names_.end() : names_.find(member.Int("d_level"));
    return found == names_.end() ? "获取等级名称失败" : found->second;
  }

 private:
  std::map<std::int64_t, std::string> names_;
};

std::vector<Cell> MemberCells(const DbRow& member, const LevelNames& levels) {
  return {member.id(),
          Markup("<a href='{}' title='修改信息'>{}</a>", EditUrl(member), member.Text("d_name")),
          member.Text("d_email"),
          RightAligned(FormatAmount(member.Amount("d_rmbused"))),
          RightAligned(FormatAmount(member.Amount("d_rmbbalance"))),
          levels.GetLevelName(member),
          FormatDateByCode(member["d_addtime"], DateStyle::kDate),
          SelectBox(member.id())};
}

// The points that approval grants, when the points currency and the bonus are on.
std::optional<std::int64_t> RegistrationBonus(const RequestContext& ctx) {
  const DbRow& config = ctx.config();
  if (!config.Flag("d_wbflag") || !config.Flag("d_regwbflag")) return std::nullopt;
  const std::optional<std::int64_t> bonus = config["d_regwb"].ToInteger();
  if (!bonus || *bonus < std::numeric_limits<std::int32_t>::min() ||
      *bonus > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return bonus;
}

// Once per member: whoever already has a registration bonus in the ledger, from registering
// without review or from an earlier approval, gets none again.
void GrantRegistrationBonus(RequestContext& ctx, const IdList& ids) {
  const std::optional<std::int64_t> bonus = RegistrationBonus(ctx);
  if (!bonus) return;
  const DbRecordset members = ctx.db().Query(
      "select u.d_name from Kestrune_User u where u.d_id in ? and not exists"
      " (select 1 from Kestrune_WBLog l where l.d_username = u.d_name and l.d_type = ?)"
      " order by u.d_id",
      ids, PointsEntryType::kRegistration);
  for (const DbRow& member : members) {
    BookPoints(ctx, {.member = member.Text("d_name"),
                     .type = PointsEntryType::kRegistration,
                     .add = *bonus,
                     .reason = "注册送币",
                     .operator_name = "系统操作"});
  }
}

void ChangeMembers(RequestContext& ctx, const char* refusal, const char* answer,
                   void (*change)(RequestContext&, const IdList&)) {
  const IdList ids = ReadSelection(ctx, refusal, refusal);

  Transaction tx(ctx.db());
  change(ctx, ids);
  tx.Commit();

  WriteAlertAndRedirect(ctx, answer, MemberSearch(ctx).ListUrl());
}

void SetLock(RequestContext& ctx, const IdList& ids, bool locked) {
  ctx.db().Execute("update ? set d_lockflag = ? where d_id in ?", kTable, locked, ids);
}

}  // namespace

MemberSearch::MemberSearch(const RequestContext& ctx) : name(SafeRequestText(ctx.Param("qname"))) {
  const std::string level_text = ctx.Param("qlevel");
  if (IsDigitString(level_text)) level = ParseInteger(level_text);
}

std::string MemberSearch::ListUrl() const {
  return MakeUrl(kMemberListUrl, {{"qname", name}, {"qlevel", level}});
}

void WriteUserSearchBar(RequestContext& ctx) {
  const MemberSearch search(ctx);
  const Html fields =
      Markup("用户名：{} 会员等级：{}", TextInput("qname", search.name, 10),
             BuildSelectBox("qlevel", LevelOptions(ctx.db()), search.level, "全部"));
  WriteLocationBar(ctx, "用户管理>>会员管理", {{"所有会员", kMemberListUrl}},
                   FilterForm(kMemberListUrl, fields));
}

void AdminUserList(RequestContext& ctx) {
  const MemberSearch search(ctx);
  SqlText from = Sql("? where d_name like ?", kTable, Containing(search.name));
  if (search.level) from.Append(" and d_level = ?", *search.level);
  const std::string url = search.ListUrl();
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = from, .order = Sql("d_addtime desc, d_id desc")}, url);

  const LevelNames levels(ctx.db());
  ListTable list({{"ID"},
                  {"用户名"},
                  {"邮件"},
                  {"消费的总额（元）"},
                  {"帐户余额（元）"},
                  {"用户等级"},
                  {"注册时间"},
                  {SelectAllBox()}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& member : pager.Records) list.AddRow(MemberCells(member, levels));
  ctx.Write(list.Finish(
      pager.Bar(), {{"del", "删除"}, {"check", "通过审核"}, {"lock", "锁定"}, {"unlock", "解锁"}}));
}

// Approval leaves a locked member locked.
void AdminUserCheck(RequestContext& ctx) {
  ChangeMembers(ctx, kChooseFirst, "审核用户成功！", [](RequestContext& ctx, const IdList& ids) {
    ctx.db().Execute("update ? set d_checkflag = 1 where d_id in ?", kTable, ids);
    GrantRegistrationBonus(ctx, ids);
  });
}

void AdminUserLock(RequestContext& ctx) {
  ChangeMembers(ctx, kChooseFirst, kDone,
                [](RequestContext& ctx, const IdList& ids) { SetLock(ctx, ids, true); });
}

void AdminUserUnlock(RequestContext& ctx) {
  ChangeMembers(ctx, kChooseFirst, kDone,
                [](RequestContext& ctx, const IdList& ids) { SetLock(ctx, ids, false); });
}

// The member's orders, ledgers and messages stay, and keep the name from being registered again.
void AdminUserDel(RequestContext& ctx) {
  ChangeMembers(ctx, kChooseToDelete, "删除信息成功！", [](RequestContext& ctx, const IdList& ids) {
    ctx.db().Execute("delete from ? where d_id in ?", kTable, ids);
  });
}

}  // namespace kestrune
