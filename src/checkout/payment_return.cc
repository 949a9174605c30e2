#include "checkout/payment_return.h"

#include "checkout/deposit.h"
#include "checkout/gateway.h"
#include "checkout/settlement.h"
#include "core/formats.h"
#include "core/level_upgrade.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// This gateway holds the money in trust. It reports once when the buyer has paid, and again, with
// the action "checkout", when it releases the money to the shop.
constexpr std::int64_t kEscrowGateway = 2;

// The order or deposit that a return speaks of.
struct Payable {
  bool in_escrow() const { return row.Int("d_payid") == kEscrowGateway; }

  DbRow row;
  bool is_deposit;
  bool released;  // the return is the escrow gateway's second notice
};

std::string ReadOnlineNumber(const RequestContext& ctx) {
  for (const char* name : {"v_oid", "orderno", "MerchantOrderNumber", "c_order", "MOrderID",
                           "orderid", "BillNo", "order_no", "m_orderid"}) {
    if (std::string number = ctx.Param(name); !number.empty()) return number;
  }
  return {};
}

bool IsDone(const Payable& payable) {
  const DbRow& row = payable.row;
  if (payable.is_deposit) {
    return row.Flag("d_checkflag") && (!payable.in_escrow() || payable.released);
  }
  // An order that the shopkeeper took back and refunded is not paid again by its old return.
  if (row.Int("d_state") < kOrderPaid) return row.Flag("d_onlinepaidflag");
  return !payable.released || row.Int("d_state") >= kOrderReceived;
}

// Nothing when no record has the number, or this return has nothing left to do for it.
std::optional<Payable> FindOpenPayable(RequestContext& ctx, const std::string& number) {
  const auto find = [&](SqlName table) {
    return ctx.db().First("select * from ? where d_onlineorderno = ? order by d_id limit 1", table,
                          number);
  };
  const std::optional<DbRow> order = find("Kestrune_Order");
  const std::optional<DbRow> row = order ? order : find("Kestrune_Prepay");
  if (!row) return std::nullopt;
  Payable payable = {.row = *row, .is_deposit = !order};
  payable.released = payable.in_escrow() && EqualsIgnoreCase(ctx.Param("action"), "checkout");
  if (IsDone(payable)) return std::nullopt;
  return payable;
}

bool IsVerified(RequestContext& ctx, const DbRow& record) {
  // A gateway that was switched off meanwhile still reports the payments that were under way.
  const std::optional<DbRow> gateway = ctx.db().Find("Kestrune_PayOnline", record.Int("d_payid"));
  return gateway && CheckGatewayReturn(ctx, gateway->id(),
                                       {.total = record.Amount("d_totalmoney"),
                                        .online_number = record.Text("d_onlineorderno"),
                                        .key = gateway->Text("d_encryptcode"),
                                        .account = gateway->Text("d_code")});
}

bool HasOwner(Database& db, const Payable& payable) {
  const std::string member = payable.row.Text("d_username");
  if (member.empty()) return !payable.is_deposit;
  return db.Exists("select 1 from Kestrune_User where d_name = ?", member);
}

// Tells whether all cards, if any were due, were handed out.
bool Book(RequestContext& ctx, const Payable& payable) {
  const DbRow& row = payable.row;
  if (payable.is_deposit) {
    if (!payable.in_escrow() || payable.released) CreditDeposit(ctx, row);
    return true;
  }
  // The second notice settles too when the first was lost or is late.
  const bool delivered = row.Int("d_state") >= kOrderPaid || SettleFromGateway(ctx, row);
  if (payable.released) ctx.db().Update("Kestrune_Order", row.id(), {{"d_state", kOrderReceived}});
  return delivered;
}

void ShowBooking(RequestContext& ctx, const Payable& payable, bool delivered) {
  if (payable.in_escrow()) ctx.InfoMessage = "Y";
  ctx.values.Set("purpose", payable.is_deposit);
  ctx.values.Set("sum", FormatAmount(payable.row.Amount("d_totalmoney")));
  ctx.values.Set("number", payable.row.Text("d_orderid"));
  ctx.values.Set("id", payable.row.id());
  // For blocks that show an order, which would take a deposit's id for someone else's order.
  ctx.values.Set("orderid", payable.is_deposit ? 0 : payable.row.id());
  ctx.flags.Set("stocklack", !delivered);
}

bool BookReturn(RequestContext& ctx) {
  const std::string number = ReadOnlineNumber(ctx);
  if (number.empty()) return false;
  const std::optional<Payable> checked = FindOpenPayable(ctx, number);
  if (!checked || !IsVerified(ctx, checked->row)) return false;

  // The check may have waited on the network, while a copy of the return was booked.
  Transaction tx(ctx.db());
  const std::optional<Payable> payable = FindOpenPayable(ctx, number);
  if (!payable || !HasOwner(ctx.db(), *payable)) return false;
  for (const char* column : {"d_orderid", "d_totalmoney"}) {
    if (payable->row[column] != checked->row[column]) return false;
  }
  const bool delivered = Book(ctx, *payable);
  UpgradeMemberLevel(ctx, payable->row.Text("d_username"));
  tx.Commit();

  ShowBooking(ctx, *payable, delivered);
  return true;
}

}  // namespace

void PagePayOk(RequestContext& ctx) {
  if (!BookReturn(ctx)) ctx.RedirectUrl = "./";
}

}  // namespace kestrune
