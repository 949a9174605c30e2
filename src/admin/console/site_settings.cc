#include "admin/console/site_settings.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "admin/common/page.h"
#include "admin/console/site_settings_form.h"
#include "core/admin_frame.h"
#include "core/card_cipher.h"
#include "core/config.h"
#include "core/level_upgrade.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

std::string TabUrl(const Value& tab) { return MakeUrl("?m=admin_set", {{"flag", tab}}); }

// Collects the columns that a posted tab changes. Fields are named after their columns, and each
// method returns the value that its column will have.
class TabReader {
 public:
  TabReader(RequestContext& ctx, const DbRow& stored) : ctx_(ctx), stored_(stored) {}

  std::string Posted(const std::string& column) const { return ctx_.Param(column); }

  template <typename T>
  T Set(const std::string& column, T value) {
    changes_.emplace_back(column, value);
    return value;
  }

  std::string Text(const std::string& column) { return Set(column, Posted(column)); }

  // The form never shows a secret, so an empty box keeps the stored one.
  std::string Secret(const std::string& column) {
    return Posted(column).empty() ? stored_.Text(column) : Text(column);
  }

  std::int64_t Choice(const std::string& column) { return Set(column, ctx_.RequireInt(column)); }

  std::int64_t Number(const std::string& column, std::int64_t otherwise) {
    return Set(column, ParseInteger(Posted(column)).value_or(otherwise));
  }

  // Points that a member is given: each award must fit 32 bits, so that no balance can overflow.
  std::int64_t Points(const std::string& column) {
    const std::string posted = Posted(column);
    if (!IsNumeric(posted)) return Set(column, std::int64_t{0});
    const std::optional<std::int64_t> points = ParseInteger(posted);
    if (!points || *points < std::numeric_limits<std::int32_t>::min() ||
        *points > std::numeric_limits<std::int32_t>::max()) {
      Refuse();
    }
    return Set(column, *points);
  }

  // The switch of a feature that cannot work without mail.
  void MailFeature(const std::string& column, const std::string& feature) {
    if (Choice(column) == 1 && stored_.Int("d_selectedmailflag") == 0) {
      Refuse("提示：请先选择邮件组件再开启" + feature + "功能！");
    }
  }

  const Fields& changes() const { return changes_; }

 private:
  RequestContext& ctx_;
  const DbRow& stored_;
  Fields changes_;
};

void ReadGeneralTab(TabReader& tab) {
  constexpr int kSmtpWithLogin = 2;
  for (const char* column : {"d_name", "d_keyword", "d_desc", "d_email", "d_tel", "d_fax",
                             "d_mobile", "d_address", "d_postcode", "d_copyright"}) {
    tab.Text(column);
  }
  tab.Number("d_softkeyloginflag", 0);
  if (tab.Choice("d_selectedmailflag") == kSmtpWithLogin &&
      (tab.Text("d_mailserver").empty() || tab.Text("d_mailuser").empty() ||
       tab.Secret("d_mailpassword").empty())) {
    Refuse("提示：请认真填写Jmail的邮件服务器的信息！");
  }
  tab.Set("d_listnum", ParsePositiveInt(tab.Posted("d_listnum"), 20));
  for (int state = 0; state <= 7; ++state) tab.Text("d_messagetemplate" + std::to_string(state));
  tab.Set("d_requirefield",
          ReplaceAll(RemoveCharacters(tab.Posted("d_requirefield"), " "), ",", "|"));
  tab.Number("d_hotclick", 100);
}

void ReadMemberTab(TabReader& tab) {
  tab.Choice("d_regflag");
  tab.Choice("d_regcheckflag");
  tab.MailFeature("d_sendmailflag", "注册成功发送邮件");
  tab.Choice("d_mailonlyflag");
  tab.MailFeature("d_mailverifyflag", "邮件验证");
  tab.Text("d_badword");
  tab.MailFeature("d_recommendfriendflag", "推荐好友");
  tab.Choice("d_upgradeflag");
  tab.MailFeature("d_getpasswordflag", "密码直接发送邮箱");
}

void ReadProductTab(TabReader& tab) {
  if (tab.Choice("d_wbflag") == 1) {
    tab.Text("d_wbname");
    tab.Number("d_rmbbuywbflag", 0);
    const std::string rate = tab.Posted("d_wbtormbrate");
    if (!PointsRate::Parse(tab.Set("d_wbtormbrate", rate.empty() ? "1:1" : rate))) {
      Refuse("提示：虚拟币兑换比例格式不对！");
    }
  }
  tab.Choice("d_productcheckflag");
  tab.Choice("d_commentcheckflag");
  if (tab.Choice("d_cardflag") == 1) tab.Secret("d_productkey");
  tab.Choice("d_stockflagdefault");
  tab.Choice("d_stockorderflagdefault");
  tab.Number("d_stockalertnum", 0);
  tab.Number("d_birthdaywbflag", 0);
  tab.Points("d_birthdaywb");
  tab.Number("d_regwbflag", 0);
  tab.Points("d_regwb");
  tab.Number("d_priceprecision", 0);
  tab.Number("d_newday", 3);
  const bool invoices = tab.Number("d_invoiceflag", 0) != 0;
  tab.Set("d_invoicerate", invoices ? ParseNumber(tab.Posted("d_invoicerate")).value_or(0) : 0);
}

// The stored card lines follow a new card key, or it would read none of them.
void ResealForNewKey(Database& db, const DbRow& stored, const Fields& changes) {
  const std::string old_key = stored.Text("d_productkey");
  for (const auto& [column, value] : changes) {
    if (column == "d_productkey" && value.ToText() != old_key) {
      ResealCards(db, CardCipher(old_key), CardCipher(value.ToText()));
    }
  }
}

// Only the tab's own columns are written, so two administrators on two tabs undo nothing.
void AdminSetSave(RequestContext& ctx) {
  const std::string number = ctx.Param("flag");

  Transaction tx(ctx.db());
  const DbRow stored = ReadConfig(ctx.db());
  TabReader tab(ctx, stored);
  if (number == "1") ReadGeneralTab(tab);
  if (number == "2") ReadMemberTab(tab);
  if (number == "3") ReadProductTab(tab);
  ResealForNewKey(ctx.db(), stored, tab.changes());
  if (!tab.changes().empty() && !ctx.db().Update("Kestrune_Config", stored.id(), tab.changes())) {
    ctx.db().Insert("Kestrune_Config", tab.changes());
  }
  tx.Commit();

  ClearConfigCache(ctx);
  WriteMessageBox(ctx, kDone, {{"返回重新修改", TabUrl(number)}});
}

}  // namespace

void AdminSet(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>基本设置",
                   {{"总体设置", TabUrl(1)}, {"会员相关", TabUrl(2)}, {"商品相关", TabUrl(3)}});
  RunAction(ctx, {{"save", AdminSetSave}}, AdminSetForm);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
