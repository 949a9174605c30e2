/*
 * Exercises the console modules for announcements, help pages, advertisements, guestbook, member
 * messages and favourites. Rows are created through the console or inserted straight into the
 * tables, and the effect is read from console pages, the public site or the database. Most ids in
 * the addresses rely on tables that number their rows from 1, while HelpPages looks its ids up by
 * key. The last two tests run across all these modules, one for refusals and one for escaping.
 */
#include <filesystem>

#include "support/test_shop.h"

namespace kestrune {
namespace {

using Announcements = ShopTest;

TEST_F(Announcements, TheStorefrontBlockFollowsEveryChange) {
  shop.SetPage("top", "none", "<!--Begin:announcetop(num:5)-->{an_title};<!--End:announcetop-->");
  // Advances the clock before each request so that no two changes share a time, then returns what
  // a visitor sees right after.
  const auto post = [&](const std::string& action, const UrlParameters& form) {
    shop.clock.Advance(1);
    EXPECT_THAT(admin.Post("?m=admin_announce&action=" + action, form).text, HasSubstr("成功！"));
    return visitor.Get("?t=top").text;
  };
  const auto form = [](const char* title, const char* shown) -> UrlParameters {
    return {{"d_title", title}, {"d_content", "<p>文</p>"}, {"d_selectedflag", shown}};
  };
  EXPECT_EQ(post("save", form("甲", "true")), "甲;");
  EXPECT_EQ(post("save", form("乙", "")), "甲;");
  EXPECT_EQ(post("setnew", {{"selectdel", 2}}), "乙;甲;");
  // Editing row 1 after row 2 was saved moves it to the front.
  EXPECT_EQ(post("update&id=1", form("丙", "1")), "丙;乙;");
  EXPECT_EQ(post("setold", {{"selectdel", 1}}), "乙;");
  // The list names one row that exists and one that doesn't, and still succeeds. Row 1 is only
  // hidden, so its author can be read below.
  EXPECT_EQ(post("del", {{"selectdel", "2, 9"}}), "");
  EXPECT_EQ(shop.Row("Kestrune_Announce", 1).Text("d_author"), "admin");
}

class HelpPages : public ShopTest {
 protected:
  // Starts from an empty table so that positions count from 1. The ids need not start there, hence
  // IdOf.
  HelpPages() { shop.db().Execute("delete from Kestrune_Help"); }

  Answer Post(const std::string& action, const std::string& key) {
    return admin.Post("?m=admin_help&action=" + action,
                      {{"d_title", "题"}, {"d_key", key}, {"d_content", "<p>文</p>"}});
  }
  std::string IdOf(const char* key) {
    return shop.db().Scalar("select d_id from Kestrune_Help where d_key = ?", key).ToText();
  }
};

TEST_F(HelpPages, KeepTheirOrderWithoutGaps) {
  // Positions start as a1 b2 c3 d4. Moving a down gives b1 a2 although the order sent is 3,
  // deleting c pulls d up to 3, and the new page takes 4.
  for (const char* key : {"a", "b", "c", "d"}) Post("save", key);
  admin.Get("?m=admin_help&action=down&order=3&id=" + IdOf("a"));
  admin.Post("?m=admin_help&action=del", {{"selectdel", IdOf("c")}});
  Post("save", "e");
  EXPECT_THAT(shop.Column(Sql("select d_key || d_order from Kestrune_Help order by d_order")),
              ElementsAre("b1", "a2", "d3", "e4"));
}

TEST_F(HelpPages, AKeyBelongsToOnePage) {
  // Equal saves running at once must leave a single row, so no other save may slip in between the
  // check for the key and the insert.
  InParallel(4, [&] { Post("save", "it's"); });
  EXPECT_EQ(shop.Count("Kestrune_Help"), 1);
  Post("save", "b");
  // Keys are compared without regard to case, so IT'S clashes with it's. A page doesn't clash with
  // itself, as saving b under its own key shows next.
  EXPECT_EQ(Post("update&id=" + IdOf("b"), "IT'S").alert(), "提示：关键字已经存在！");
  EXPECT_THAT(Post("update&id=" + IdOf("b"), "b").text, HasSubstr("修改信息成功！"));
}

class Advertisements : public ShopTest {
 protected:
  // Fills in the fields that don't vary. The height isn't a number and comes out as 0 in the
  // script, while the width of 120 is kept.
  void Add(int type, const std::string& code, const std::string& url, const std::string& text) {
    admin.Post("?m=admin_ad&action=addsave", {{"d_type", type},
                                              {"d_code", code},
                                              {"d_url", url},
                                              {"d_text", text},
                                              {"d_src", "a.gif"},
                                              {"d_width", "120"},
                                              {"d_height", "abc"}});
  }
  Answer Generate() { return admin.Get("?m=admin_ad&action=JS"); }
  std::string Script(const std::string& code) { return visitor.Get("/js/ad/" + code + ".js").text; }
};

TEST_F(Advertisements, ScriptsAreWrittenOnRequestOnly) {
  Add(0, "picture", "?a=1&b=2", "店主's");
  Add(1, "flash", "", "");
  Add(2, "text", "", "<b class=\"x\">特价</b>");
  EXPECT_EQ(visitor.Get("/js/ad/text.js").status, 404);

  EXPECT_THAT(Generate().text, HasSubstr("前台JS文件生成成功！"));
  // The address and the alt text are escaped for HTML attributes. The text advertisement further
  // down is HTML itself, so only its quotes are escaped, for the script string.
  EXPECT_EQ(Script("picture"),
            "document.write(\"<a href='?a=1&amp;b=2' target='_blank'><img border=0 src='a.gif' "
            "width='120' height='0' alt='店主&#39;s'></a>\");\r\n");
  EXPECT_THAT(Script("flash"), HasSubstr("<EMBED src='a.gif' quality=high WIDTH='120'"));
  EXPECT_EQ(Script("text"), "document.write(\"<b class=\\\"x\\\">特价</b>\");\r\n");

  EXPECT_THAT(admin.Get("?m=admin_ad&type=1").text, HasSubstr("共<b>1</b>个"));
  // Row 3 is the text advertisement. The table changes here, but the script keeps the old text
  // because Generate isn't called again.
  admin.Post("?m=admin_ad&action=modisave&id=3",
             {{"d_type", 2}, {"d_code", "text"}, {"d_text", "新"}});
  admin.Post("?m=admin_ad&action=del", {{"checkid", 1}, {"checkid", 2}});
  EXPECT_THAT(shop.Column(Sql("select d_text from Kestrune_AD")), ElementsAre("新"));
  EXPECT_THAT(Script("text"), HasSubstr("特价"));
}

// What the list's form sends, and where its edit links lead, come back to the same filtered page.
TEST_F(Advertisements, TheListCarriesItsFilterAndPage) {
  Add(0, "a", "", "");
  Add(1, "b", "", "");
  const Answer list = admin.Get("?m=admin_ad&type=1&page=1");
  EXPECT_TRUE(
      list.Has("<form action='?m=admin_ad&amp;type=1&amp;page=1&amp;action=' method=post "
               "name=listform>"));
  EXPECT_TRUE(list.Has("<a href='?m=admin_ad&amp;action=modi&amp;id=2&amp;type=1&amp;page=1'"));
  EXPECT_FALSE(list.Has("id=1&amp;"));
  // A type or page that can't be used is carried on as blank instead of being echoed.
  EXPECT_TRUE(admin.Get("?m=admin_ad&type=5&page=x")
                  .Has("'?m=admin_ad&amp;type=&amp;page=&amp;"
                       "action='"));
}

TEST_F(Advertisements, AScriptThatCannotBeWrittenIsReported) {
  // A directory with the script's name makes this write fail. The next code goes straight into the
  // table because the console form refuses codes with ../ in them.
  std::filesystem::create_directories(shop.folder().path() + "/js/ad/blocked.js");
  shop.db().Insert("Kestrune_AD", {{"d_code", "../escaped"}});
  Add(2, "blocked", "", "a");
  Add(2, "fine", "", "b");
  EXPECT_THAT(Generate().alert(), HasSubstr("../escaped、blocked"));
  // Joined to js/ad/, the bad code would have put its script here. The check after it shows that
  // one failed script doesn't keep the others from being written.
  EXPECT_EQ(visitor.Get("/js/escaped.js").status, 404);
  EXPECT_THAT(Script("fine"), HasSubstr("\"b\""));
}

using Guestbook = ShopTest;

TEST_F(Guestbook, AReplyMovesAMessageToTheOtherFilter) {
  for (const char* text : {"问甲", "问乙"})
    shop.db().Insert("Kestrune_GuestMsg", {{"d_content", text}});
  admin.Post("?m=admin_feedback&action=save&id=1", {{"Restore", "好\n的"}});
  EXPECT_THAT(admin.Get("?m=admin_feedback&replyflag=1").text,
              AllOf(HasSubstr("回复内容：好<br>的"), Not(HasSubstr("问乙"))));
  EXPECT_THAT(admin.Get("?m=admin_feedback&replyflag=0").text,
              AllOf(HasSubstr("问乙"), Not(HasSubstr("问甲"))));

  EXPECT_EQ(admin.Get("?m=admin_feedback&action=del&id=2&replyflag=0").redirect(),
            "?m=admin_feedback&replyflag=0");
  EXPECT_EQ(shop.Count("Kestrune_GuestMsg"), 1);
}

// A fraction names no row: rounded, 2.5 would reach row 2 and 3.5 row 4.
TEST_F(Guestbook, AnIdWithAFractionChangesNoRow) {
  // With four rows in each table, rows 2, 3 and 4 exist, so cutting the fraction off would hit a
  // row just as rounding would, and the counts at the end would show it.
  for (const char* text : {"问甲", "问乙", "问丙", "问丁"})
    shop.db().Insert("Kestrune_GuestMsg", {{"d_content", text}});
  for (const char* link : {"link甲", "link乙", "link丙", "link丁"})
    shop.db().Insert("Kestrune_Link",
                     {{"d_name", link}, {"d_url", "http://a.cn/"}, {"d_order", 1}});
  for (const char* id : {"2.5", "3.5"}) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_feedback&action=del&id=") + id).alert(),
              "提示：参数错误！");
    EXPECT_EQ(admin.Post(std::string("?m=admin_feedback&action=save&id=") + id, {{"Restore", "答"}})
                  .alert(),
              "提示：参数错误！");
    EXPECT_EQ(admin
                  .Post(std::string("?m=admin_friendlink&action=update&id=") + id,
                        {{"d_name", "新"}, {"d_url", "http://b.cn/"}, {"d_picflag", 0}})
                  .alert(),
              "提示：参数错误！");
  }
  EXPECT_EQ(shop.Count("Kestrune_GuestMsg"), 4);
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_GuestMsg where d_replyflag = 1"), 0);
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_Link where d_name = ?", "新"), 0);
}

using MemberMessages = ShopTest;

TEST_F(MemberMessages, GoToNamesALevelOrEveryone) {
  shop.AddMember("ann", {{"d_level", 2}});
  shop.AddMember("bob", {{"d_level", 1}, {"d_lockflag", 1}});
  // Sends all the recipient fields with each choice, so only d_usertype decides who gets a
  // message. The query finds a message only if its text arrived intact, apostrophe included.
  const auto send = [&](int choice) {
    shop.db().Execute("delete from Kestrune_Message");
    admin.Post("?m=admin_onlinemsg&action=save", {{"d_usertype", choice},
                                                  {"d_name", "bob, ,nobody,"},
                                                  {"d_userlevel", 1},
                                                  {"d_reason", "it's"}});
    return shop.Column(
        Sql("select d_username from Kestrune_Message"
            " where d_flag = 1 and d_readflag = 0 and d_content = ? order by d_id",
            "it's"));
  };
  // The list is split at commas, and blank entries are dropped. The name nobody gets a message
  // without being a member, and bob gets his by level in the next check although d_lockflag is
  // set.
  EXPECT_THAT(send(1), ElementsAre("bob", "nobody"));
  EXPECT_THAT(send(2), ElementsAre("bob"));
  EXPECT_THAT(send(3), ElementsAre("ann", "bob"));
}

TEST_F(MemberMessages, AreFilteredReadCorrectedAndDeleted) {
  shop.db().Insert("Kestrune_Message", {{"d_username", "a_n"}, {"d_title", "来信"}, {"d_flag", 0}});
  shop.db().Insert("Kestrune_Message", {{"d_username", "ann"}, {"d_title", "去信"}, {"d_flag", 1}});
  // Both filters must find only the first row. As an SQL wildcard the underscore in A_ would match
  // ann too; here it is a plain character, and case is ignored.
  for (const std::string filter : {"qusername=A_", "qflag=0"}) {
    EXPECT_THAT(admin.Get("?m=admin_onlinemsg&" + filter).text,
                AllOf(HasSubstr("来信"), Not(HasSubstr("去信"))));
  }

  // Both messages are opened, but only the one with d_flag 0 becomes read.
  for (const std::string id : {"1", "2"}) admin.Get("?m=admin_onlinemsg&action=edit&id=" + id);
  EXPECT_THAT(shop.Column(Sql("select d_readflag from Kestrune_Message order by d_id")),
              ElementsAre("1", "0"));

  admin.Post("?m=admin_onlinemsg&action=update&id=2", {{"d_title", "改"}});
  admin.Post("?m=admin_onlinemsg&action=del", {{"selectdel", 1}});
  EXPECT_THAT(shop.Column(Sql("select d_title from Kestrune_Message")), ElementsAre("改"));
}

using Favorites = ShopTest;

TEST_F(Favorites, AreListedWithTheirItemsNames) {
  const auto add = [&](const char* member, int type, std::int64_t item) {
    shop.db().Insert("Kestrune_Favorite",
                     {{"d_username", member}, {"d_type", type}, {"d_infoid", item}});
  };
  // Item 99 doesn't exist, so its name can't be looked up. The list is expected in reverse order
  // of insertion, and the filter value x, which is no type, hides nothing.
  add("cat", 0, 99);
  add("bob", 1, shop.AddArticle("茶经"));
  add("ann", 0, shop.AddProduct("茶壶", Yuan(1)));
  EXPECT_THAT(admin.Get("?m=admin_favorite&d_type=x").text,
              ::testing::ContainsRegex("茶壶.*茶经.*获取名称失败"));
  EXPECT_THAT(admin.Get("?m=admin_favorite&d_type=0").text, Not(HasSubstr("茶经")));

  EXPECT_THAT(admin.Post("?m=admin_favorite&d_name=ann&action=del", {{"selectdel", 3}}).text,
              HasSubstr("?m=admin_favorite&amp;d_name=ann&amp;d_type="));
  EXPECT_THAT(admin.Get("?m=admin_favorite&d_name=ann").text, HasSubstr("暂无此类数据！"));
}

using SiteContent = ShopTest;

TEST_F(SiteContent, BadRequestsAreRefusedInTheModulesOwnWords) {
  // Filled in far enough that id 99, which names no row, is what gets the request refused.
  const UrlParameters page = {{"d_title", "a"}, {"d_key", "k"}, {"d_content", "c"}, {"d_type", 0}};
  const struct {
    std::string address;
    UrlParameters form;
    std::string message;
  } cases[] = {
      {"announce&action=save", {{"d_title", " "}}, "提示：标题不允许为空！"},
      {"announce&action=save",
       {{"d_title", std::string(49, 'a') + "字"}},
       "提示：标题最大25个汉字，50个字符！"},
      {"announce&action=save", {{"d_title", "a"}}, "提示：内容不能为空！"},
      {"announce&action=edit&id=99", {}, "提示：参数错误，请返回！"},
      {"announce&action=update&id=99", page, kBadParameter},
      {"help&action=save", {{"d_title", "a"}}, "提示：关键字不允许为空！"},
      {"help&action=update&id=99", page, kBadParameter},
      {"help&action=del", {{"selectdel", "1 or 1"}}, "提示：请先选择记录再操作！"},
      {"ad&action=addsave", {{"d_code", "../x"}}, "调用代码不能包含"},
      {"ad&action=modisave&id=99", page, "无效的ID号，请点击页面链接操作！"},
      {"feedback&action=edit&id=99", {}, kBadParameter},
      {"feedback&action=save&id=99", {}, kBadParameter},
      {"onlinemsg&action=save", {{"d_usertype", 1}, {"d_name", "';"}}, "提示：请指定用户！"},
      {"onlinemsg&action=save", {{"d_usertype", 2}}, "提示：请选择用户等级！"},
      {"onlinemsg&action=update&id=99", page, kBadParameter},
      {"favorite&action=del", {}, "请先选择记录再操作！"},
  };
  for (const auto& [address, form, message] : cases) {
    EXPECT_THAT(admin.Post("?m=admin_" + address, form).alert(), HasSubstr(message)) << address;
  }
}

TEST_F(SiteContent, NoStoredOrRequestedTextRunsInTheConsole) {
  const auto add = [&](SqlName table, const std::vector<std::string>& columns) {
    Fields fields;
    for (const std::string& column : columns) fields.emplace_back(column, kHostileText);
    return std::to_string(shop.db().Insert(table, fields));
  };
  const std::string text = UrlEncode(kHostileText);
  // This row has no edit form; it fills the plain favourites list opened below.
  add("Kestrune_Favorite", {"d_username"});
  const std::string forms[] = {
      "announce&action=edit&id=" + add("Kestrune_Announce", {"d_title", "d_author", "d_content"}),
      "help&action=edit&id=" + add("Kestrune_Help", {"d_title", "d_key", "d_content"}),
      "ad&action=modi&id=" + add("Kestrune_AD", {"d_code", "d_url", "d_src", "d_text", "d_desc"}),
      "feedback&action=edit&id=" +
          add("Kestrune_GuestMsg",
              {"d_username", "d_useremail", "d_usertel", "d_ip", "d_content", "d_reply"}),
      "onlinemsg&action=edit&id=" + add("Kestrune_Message", {"d_username", "d_title", "d_content"}),
      "onlinemsg&action=send&user=" + text,
      "favorite&d_name=" + text,
  };
  for (const std::string& form : forms) {
    // Opens the form and then the bare module, for example announce&action=edit&id=1 and then
    // announce, which lists the rows added above.
    for (const std::string& page : {form, form.substr(0, form.find('&'))}) {
      // The last condition catches text whose angle brackets were escaped but whose quotes were
      // left bare, which could end an attribute.
      EXPECT_THAT(admin.Get("?m=admin_" + page).text,
                  AllOf(HasSubstr("&lt;script&gt;x()"), Not(HasSubstr("<script>x()")),
                        Not(HasSubstr("'\"&gt;"))))
          << page;
    }
  }
}

}  // namespace
}  // namespace kestrune
