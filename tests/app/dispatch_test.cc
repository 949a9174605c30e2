// How a request finds the code that answers it.

#include "support/test_shop.h"

namespace kestrune {
namespace {

class Dispatch : public ShopTest {
 protected:
  Dispatch()
      : ShopTest({.more_settings = "[[page]]\npath = \"forced.asp\"\nentry = \"ICommon\"\n"
                                   "Template = \"LogOut\"\n"}) {
    shop.SetPage("default", "none", "DEFAULT");
    // Shares its name with a storefront action, to show that the action wins.
    shop.SetPage("cartdel", "none", "A PAGE NAMED LIKE AN ACTION");
  }
};

TEST_F(Dispatch, TheStorefrontRunsAnActionOrShowsAPageAndTheDefaultForAnythingElse) {
  EXPECT_EQ(visitor.Get("/").text, "DEFAULT");
  EXPECT_EQ(visitor.Get("?t=nosuchpage").text, "DEFAULT");
  // The key is trimmed and its case ignored before the lookup, so this runs the cart action and
  // not the page of that name.
  EXPECT_EQ(visitor.Get("?t=%20CartDel%20&id=1").redirect(), "?t=cartlist");

  const Browser member = shop.Member(shop.AddMember("bob"));
  Browser forced(shop.host(), "forced.asp");
  // With bob's session here, a logout run by mistake would show: the check after the page finds
  // him still logged in.
  forced.SetCookie("KestruneSession", member.Cookie("KestruneSession"));
  EXPECT_EQ(forced.Get("?t=logout").text, "DEFAULT");  // the page's own key, taken as it stands
  EXPECT_THAT(Browser(member).Get("?t=memberhome").redirect(), Not(HasSubstr("loginmain")));

  Browser logged_in = member;
  EXPECT_EQ(logged_in.Get("?t=%20LogOut%20").status, 302);
  EXPECT_THAT(logged_in.Get("?t=memberhome").redirect(), HasSubstr("loginmain"));
}

// Storefront actions change things by plain links, just as the console's do.
TEST_F(Dispatch, AForeignPageCannotRunAStorefrontActionInTheVisitorsName) {
  const std::string favourite =
      "?t=memberfavoadd&productid=" + std::to_string(shop.AddProduct("chair", Yuan(10)));
  Browser bob = shop.Member(shop.AddMember("bob"));
  bob.headers.Set("Sec-Fetch-Site", "cross-site");
  // A cross-site request is answered as if nobody were logged in.
  EXPECT_THAT(bob.Get(favourite).alert(), HasSubstr("只有注册用户"));
  // This must not end bob's session either: the same browser adds the favourite below without a
  // new login.
  bob.Get("?t=logout");
  EXPECT_EQ(shop.Count("Kestrune_Favorite"), 0);

  bob.headers.Set("Sec-Fetch-Site", "same-origin");
  bob.Get(favourite);
  EXPECT_EQ(shop.Count("Kestrune_Favorite"), 1);
}

TEST_F(Dispatch, TheConsoleCleansTheModuleNameAndSendsTheUnknownToTheLogin) {
  const std::string login_form = "name=loginform";
  Browser stranger(shop.host(), "admin.asp");
  EXPECT_TRUE(stranger.Get("?").Has(login_form));
  EXPECT_THAT(admin.Get("?").text, HasSubstr("m=admin_menu"));
  // An unknown module leads to the login form even for a logged-in administrator.
  EXPECT_TRUE(admin.Get("?m=admin_nosuch").Has(login_form));
  // A module named in the form's body is ignored, so the menu appears.
  EXPECT_TRUE(admin.Post("?", {{"m", "admin_friendlink"}}).Has("m=admin_menu"));

  // Blanks, quote and semicolon are dropped from the module name and its capitals lowered, which
  // leaves admin_friendlink; the action's case does not matter either.
  const Answer links = admin.Get("?m=%20Admin_Friend'Link;%20&action=ADD");
  EXPECT_TRUE(links.Has("action=save")) << links.text;
  EXPECT_TRUE(stranger.Get("?m=admin_error&errnum=1").Has("没有权限"));
  EXPECT_EQ(stranger.Get("?m=uploadfile").redirect(), "?m=admin_login");
}

}  // namespace
}  // namespace kestrune
