#include "member/top_up.h"

#include "core/member_login.h"
#include "core/select_box.h"

namespace kestrune {
namespace {

void OfferMethods(RequestContext& ctx, const SqlText& names_and_values) {
  const Options methods = OptionsFrom(ctx.db().Query(names_and_values));
  if (methods.empty()) Refuse("提示：请现在后台添加支付方式！");
  ctx.values.Set("paytype", BuildOptions(methods));
}

void PageMemberRemitSave(RequestContext& ctx, const std::string& member) {
  const std::string method = ctx.Param("d_type");
  if (method.empty()) Refuse("提示：汇款方式不能为空！");
  const Money amount = OrRefuse(Money::Parse(ctx.Param("d_amount")), "提示：金额请填写数字！");
  const std::string remitter = ctx.Param("d_truename");
  if (remitter.empty()) Refuse("提示：汇款人不能为空！");

  ctx.db().Insert("Kestrune_Remit", {{"d_user", member},
                                     {"d_type", method},
                                     {"d_amount", amount},
                                     {"d_truename", remitter},
                                     {"d_memo", ctx.Param("d_memo")},
                                     {"d_addtime", ctx.now()}});

  ctx.InfoMessage = "提示：汇款登记成功！";
  ctx.RedirectUrl = "?t=memberremit";
}

}  // namespace

void PageMemberRemit(RequestContext& ctx) {
  const std::string member = RequireMember(ctx);
  OfferMethods(ctx, Sql("select d_name, d_name from Kestrune_PayOffline order by d_id"));
  if (ctx.Param("action") == "save") PageMemberRemitSave(ctx, member);
}

void PageMemberPrepay(RequestContext& ctx) {
  RequireMember(ctx);
  OfferMethods(
      ctx,
      Sql("select d_name, d_id from Kestrune_PayOnline where d_enabledflag = 1 order by d_id"));
}

}  // namespace kestrune
