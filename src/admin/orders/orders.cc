/*
 * Frames each order page of the console: the head, a bar, the handler registered for the request's
 * action, with the list as the fallback, and the foot.
 */
#include "admin/orders/orders.h"

#include "admin/common/page.h"
#include "admin/orders/order_pages.h"
#include "core/admin_frame.h"
#include "platform/url.h"

namespace kestrune {

std::string OrderDetailUrl(std::int64_t order_id) {
  return MakeUrl(kOrderListUrl, {{"action", "detail"}, {"orderid", order_id}});
}

void AdminOrder(RequestContext& ctx) {
  WriteAdminHead(ctx);
  // The card pop-ups are small windows, so they get the location bar without the search form.
  const bool card_popup =
      ctx.AdminAction == "send" || ctx.AdminAction == "resend" || ctx.AdminAction == "view";
  if (card_popup) {
    WriteLocationBar(ctx, kOrderPath);
  } else {
    WriteOrderSearchBar(ctx);
  }
  RunAction(ctx,
            {{"send", AdminOrderSend},
             {"resend", AdminOrderResend},
             {"view", AdminOrderView},
             {"setflag", AdminOrderSetFlag},
             {"del", AdminOrderDel},
             {"detail", AdminOrderDetail}},
            AdminOrderList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
