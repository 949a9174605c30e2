/*
 * Sends a mail to a listening SMTP server and compares what arrived with the fields of the mail.
 * Send returns nullopt on success and an error text otherwise, so a test first alters the mail or
 * the server's replies and then looks at both ends.
 */
#include "platform/mailer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/smtp_listener.h"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class SmtpMailer : public ::testing::Test {
 protected:
  std::optional<std::string> Send() { return MakeSmtpMailer()->Send(mail); }

  SmtpListener server;
  // Reads the address of the server, which must therefore be declared first. The body holds a lone
  // dot, which ends the data in SMTP unless it is escaped, and a line longer than SMTP allows.
  Mail mail{.server = server.address(),
            .user = "shop",
            .password = "se:cret",
            .from = "shop@example.com",
            .to = "bob@example.com",
            .subject = "a您在本店购买的虚拟商品的卡号和密码已经发出，请查收",
            .html_body = "<p>卡号</p>\r\n.\r\n" + std::string(2000, 'x')};
};

TEST_F(SmtpMailer, LogsInAndDeliversChineseText) {
  mail.urgent = true;
  ASSERT_EQ(Send(), std::nullopt);
  const auto got = server.messages().at(0);
  EXPECT_EQ(got.user, "shop");
  EXPECT_EQ(got.password, "se:cret");
  EXPECT_EQ(got.from, mail.from);
  EXPECT_THAT(got.recipients, ElementsAre(mail.to));
  EXPECT_EQ(got.subject, ToGbk(mail.subject));
  EXPECT_EQ(got.body, ToGbk(mail.html_body));
  EXPECT_THAT(got.headers, HasSubstr("Content-Type: text/html; charset=gb2312\r\n"));
  EXPECT_THAT(got.headers, HasSubstr("Importance: high\r\n"));
}

TEST_F(SmtpMailer, LineBreaksReachNeitherHeadersNorEnvelope) {
  mail.subject = "hello\r\nBcc: eve@example.com";
  // A line break in the subject does not stop the mail, whereas one in an address does.
  ASSERT_EQ(Send(), std::nullopt);
  EXPECT_THAT(server.messages().at(0).headers, Not(HasSubstr("Bcc")));

  mail.to = "bob@example.com>\r\nRCPT TO:<eve@example.com";
  EXPECT_NE(Send(), std::nullopt);
  std::swap(mail.from, mail.to);
  EXPECT_NE(Send(), std::nullopt);
  EXPECT_EQ(server.messages().size(), 1u);
}

TEST_F(SmtpMailer, ReportsTheServersRefusalOrItsAbsence) {
  server.Refuse("RCPT", "550 no such mailbox");
  EXPECT_EQ(Send(), "550 no such mailbox");
  // Login comes before the recipients in a session, so this reply is the one reported even if RCPT
  // is still refused.
  server.Refuse("AUTH", "535 wrong password");
  EXPECT_EQ(Send(), "535 wrong password");
  // The temporary listener is gone at the end of this statement, which leaves an address without a
  // server.
  mail.server = SmtpListener().address();
  EXPECT_NE(Send(), std::nullopt);
}

}  // namespace
}  // namespace kestrune
