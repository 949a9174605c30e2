/*
 * Posts guestbook messages as visitor and as member and reads them back through a template, to
 * check the order of the refusals and who may read a private message.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr char kSave[] = "?t=guestbooksave";

using Guestbook = ShopTest;

TEST_F(Guestbook, RefusesWithTheFirstFault) {
  // The login is made before the row is deleted, so this browser still presents a member who no
  // longer exists.
  Browser deleted = shop.Member(shop.AddMember("bob"));
  shop.db().Execute("delete from Kestrune_User");

  EXPECT_EQ(visitor.Post(kSave, {}).alert(), "提示：内容不能为空！");
  EXPECT_EQ(visitor.Post(kSave, {{"d_content", "x"}, {"d_username", "';"}}).alert(),
            "提示：名称不能为空！");
  EXPECT_EQ(
      visitor.Post(kSave, {{"d_content", "x"}, {"d_username", "a"}, {"d_useremail", "a"}}).alert(),
      "提示：邮件格式不对！");
  EXPECT_EQ(deleted.Post(kSave, {{"d_content", "x"}}).alert(), "提示：您输入的用户不存在！");
  EXPECT_EQ(shop.Count("Kestrune_GuestMsg"), 0);
}

TEST_F(Guestbook, APrivateMessageIsReadOnlyByTheMemberWhoWroteIt) {
  Browser bob = shop.Member(shop.AddMember("bob"));
  Browser eve = shop.Member(shop.AddMember("eve"));
  const Answer saved = visitor.Post(kSave, {{"d_content", "<hi>\n!"}, {"d_username", "<b>"}});
  EXPECT_EQ(saved.alert(), "新增留言操作成功！");
  EXPECT_EQ(saved.redirect(), "?t=guestbooklist");
  // A visitor may use a member's name, but that does not make the message the member's: bob sees
  // it masked as well.
  visitor.Post(kSave, {{"d_content", "namesake"}, {"d_username", "bob"}, {"d_safeflag", "1"}});
  // The form's name and mail address are ignored for a member, and a flag of 0 makes the message
  // private just as 1 does.
  bob.Post(kSave,
           {{"d_content", "mine"}, {"d_username", "x"}, {"d_useremail", "x"}, {"d_safeflag", "0"}});
  EXPECT_EQ(shop.Row("Kestrune_GuestMsg", 3).Text("d_useremail"), "member@example.com");
  shop.db().Update("Kestrune_GuestMsg", 3, {{"d_replyflag", 1}, {"d_reply", "yours"}});
  shop.SetPage(
      "book", "guestbooklist",
      "<!--Begin:guestbooklist()-->{gb_username}:{gb_content}/{gb_reply} <!--End:guestbooklist-->");

  // The mask replaces the reply as well as the text, since a reply could reveal the question.
  const std::string masked =
      "bob:本用户设置保密留言，只有店主可以查看！/本用户设置保密留言，只有店主可以查看！ ";
  const std::string open = "&lt;b&gt;:&lt;hi&gt;<br>!/请等待我们的回复 ";
  // Newest first: bob's own message is open to him and masked for the others.
  EXPECT_EQ(bob.Get("?t=book").text, "bob:mine/yours " + masked + open);
  EXPECT_EQ(eve.Get("?t=book").text, masked + masked + open);
  EXPECT_EQ(visitor.Get("?t=book").text, masked + masked + open);
}

}  // namespace
}  // namespace kestrune
