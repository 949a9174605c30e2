/*
 * Checks that cached data does not outlive a clearing, first on the cache classes alone and then
 * through page requests. Loads and stores carry the epoch at which their work began, and Clear
 * moves the application on, so a result begun earlier is not kept. The page tests also cover which
 * settings and included blocks a template can use.
 */
#include "host/application.h"
#include "support/test_shop.h"
#include "templating/block_cache.h"

namespace kestrune {
namespace {

TEST(Cached, ALoadThatBeganBeforeTheEmptyingIsNotKept) {
  Application application;
  Cached<int> cache;
  // Clearing from inside the load stands in for another thread doing so meanwhile. The epoch
  // argument is read before the load starts, so it is already out of date when 1 is returned.
  const auto overtaken = [&] {
    cache.Clear(application);
    return 1;
  };
  EXPECT_EQ(*cache.Get(application.epoch(), overtaken), 1);
  // The first caller got its 1, but this call loads again. The 2 is kept, so the next load
  // function is not used.
  EXPECT_EQ(*cache.Get(application.epoch(), [] { return 2; }), 2);
  EXPECT_EQ(*cache.Get(application.epoch(), [] { return 3; }), 2);
}

TEST(BlockCache, ExpiresIsBoundedAndKeepsNothingStale) {
  Application application;
  BlockCache cache(/*expires=*/true);
  const DateTime now = At("2024-03-15 10:00:59");
  Html out;
  cache.Store("a", "x", now, application.epoch());
  // Exactly 30 minutes after the store the entry still counts; one second later it does not.
  EXPECT_TRUE(cache.Lookup("a", At("2024-03-15 10:30:59"), out));
  EXPECT_FALSE(cache.Lookup("a", At("2024-03-15 10:31:00"), out));

  // Twenty entries of 1 MiB exceed what the cache holds, so the earliest gives way and the latest
  // stays.
  for (int i = 0; i < 20; ++i) cache.Store(std::to_string(i), std::string(1 << 20, 'x'), now, 0);
  EXPECT_FALSE(cache.Lookup("0", now, out));
  EXPECT_TRUE(cache.Lookup("19", now, out));

  const Epoch before = application.epoch();
  cache.Clear(application);
  cache.Store("a", "x", now, before);
  EXPECT_FALSE(cache.Lookup("a", now, out));
}

using PageSetUp = ShopTest;

TEST_F(PageSetUp, OffersTheConfigurationButNoSecret) {
  shop.SetConfig({{"d_name", "A&B"},
                  {"d_messagetemplate1", "m"},
                  {"d_mailpassword", "p"},
                  {"d_productkey", "k"}});
  shop.SetPage("x", "none",
               "{gt_title} {g_msgtem1} {gs_file} {gt_path} {g_mailpassword} {g_productkey}");
  // A label without a value stays as written, so the last two show that these settings were not
  // offered to the page.
  EXPECT_EQ(visitor.Get("?t=x").text,
            "A&amp;B m index.asp template/default/files/ {g_mailpassword} {g_productkey}");
}

TEST_F(PageSetUp, IncludesExpandOneLevelAndUnknownPagesShowTheDefault) {
  for (const char* text : {"<b>{$Part}</b>", "younger"}) {
    shop.db().Insert("Kestrune_TemplateBlock",
                     {{"d_templateid", 1}, {"d_type", "PART"}, {"d_content", text}});
  }
  shop.SetPage("Default", "none", "{$part}{$absent}");
  // The first of the two PART rows is used, whatever the case of the label. Its own {$Part} stays
  // text, so a block that includes itself cannot expand forever.
  EXPECT_EQ(visitor.Get("?t=absent").text, "<b>{$Part}</b>{$absent}");

  shop.db().Execute("update Kestrune_Template set d_selectedflag = 0");
  // The row was changed behind the cache's back, so the page is still served until ClearCaches.
  // After that no template is selected and the answer is 503.
  EXPECT_NE(visitor.Get("/").text, "");
  shop.ClearCaches();
  EXPECT_EQ(visitor.Get("/").status, 503);
}

}  // namespace
}  // namespace kestrune
