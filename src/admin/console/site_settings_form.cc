#include "admin/console/site_settings_form.h"

#include <algorithm>

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "core/config.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// The rows of one tab, each filled from its column of the configuration.
class TabForm {
 public:
  TabForm(const DbRow& config, const std::string& tab)
      : config_(config), form_(MakeUrl("?m=admin_set", {{"action", "save"}, {"flag", tab}})) {}

  void Add(const Html& label, const Html& control, const Html& hint) {
    form_.AddRow(Markup("{}：", label), control, Hint(hint));
  }

  void Text(const Html& label, std::string_view column, const Html& hint, int size = 40) {
    Add(label, TextInput(column, config_[column], size), hint);
  }

  void ShortText(const Html& label, std::string_view column, const Html& hint) {
    Text(label, column, hint, 10);
  }

  // A stored value that is not on offer shows as `otherwise`.
  void Choice(const Html& label, std::string_view column, const Options& options, const Html& hint,
              int otherwise = 0) {
    const Value& stored = config_[column];
    const bool offered = std::ranges::count(options, stored, &Option::value) > 0;
    Add(label, RadioButtons(column, options, offered ? stored : otherwise), hint);
  }

  void YesOrNo(const Html& label, std::string_view column, const Html& hint, int otherwise = 0) {
    Choice(label, column, {{0, "否"}, {1, "是"}}, hint, otherwise);
  }

  Html Finish() const { return form_.FinishWith(SubmitButton("保 存")); }

 private:
  const DbRow& config_;
  FormTable form_;
};

Html BuildRequireFieldBoxes(const RequestContext& ctx) {
  constexpr std::pair<const char*, const char*> kFields[] = {{"d_truename", "真实姓名"},
                                                             {"d_question", "密码问题"},
                                                             {"d_answer", "密码答案"},
                                                             {"d_email", "电子邮件"},
                                                             {"d_tel", "联系电话"},
                                                             {"d_mobile", "联系手机"},
                                                             {"d_address", "联系地址"},
                                                             {"d_postcode", "邮政编码"},
                                                             {"d_birthday", "出生日期"},
                                                             {"d_msn", "MSN"},
                                                             {"d_qq", "QQ号码"},
                                                             {"d_homepage", "个人主页"},
                                                             {"d_receiver", "收货人"},
                                                             {"d_receiveemail", "收货邮件"},
                                                             {"d_receivetel", "收货电话"},
                                                             {"d_receiveaddress", "收货地址"},
                                                             {"d_receivepostcode", "收货邮编"}};
  Html boxes;
  for (const auto& [column, caption] : kFields) {
    boxes += CheckBox("d_requirefield", column, IsRequiredField(ctx, column), caption);
  }
  return Markup("<div class=choices>{}</div>", boxes);
}

void AddMessageTemplates(const DbRow& config, TabForm& tab) {
  for (int state = 0; const char* name : {"未处理", "取消", "已处理", "有问题", "用户已经划出款",
                                          "服务商收到款", "服务商已经出货", "用户收到货"}) {
    const std::string column = SqlName("d_messagetemplate").Numbered(state).text();
    tab.Add(Markup("短信通知模板{}", state++), TextArea(column, config.Text(column), 40, 5),
            Markup("状态为[{}]定单的通知模板", name));
  }
}

void AddGeneralRows(const RequestContext& ctx, TabForm& tab) {
  tab.Text("网站名称", "d_name", "用于显示在页面标题的信息");
  tab.Text("网站关键字", "d_keyword", "网站关键字");
  tab.Text("网站描述", "d_desc", "网站描述");
  tab.Text("电子邮件", "d_email", "网站的电子邮箱");
  tab.Text("联系地址", "d_address", "联系地址");
  tab.Text("联系电话", "d_tel", "联系电话");
  tab.Text("传真号码", "d_fax", "联系传真");
  tab.Text("手机号码", "d_mobile", "手机号码");
  tab.Text("邮政编码", "d_postcode", "邮政编码");
  tab.Text("网站版权", "d_copyright", "版权所有");
  tab.Choice("发送邮件的组件", "d_selectedmailflag", {{0, "不启用"}, {1, "CDONT"}, {2, "JMail"}},
             "网站选择的邮件服务器");
  tab.Text("邮件服务器", "d_mailserver", "使用jmail的邮件服务器");
  tab.Text("邮件用户", "d_mailuser", "使用jmail的邮件用户");
  tab.Add("邮件密码", PasswordInput("d_mailpassword", 40), "使用jmail的邮件用户的密码");
  tab.Text("热门文章点击数", "d_hotclick", "热门文章的最低点击数，默认100");
  tab.YesOrNo("安全登陆标识", "d_softkeyloginflag", "后台登陆是否启用软键盘输入密码", 1);
  tab.ShortText("列表数量", "d_listnum", "后台列表显示的数量");
  AddMessageTemplates(ctx.config(), tab);
  tab.Add("必填字段", BuildRequireFieldBoxes(ctx), "前台注册用户必须填写字段");
}

void AddMemberRows(TabForm& tab) {
  tab.YesOrNo("用户注册标识", "d_regflag", "是否允许前台用户注册");
  tab.YesOrNo("注册审核标识", "d_regcheckflag", "注册是否需要审核");
  tab.YesOrNo("是否发送邮件", "d_sendmailflag", "注册成功是否发送邮件");
  tab.YesOrNo("Email是否唯一", "d_mailonlyflag", "用户注册是否邮件是唯一");
  tab.YesOrNo("是否Email验证", "d_mailverifyflag", "用户注册是否需要邮件验证");
  tab.Text("过滤字符设置", "d_badword", "敏感字符设置用,分隔多个字符");
  tab.YesOrNo("是否开启推荐用户", "d_recommendfriendflag", "是否需要开启推荐用户功能");
  tab.Choice(
      "等级升级方式", "d_upgradeflag",
      {{0, "手动升级"}, {1, "自动按照消费金钱"}, {2, "自动按照虚拟币"}, {3, "自动按照钱+币"}},
      "钱＋币的升级方式按照系统的比率自动转换计算");
  tab.Choice("取回密码标识", "d_getpasswordflag",
             {{0, "在线通过问题取回"}, {1, "直接发送注册邮箱"}}, "忘记密码采用何种方式取回");
}

void AddProductRows(const DbRow& config, TabForm& tab) {
  const bool oversells = config.Flag("d_stockorderflagdefault");
  tab.Add("价格精度",
          BuildSelectBox("d_priceprecision", {{0, "元"}, {1, "角"}, {2, "分"}},
                         config["d_priceprecision"]),
          "价格的精度");
  tab.YesOrNo("是否开启虚拟币", "d_wbflag", "是否需要开启虚拟币功能");
  tab.ShortText("虚拟币名称", "d_wbname", "设置网站虚拟币的名称");
  tab.YesOrNo("购买虚拟币标识", "d_rmbbuywbflag", "是否允许人民币购买虚拟币功能");
  tab.ShortText("虚拟币兑换比例", "d_wbtormbrate", "虚拟币兑换人民币比例，格式wb:rmb");
  tab.YesOrNo("是否卖卡类产品", "d_cardflag", "卡类产品会对卡类密码帐号加密");
  tab.Add("卡类产品密钥", TextInput("d_productkey", "", 40), "加密卡类产品的密钥");
  tab.YesOrNo("新增商品标识", "d_productcheckflag", "新增商品是否需要审核才显示");
  tab.YesOrNo("新增商品评论标识", "d_commentcheckflag", "新增商品评论是否需要审核才显示");
  tab.YesOrNo("默认数值", "d_stockflagdefault", "库存小于0时候，是否显示产品的默认数值");
  tab.Choice("默认数值", "d_stockorderflagdefault",
             {{0, oversells ? "不允许" : "否"}, {1, oversells ? "允许" : "是"}},
             "库存不足是否允许下单的默认数值");
  tab.ShortText("库存报警底限", "d_stockalertnum", "库存报警的底限数量");
  tab.YesOrNo("生日送币标识", "d_birthdaywbflag", "是否需要开启生日送币功能");
  tab.ShortText("生日送币数量", "d_birthdaywb", "生日送币的数量");
  tab.YesOrNo("注册送币标识", "d_regwbflag", "是否需要开启注册送币功能");
  tab.ShortText("注册送币数量", "d_regwb", "注册送币的数量");
  tab.ShortText("最新天数", "d_newday", "多少天的商品(文章)显示最新图标");
  tab.YesOrNo("是否开票", "d_invoiceflag", "开启本功能，在提交订单时候会出现是否开票选项");
  tab.ShortText("开票汇率", "d_invoicerate", "开票需要增加的点数");
}

}  // namespace

void AdminSetForm(RequestContext& ctx) {
  const std::string number = ctx.Param("flag");
  TabForm tab(ctx.config(), number);
  if (number == "1") {
    AddGeneralRows(ctx, tab);
  } else if (number == "2") {
    AddMemberRows(tab);
  } else if (number == "3") {
    AddProductRows(ctx.config(), tab);
  } else {
    return;
  }
  ctx.Write(tab.Finish());
}

}  // namespace kestrune
