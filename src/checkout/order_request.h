// The order form as posted.
#pragma once

#include <string>

#include "core/request_context.h"

namespace kestrune {

struct OrderRequest {
  bool wants_invoice() const { return invoice_flag == "1"; }

  std::string name;
  std::string email;
  std::string postcode;
  std::string tel;
  std::string address;
  std::string memo;
  std::string pay_id;  // the payment type, "-" and the method's id
  std::string deliver_id;
  std::string invoice_flag;
  std::string invoice_header;
  std::string gift_id;  // empty for none
};

// Refuses with the message of the first field that is amiss.
OrderRequest ReadOrderRequest(const RequestContext& ctx);

// The same fields as hidden inputs, which carry the preview on to the commit.
Html BuildPreviewForm(const OrderRequest& request);

}  // namespace kestrune
