#include "checkout/order_request.h"

#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {
namespace {

constexpr std::pair<const char*, std::string OrderRequest::*> kFields[] = {
    {"o_rname", &OrderRequest::name},
    {"o_remail", &OrderRequest::email},
    {"o_rpostcode", &OrderRequest::postcode},
    {"o_rtel", &OrderRequest::tel},
    {"o_raddress", &OrderRequest::address},
    {"o_memo", &OrderRequest::memo},
    {"o_payid", &OrderRequest::pay_id},
    {"o_deliverid", &OrderRequest::deliver_id},
    {"o_invoiceflag", &OrderRequest::invoice_flag},
    {"o_invoiceheader", &OrderRequest::invoice_header},
    {"o_giftid", &OrderRequest::gift_id},
};

}  // namespace

OrderRequest ReadOrderRequest(const RequestContext& ctx) {
  OrderRequest form;
  for (const auto& [name, field] : kFields) form.*field = ctx.Param(name);

  if (form.name.empty()) Refuse("提示：收货人姓名必须填写！");
  if (form.address.empty()) Refuse("提示：收货人地址必须填写！");
  if (!IsNumeric(form.postcode)) Refuse("提示：收货人邮编必须填写，并且必须为数字！");
  if (form.email.empty()) Refuse("提示：收货人Email必须填写！");
  if (!IsValidEmail(form.email)) Refuse("提示：收货人Email格式不对！");
  if (form.tel.empty()) Refuse("提示：收货人电话必须填写！");
  if (form.pay_id.find('-') != 1) Refuse("提示：请选择支付方式！");
  if (!IsNumeric(form.deliver_id)) Refuse("提示：请选择配送方式！");
  if (form.invoice_flag != "0" && form.invoice_flag != "1") Refuse("提示：请选择是否需要发票！");
  if (form.wants_invoice() && form.invoice_header.empty()) Refuse("提示：请填写发票的抬头！");
  if (!form.gift_id.empty() && !IsNumeric(form.gift_id)) Refuse("提示：赠品错误！");

  if (!form.wants_invoice()) form.invoice_header.clear();
  return form;
}

Html BuildPreviewForm(const OrderRequest& request) {
  Html inputs;
  for (const auto& [name, field] : kFields) {
    if (field == &OrderRequest::gift_id && request.gift_id.empty()) continue;
    inputs.Append("<input type=hidden name='{}' value=\"{}\">", name, request.*field);
  }
  return inputs;
}

}  // namespace kestrune
