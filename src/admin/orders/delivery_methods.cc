#include "admin/orders/delivery_methods.h"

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

constexpr char kListUrl[] = "?m=admin_send";
constexpr SqlName kTable = "Kestrune_Deliver";

std::string RowUrl(std::string_view action, std::string_view id_name, std::int64_t id) {
  return MakeUrl(kListUrl, {{"action", std::string(action)}, {std::string(id_name), id}});
}

void WriteAddForm(RequestContext& ctx) {
  FormTable form(MakeUrl(kListUrl, {{"action", "save"}}));
  form.SetName("add");
  form.AddRow("配送方法：", TextInput("d_name", "", 60, 100), Hint("配送方法名称，最多50个中文"));
  form.AddRow("起点运费：", Markup("{} 元", TextInput("d_startfee", "", 10)), Hint("起点的费用"));
  form.AddRow("起点重量：", Markup("{} KG", TextInput("d_startweight", "", 10)),
              Hint("起点的重量"));
  form.AddRow("单位运费：", Markup("{} 元/KG", TextInput("d_unitfee", "", 10)),
              Hint("每单位的费用"));
  form.AddRow("相关介绍：", TextArea("d_desc", "", 60, 5));
  ctx.Write("<br>");
  ctx.Write(form.FinishWith(Markup("<input type=submit name=Submit value='新 增'>")));
}

void AdminSendList(RequestContext& ctx) {
  MethodTable table({{"ID", "7%"},
                     {"配送方法"},
                     {"起点运费(元)"},
                     {"起点重量(KG)"},
                     {"单位运费(元)"},
                     {"相关介绍"},
                     {"修改"},
                     {"删除"}});
  for (const DbRow& method : ctx.db().Query("select * from ? order by d_id", kTable)) {
    table.AddRow(RowUrl("edit", "id", method.id()),
                 {method.id(), TextInput("d_name", method.Text("d_name"), 15),
                  TextInput("d_startfee", method.Amount("d_startfee").ToString(), 10),
                  TextInput("d_startweight", FormatNumber(method.Real("d_startweight")), 10),
                  TextInput("d_unitfee", method.Amount("d_unitfee").ToString(), 10),
                  TextArea("d_desc", method.Text("d_desc"), 30, 2), EditButton(),
                  DeleteLink(RowUrl("del", "checkid", method.id()))});
  }
  ctx.Write(table.Finish());
  WriteAddForm(ctx);
}

// Every input is taken: what is no number costs 0.
Fields ReadDeliveryFields(RequestContext& ctx) {
  return {{"d_name", ctx.Param("d_name")},
          {"d_desc", ctx.Param("d_desc")},
          {"d_startfee", ReadFee(ctx.Param("d_startfee"))},
          {"d_startweight", ReadNumber(ctx.Param("d_startweight"))},
          {"d_unitfee", ReadFee(ctx.Param("d_unitfee"))}};
}

void AdminSendDel(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "checkid", "提示：请选择记录再删除！");
  ctx.db().Execute("delete from ? where d_id = ?", kTable, id);
  WriteAlertAndRedirect(ctx, "删除操作成功！", kListUrl);
}

void AdminSendEdit(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  if (!ctx.db().Update(kTable, id, ReadDeliveryFields(ctx))) Refuse();
  WriteAlertAndRedirect(ctx, "修改成功！", kListUrl);
}

void AdminSendSave(RequestContext& ctx) {
  ctx.db().Insert(kTable, ReadDeliveryFields(ctx));
  WriteAlertAndRedirect(ctx, "新增成功！", kListUrl);
}

}  // namespace

void AdminSend(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>配送方式管理");
  RunAction(ctx, {{"del", AdminSendDel}, {"edit", AdminSendEdit}, {"save", AdminSendSave}},
            AdminSendList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
