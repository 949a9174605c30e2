#include "templating/member_panel.h"

#include <string>
#include <utility>

namespace kestrune {
namespace {

constexpr std::size_t kMostCustomFields = 20;

constexpr std::pair<const char*, const char*> kStoredValues[] = {
    {"u_name", "d_name"},
    {"u_truename", "d_truename"},
    {"u_email", "d_email"},
    {"u_tel", "d_tel"},
    {"u_mobile", "d_mobile"},
    {"u_address", "d_address"},
    {"u_postcode", "d_postcode"},
    {"u_sex", "d_sex"},
    {"u_birthday", "d_birthday"},
    {"u_level", "d_level"},
    {"u_levelname", "d_levelname"},
    {"u_msn", "d_msn"},
    {"u_qq", "d_qq"},
    {"u_home", "d_homepage"},
    {"u_loginnum", "d_loginnum"},
    {"u_logintime", "d_lastlogintime"},
    {"u_loginip", "d_lastloginip"},
    {"u_wbused", "d_wbused"},
    {"u_wbbalance", "d_wbbalance"},
    {"u_comment", "d_commentnum"},
    {"u_recommend", "d_recommenduser"},
    {"u_regtime", "d_addtime"},
    {"u_receiver", "d_receiver"},
    {"u_remail", "d_receiveemail"},
    {"u_rtel", "d_receivetel"},
    {"u_rpostcode", "d_receivepostcode"},
    {"u_raddress", "d_receiveaddress"},
};

void SetCustomFields(Database& db, const DbRow& member, Row& row) {
  const DbRecordset fields = db.Query("select d_name from Kestrune_UserSub order by d_order");
  for (std::size_t i = 0; i < kMostCustomFields; ++i) {
    const std::string key = "col" + std::to_string(i + 1);
    row.flags.Set(key, i < fields.size());
    if (i >= fields.size()) continue;
    row.values.Set("u_" + key + "name", fields[i].Text("d_name"));
    row.values.Set("u_" + key, member.Text("d_" + key));
  }
}

}  // namespace

void BlockLogin(Block& block) {
  if (!block.ctx.MemberName().empty()) return;
  const std::string file = block.values.Get("gs_file").ToText();
  Row row = block.NewRow();
  row.values.Set("u_regurl", file + "?t=register1");
  row.values.Set("u_forgeturl", file + "?t=forgetpwd1");
  row.values.Set("u_loginurl", file + "?t=logincheck");
  block.RenderLabelsOnly(row.values);
}

void BlockLogout(Block& block) {
  const std::string name = block.ctx.MemberName();
  if (name.empty()) return;
  const std::optional<DbRow> member = block.ctx.db().First(
      "select u.*, l.d_name as d_levelname from Kestrune_User u"
      " join Kestrune_UserLevel l on l.d_id = u.d_level where u.d_name = ?",
      name);
  if (!member) return;

  Row row = block.NewRow();
  row.values.Set("u_serviceurl", "?t=memberhome");
  row.values.Set("u_logouturl", "?t=logout");
  for (const auto& [key, column] : kStoredValues) row.values.Set(key, (*member)[column]);
  row.values.Set("u_rmbused", member->Amount("d_rmbused"));
  row.values.Set("u_rmbbalance", member->Amount("d_rmbbalance"));
  SetCustomFields(block.ctx.db(), *member, row);
  block.Render(row);
}

}  // namespace kestrune
