/*
 * Manages three kinds of payment method, each stored in a table of its own, through one set of
 * list, edit, add and delete actions. The flag parameter names the kind; RequireKind turns it into
 * a PayKind, which then selects the table, the columns to read and the list to return to. The
 * inputs on the page are named after the columns, and ReadMethodFields collects them for both edit
 * and add. A new column therefore needs an input as well as an entry there.
 */
#include "admin/orders/payment_methods.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/orders/method_rows.h"
#include "core/admin_frame.h"
#include "core/output.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kModuleUrl[] = "?m=admin_pay";

// The kinds carry the digits of the order's payment types.
enum class PayKind { kOffline = 1, kGateway = 2, kOther = 3 };

// The table names come from these constants alone, so text from a request can select a table but
// never name one.
SqlName TableOf(PayKind kind) {
  switch (kind) {
    case PayKind::kOffline:
      return "Kestrune_PayOffline";
    case PayKind::kGateway:
      return "Kestrune_PayOnline";
    case PayKind::kOther:
      // Leaves the switch for the return at the end, which gives the function a result on each
      // path.
      break;
  }
  return "Kestrune_PayOther";
}

// "1", "2" or "3" exactly, else a bad parameter.
PayKind RequireKind(std::string_view flag) {
  if (flag != "1" && flag != "2" && flag != "3") Refuse();
  // The check above keeps the cast within the declared kinds: '2' - '0' is 2, which is kGateway.
  return static_cast<PayKind>(flag[0] - '0');
}

std::string ListUrl(PayKind kind) {
  return MakeUrl(kModuleUrl, {{"flag", static_cast<int>(kind)}});
}

// The id's parameter name varies because the handlers read different ones: AdminPayEdit takes "id"
// and AdminPayDel takes "checkid".
std::string RowUrl(PayKind kind, std::string_view action, std::string_view id_name,
                   std::int64_t id) {
  return MakeUrl(kModuleUrl, {{"flag", static_cast<int>(kind)},
                              {"action", std::string(action)},
                              {std::string(id_name), id}});
}

void AdminPayOfflineList(RequestContext& ctx) {
  MethodTable table({{"ID", "7%"}, {"支付方法"}, {"相关介绍"}, {"修改"}, {"删除"}});
  for (const DbRow& method : ctx.db().Query("select * from Kestrune_PayOffline order by d_id")) {
    // The input names repeat from row to row. What tells the rows apart is the edit URL, which
    // carries the kind and the row's own id.
    table.AddRow(RowUrl(PayKind::kOffline, "edit", "id", method.id()),
                 {method.id(), LeftAligned(TextInput("d_name", method.Text("d_name"), 30)),
                  LeftAligned(TextArea("d_desc", method.Text("d_desc"), 40, 2)), EditButton(),
                  DeleteLink(RowUrl(PayKind::kOffline, "del", "checkid", method.id()))});
  }
  ctx.Write(table.Finish());
}

// A stored key never goes back into the page; an empty key box leaves it as it is.
void AdminPayGatewayList(RequestContext& ctx) {
  MethodTable table({{"ID", "7%"},
                     {"支付平台名称"},
                     {"支付平台的帐号"},
                     {"加密串"},
                     {"最低手续费"},
                     {"手续费率(%)"},
                     {"描述"},
                     {"是否启用"},
                     {"修改"},
                     {"删除"}});
  // The columns are spelled out, unlike in the other two lists, so that d_encryptcode is not even
  // loaded from the database. Using "select *" here would bring the key into the row.
  for (const DbRow& gateway :
       ctx.db().Query("select d_id, d_name, d_code, d_min, d_rate, d_desc, d_enabledflag"
                      " from Kestrune_PayOnline order by d_id")) {
    table.AddRow(
        RowUrl(PayKind::kGateway, "edit", "id", gateway.id()),
        {gateway.id(), TextInput("d_name", gateway.Text("d_name"), 15),
         TextInput("d_code", gateway.Text("d_code"), 12), PasswordInput("d_encryptcode", 12),
         TextInput("d_min", gateway.Amount("d_min").ToString(), 6),
         TextInput("d_rate", FormatNumber(gateway.Real("d_rate")), 6),
         TextArea("d_desc", gateway.Text("d_desc"), 20, 2),
         CheckBox("d_enabledflag", 1, gateway.Flag("d_enabledflag")), EditButton(),
         DeleteLink(RowUrl(PayKind::kGateway, "del", "checkid", gateway.id()))});
  }
  ctx.Write(table.Finish());
}

void AdminPayOtherList(RequestContext& ctx) {
  MethodTable table({{"ID", "7%"}, {"名称"}, {"费用(元)"}, {"描述"}, {"修改"}, {"删除"}});
  for (const DbRow& method : ctx.db().Query("select * from Kestrune_PayOther order by d_id")) {
    table.AddRow(RowUrl(PayKind::kOther, "edit", "id", method.id()),
                 {method.id(), TextInput("d_name", method.Text("d_name"), 30),
                  TextInput("d_fee", method.Amount("d_fee").ToString(), 10),
                  TextArea("d_desc", method.Text("d_desc"), 40, 2), EditButton(),
                  DeleteLink(RowUrl(PayKind::kOther, "del", "checkid", method.id()))});
  }
  ctx.Write(table.Finish());
}

void WriteAddForm(RequestContext& ctx, PayKind kind) {
  FormTable form(MakeUrl(ListUrl(kind), {{"action", "save"}}));
  form.SetName("add");
  // The other branch serves kOther alone, since AdminPayList does not ask for this form when it
  // shows the gateways.
  if (kind == PayKind::kOffline) {
    form.AddRow("支付方法：", TextInput("d_name", "", 60, 100), Hint("支付方法名称，最多50个中文"));
    form.AddRow("相关介绍：", TextArea("d_desc", "", 60, 5), Hint("支付方法的相关介绍"));
  } else {
    form.AddRow("名称：", TextInput("d_name", "", 60, 100), Hint("其他支付方法名称，最多50个中文"));
    form.AddRow("费用：", TextInput("d_fee", "", 10), Hint("其他支付方法的费用"));
    form.AddRow("相关描述：", TextArea("d_desc", "", 60, 5), Hint("支付方法的相关描述"));
  }
  ctx.Write("<br>");
  ctx.Write(form.FinishWith(Markup("<input type=submit name=Submit value='新 增'>")));
}

// Without a number the offline methods show; a number must name a kind.
void AdminPayList(RequestContext& ctx) {
  const std::string flag = ctx.Param("flag");
  // A missing flag or one like "abc" falls back to "1", the offline methods, while "7" is a number
  // and goes on to RequireKind, which refuses it. This default belongs to the list; the actions
  // that change data have none.
  const PayKind kind = RequireKind(IsPlainDecimal(flag) ? flag : "1");
  switch (kind) {
    case PayKind::kOffline:
      AdminPayOfflineList(ctx);
      break;
    case PayKind::kGateway:
      AdminPayGatewayList(ctx);
      break;
    case PayKind::kOther:
      AdminPayOtherList(ctx);
      break;
  }
  // Matches AdminPaySave, which refuses to add a gateway.
  if (kind != PayKind::kGateway) WriteAddForm(ctx, kind);
}

// The columns of the kind, and only those. Rates are percentages of at most 100.
Fields ReadMethodFields(RequestContext& ctx, PayKind kind) {
  // The name and the description exist in all three tables; the rest depends on the kind, because
  // a column that the table lacks would make the statement fail.
  Fields fields = {{"d_name", ctx.Param("d_name")}, {"d_desc", ctx.Param("d_desc")}};
  if (kind == PayKind::kGateway) {
    fields.emplace_back("d_code", ctx.Param("d_code"));
    // Leaving the column out of the fields is what preserves the stored key. The list shows the
    // key box empty each time, so writing the empty value would erase the key whenever someone
    // changed just the name or the rate.
    if (const std::string key = ctx.Param("d_encryptcode"); !key.empty()) {
      fields.emplace_back("d_encryptcode", key);
    }
    fields.emplace_back("d_min", ReadFee(ctx.Param("d_min")));
    // A rate of 250 is stored as 100; it is lowered without a message.
    fields.emplace_back("d_rate", std::min(ReadNumber(ctx.Param("d_rate")), 100.0));
    // A browser sends nothing for an unticked box, so an empty parameter means that the gateway is
    // switched off, and any other value means on.
    fields.emplace_back("d_enabledflag", ctx.Param("d_enabledflag").empty() ? 0 : 1);
  } else if (kind == PayKind::kOther) {
    fields.emplace_back("d_fee", ReadFee(ctx.Param("d_fee")));
  }
  return fields;
}

void AdminPayDel(RequestContext& ctx) {
  // The kind is required here because an id alone is ambiguous: each table numbers its own rows,
  // and id 3 may exist in all of them.
  const PayKind kind = RequireKind(ctx.Param("flag"));
  const std::int64_t id = RequireId(ctx, "checkid", "提示：请选择记录再删除！");
  ctx.db().Execute("delete from ? where d_id = ?", TableOf(kind), id);
  WriteAlertAndRedirect(ctx, "删除操作成功！", ListUrl(kind));
}

void AdminPayEdit(RequestContext& ctx) {
  const PayKind kind = RequireKind(ctx.Param("flag"));
  const std::int64_t id = RequireId(ctx, "id");
  // The success message depends on the result of the update; when it reports failure, the request
  // is refused instead.
  if (!ctx.db().Update(TableOf(kind), id, ReadMethodFields(ctx, kind))) Refuse();
  WriteAlertAndRedirect(ctx, "修改成功！", ListUrl(kind));
}

// Gateways come with the shop, one per adapter: none can be added.
void AdminPaySave(RequestContext& ctx) {
  const PayKind kind = RequireKind(ctx.Param("flag"));
  // The page offers no form for this kind, but a request can still carry flag 2, so the rule is
  // enforced here before anything is inserted.
  if (kind == PayKind::kGateway) Refuse();
  ctx.db().Insert(TableOf(kind), ReadMethodFields(ctx, kind));
  WriteAlertAndRedirect(ctx, "新增成功！", ListUrl(kind));
}

void WritePayLocationBar(RequestContext& ctx) {
  WriteLocationBar(ctx, "系统管理>>支付方式管理",
                   {{"汇款类支付方式管理", ListUrl(PayKind::kOffline)},
                    {"在线支付方式管理", ListUrl(PayKind::kGateway)},
                    {"其他支付方式管理", ListUrl(PayKind::kOther)}});
}

}  // namespace

void AdminPay(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WritePayLocationBar(ctx);
  RunAction(ctx, {{"del", AdminPayDel}, {"edit", AdminPayEdit}, {"save", AdminPaySave}},
            AdminPayList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
