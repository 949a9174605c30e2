/*
 * Sends mail from a shop to two local SMTP listeners and checks which of them got it, or what
 * error came back. The value of d_selectedmailflag picks the route: 1 goes to the relay without a
 * login, 2 to the account's own server.
 */
#include "core/mail.h"

#include "platform/code_page.h"
#include "support/smtp_listener.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class SendingMail : public ::testing::Test {
 protected:
  // Returns MailError.
  std::string SendWithFlag(int flag) {
    shop.SetConfig({{"d_selectedmailflag", flag},
                    {"d_email", "shop@example.com"},
                    {"d_mailserver", account_server.address()},
                    {"d_mailuser", "account@example.com"},
                    {"d_mailpassword", "pw"}});
    std::string error;
    shop.Run([&](RequestContext& ctx) {
      const bool sent = SendMail(ctx, "主题", Markup("<b>正文</b>"), "to@example.com");
      // The return value and MailError must agree: success leaves no text, and failure gives a
      // reason.
      EXPECT_EQ(sent, ctx.MailError.empty());
      error = ctx.MailError;
    });
    return error;
  }

  SmtpListener relay;
  SmtpListener account_server;
  const std::unique_ptr<Mailer> mailer = MakeSmtpMailer();
  // Declared last because it takes the relay's address and the mailer's pointer; it is also
  // destroyed before them.
  TestShop shop{{.mailer = mailer.get(), .mail_relay = relay.address()}};
};

TEST_F(SendingMail, TakesTheConfiguredRoute) {
  EXPECT_EQ(SendWithFlag(1), "");
  EXPECT_EQ(SendWithFlag(2), "");
  const SmtpListener::Message relayed = relay.messages().at(0);
  EXPECT_EQ(relayed.from + "|" + relayed.user, "shop@example.com|");
  const SmtpListener::Message sent = account_server.messages().at(0);
  // On this route the sender is the account and not d_email.
  EXPECT_EQ(sent.from + "|" + sent.password, "account@example.com|pw");
  EXPECT_EQ(FromGbk(sent.subject + sent.body), "主题<b>正文</b>");
}

TEST_F(SendingMail, FailsWithTheReason) {
  account_server.Refuse("RCPT", "550 no such mailbox");
  EXPECT_THAT(SendWithFlag(2),
              testing::MatchesRegex("由于系统出错邮件未发出。.*no such mailbox.*"));
  EXPECT_EQ(SendWithFlag(0), "由于系统没有设置发送邮件组件，所以发送邮件失败。");
  EXPECT_THAT(SendWithFlag(3), HasSubstr("邮件未发出"));
  // No failed attempt may fall back on the relay.
  EXPECT_THAT(relay.messages(), IsEmpty());
}

}  // namespace
}  // namespace kestrune
