/*
 * Builds a mail and sends it by the route that the configuration selects, either a relay or a mail
 * account. Each failure travels back from Dispatch as a text, which SendMail leaves in the request
 * for its caller to show.
 */
#include "core/mail.h"

#include "core/config.h"
#include "host/settings.h"
#include "platform/mailer.h"

namespace kestrune {
namespace {

enum MailRoute { kNoMail = 0, kLocalRelay = 1, kMailAccount = 2 };

constexpr char kSendingFailed[] = "由于系统出错邮件未发出。";

// Returns the reason when the mail did not go out.
std::optional<std::string> Dispatch(RequestContext& ctx, Mail mail) {
  const DbRow config = ReadConfig(ctx.db());
  // The configuration has been copied into a row by now, so the connection is given back before
  // the wait on the mail server.
  ctx.db().Release();
  // A null id is the sign of an empty configuration table.
  if (config.IsNull("d_id")) return "请先在后台设置发送邮件的参数。";
  switch (config.Int("d_selectedmailflag")) {
    case kNoMail:
      return "由于系统没有设置发送邮件组件，所以发送邮件失败。";
    case kLocalRelay:
      mail.server = ctx.server.settings.document["mail"]["relay"].Text("127.0.0.1:25");
      mail.from = config.Text("d_email");
      mail.urgent = true;
      break;
    case kMailAccount:
      mail.server = config.Text("d_mailserver");
      // The account's user name serves as the sender's address too.
      mail.from = mail.user = config.Text("d_mailuser");
      mail.password = config.Text("d_mailpassword");
      break;
    default:
      return std::string(kSendingFailed) + "未知的邮件组件。";
  }
  const std::optional<std::string> reason = ctx.server.services.mailer.Send(mail);
  if (reason) return kSendingFailed + *reason;
  return std::nullopt;
}

}  // namespace

bool SendMail(RequestContext& ctx, std::string_view subject, const Html& body,
              std::string_view recipient) {
  Mail mail;
  mail.to = recipient;
  mail.subject = subject;
  mail.html_body = body.markup();
  const std::optional<std::string> failure = Dispatch(ctx, std::move(mail));
  // Set on failure and not cleared on success, so callers must go by the returned flag and not by
  // this text.
  if (failure) ctx.MailError = *failure;
  return !failure;
}

}  // namespace kestrune
