#include "admin/console/server_check.h"

#include <chrono>
#include <cmath>

#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/components.h"
#include "platform/site_files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

struct ComponentGroup {
  std::string_view title;
  std::vector<std::pair<std::string_view, std::string_view>> components;  // identifier, label
};

std::vector<ComponentGroup> ComponentProbeList() {
  return {{"IIS自带的ASP组件",
           {{"MSWC.AdRotator", ""},
            {"MSWC.BrowserType", ""},
            {"MSWC.NextLink", ""},
            {"MSWC.Tools", ""},
            {"MSWC.Status", ""},
            {"MSWC.Counters", ""},
            {"IISSample.ContentRotator", ""},
            {"IISSample.PageCounter", ""},
            {"MSWC.PermissionChecker", ""},
            {"Scripting.FileSystemObject", "(FSO 文本文件读写)"},
            {"adodb.connection", "(ADO 数据对象)"}}},
          {"常见的文件上传和管理组件",
           {{"SoftArtisans.FileUp", "(SA-FileUp 文件上传)"},
            {"SoftArtisans.FileManager", "(SoftArtisans 文件管理)"},
            {"ADODB.Stream", "(无组件文件上传)"},
            {"Persits.Upload.1", "(ASPUpload 文件上传)"},
            {"w3.upload", "(Dimac 文件上传)"}}},
          {"常见的收发邮件组件",
           {{"JMail.SmtpMail", "(Dimac JMail 邮件收发)"},
            {"CDONTS.NewMail", "(虚拟 SMTP 发信)"},
            {"Persits.MailSender", "(ASPemail 发信)"},
            {"SMTPsvg.Mailer", "(ASPmail 发信)"},
            {"JMail.Message", "(SMTP 验证发信)"},
            {"Geocel.Mailer", "(Geocel 发信)"},
            {"IISmail.Iismail.1", "(IISmail 发信)"},
            {"SmtpMail.SmtpMail.1", "(SmtpMail 发信)"}}},
          {"图像处理组件",
           {{"SoftArtisans.ImageGen", "(SA 的图像读写组件)"},
            {"W3Image.Image", "(Dimac 的图像读写组件)"}}}};
}

Html Row(const Html& left, const Html& right) {
  return Markup("<tr><td align=left width='60%'>&nbsp;{}</td><td>&nbsp;{}</td></tr>", left, right);
}

void WriteTable(RequestContext& ctx, std::string_view title, const Html& rows) {
  ctx.Write(
      "<table class=list align=center cellspacing=1><tr><th colspan=2>{}</th></tr>{}</table><br>",
      title, rows);
}

void WriteServerParameters(RequestContext& ctx) {
  const auto variable = [&](std::string_view name) { return ctx.request.ServerVariable(name); };
  WriteTable(ctx, "服务器的有关参数",
             Row("服务器名", variable("SERVER_NAME")) + Row("服务器IP", variable("LOCAL_ADDR")) +
                 Row("服务器端口", variable("SERVER_PORT")) + Row("服务器时间", ctx.now()) +
                 Row("IIS版本", variable("SERVER_SOFTWARE")) +
                 Row("脚本超时时间", "不限") +  // this host never cuts a running page short
                 Row("本文件路径", ctx.files().MapPath(variable("SCRIPT_NAME"))) +
                 Row("服务器CPU数量", variable("NUMBER_OF_PROCESSORS") + " 个") +
                 Row("服务器操作系统", variable("OS")));
}

void WriteComponents(RequestContext& ctx, const ComponentGroup& group) {
  Html rows = Row("组 件 名 称", "支持及版本");
  for (const auto& [identifier, label] : group.components) {
    const std::optional<std::string> version = ProbeComponent(identifier);
    rows += Row(Markup("{}<font color=#888888>&nbsp;{}</font>", identifier, label),
                version ? Markup("<font class=fonts><b>√</b></font> <a title='{}'>{}</a>", *version,
                                 FirstCharacters(*version, 11))
                        : Markup("<font color=red><b>×</b></font>"));
  }
  WriteTable(ctx, group.title, rows);
}

// In milliseconds, to one decimal.
double TimeAdditions() {
  const auto start = std::chrono::steady_clock::now();
  [[maybe_unused]] volatile int sum = 0;  // volatile, or the compiler would drop the loop
  for (int i = 0; i < 500000; ++i) sum = 1 + 1;
  const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
  return std::round(taken.count() * 10) / 10;
}

void WriteSpeedTest(RequestContext& ctx) {
  WriteTable(ctx,
             "ASP脚本解释和运算速度测试，我们让服务器执行50万次(1+1)的计算，记录其所使用的时间。",
             Row(Markup("服&nbsp;&nbsp;&nbsp;务&nbsp;&nbsp;&nbsp;器"), "完成时间") +
                 Row("参考服务器（2005-02-02 14:30）", "187.5 毫秒") +
                 Row(Markup("<font color=red>您正在使用的这台服务器</font>"),
                     Markup("<font color=red>{} 毫秒</font>", TimeAdditions())));
}

void WriteTypedProbe(RequestContext& ctx) {
  WriteTable(ctx, "其他组件支持情况检测，在下面的输入框中输入你要检测的组件的ProgId或ClassId。",
             Markup("<tr><td align=center>"
                    "<form method=post id=form1 name=form1 action='?m=admin_servercheck#form1'>"
                    "<input type=text value='' name='classname' size=40>"
                    "<input type=submit value=' 确 定 ' name='check'> "
                    "<input type=reset value=' 重 填 '></form></td></tr>"));

  const std::string identifier = Trim(ctx.request.Form("classname"));
  if (identifier.empty()) return;
  const std::optional<std::string> version = ProbeComponent(identifier);
  const Html result =
      version ? Markup("恭喜！该服务器支持 {} 组件。该组件版本是：{}", identifier, *version)
              : Markup("很遗憾，该服务器不支持 {} 组件！", identifier);
  WriteTable(ctx, "您指定的组件的检查结果",
             Markup("<tr><td><font class=red>{}</font></td></tr>", result));
}

}  // namespace

void AdminServerCheck(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>远程服务器环境检测");
  WriteServerParameters(ctx);
  for (const ComponentGroup& group : ComponentProbeList()) WriteComponents(ctx, group);
  WriteSpeedTest(ctx);
  WriteTypedProbe(ctx);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
