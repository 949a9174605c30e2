// Paying through a gateway: the form that sends the buyer there, and the check of what comes back.
// A row of Kestrune_PayOnline selects its adapter in gateways/ by its d_id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/orders.h"
#include "core/request_context.h"

namespace kestrune {

struct GatewayPayer {
  std::string name;
  std::string address;
  std::string postcode;
  std::string tel;
  std::string email;
  std::string comment;
};

// One order or deposit on its way to a gateway.
struct GatewayPayment {
  std::string order_date() const { return order.number.substr(0, 8); }

  std::int64_t gateway_id;
  std::string account;
  std::string key;     // enters signatures, never a page
  std::string amount;  // "1234.50"
  OrderNumber order;
  std::string online_number;  // under which the gateway reports back
  std::string return_url;
  GatewayPayer payer;
};

// What a return must prove.
struct ExpectedReturn {
  Money total;
  std::string online_number;
  std::string key;
  std::string account;
};

std::optional<DbRow> FindEnabledGateway(Database& db, std::int64_t id);

// Gives the payment an online number that no order or deposit has. Part of the transaction that
// stores it in d_onlineorderno.
GatewayPayment OpenGatewayPayment(RequestContext& ctx, const DbRow& gateway,
                                  const OrderNumber& order, Money total, const GatewayPayer& payer);

// A form named payform, of hidden fields only. The template submits it.
Html BuildGatewayForm(const RequestContext& ctx, const GatewayPayment& payment);

// Whether the current request proves that payment. It may ask the gateway, so no transaction may be
// open.
bool CheckGatewayReturn(RequestContext& ctx, std::int64_t gateway_id,
                        const ExpectedReturn& expected);

}  // namespace kestrune
