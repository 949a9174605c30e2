/*
 * Checks that card lines are sealed in the database and readable in the console, whatever happens
 * to the key. The tests save lines and keys through the admin pages, read the raw column with
 * Stored and open it with a key of their choice through OpenedWith. Comparing the two shows
 * whether a line was sealed again, left alone or made unreadable by a key change, a restart or
 * damage.
 */
#include "core/card_cipher.h"

#include "core/config.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

using ::testing::Each;
using ::testing::StartsWith;

class CardLines : public ShopTest {
 protected:
  CardLines() { product = shop.AddProduct("点卡", Yuan(10), {{"d_entityflag", 0}}); }

  Answer Cards(const std::string& action, const UrlParameters& form = {}) {
    return admin.Post(
        "?m=admin_productvirtual&productid=" + std::to_string(product) + "&action=" + action, form);
  }

  // Saves the goods tab of the settings, selling cards, with the key box as given.
  Answer SaveKey(const std::string& key) {
    // The tab's other choices are posted as 0, so a test varies nothing but the key.
    UrlParameters form = {{"d_cardflag", 1}, {"d_productkey", key}};
    for (const char* choice : {"d_wbflag", "d_productcheckflag", "d_commentcheckflag",
                               "d_stockflagdefault", "d_stockorderflagdefault"}) {
      form.emplace_back(choice, 0);
    }
    return admin.Post("?m=admin_set&action=save&flag=3", form);
  }

  std::string Key() { return ReadConfig(shop.db()).Text("d_productkey"); }

  std::vector<std::string> Stored() {
    return shop.Column(Sql("select d_memo from Kestrune_ProductVirtual order by d_id"));
  }

  // The stored lines as the key opens them.
  std::vector<std::string> OpenedWith(const std::string& key) {
    std::vector<std::string> lines;
    for (const std::string& stored : Stored()) lines.push_back(CardCipher(key).Show(stored));
    return lines;
  }

  std::int64_t product = 0;
};

TEST_F(CardLines, AreStoredSealedEachAfreshAndShownAsTyped) {
  EXPECT_EQ(Key().size(), 32u);
  Cards("save", {{"d_memo", "卡号A1 密码<1>\r\n卡号A1 密码<1>"}});
  const std::vector<std::string> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  // Two equal lines must not look equal in the table, so sealing the same text twice gives
  // different results.
  EXPECT_NE(stored[0], stored[1]);
  EXPECT_THAT(stored, Each(Not(HasSubstr("A1"))));
  EXPECT_THAT(OpenedWith(Key()), ElementsAre("卡号A1 密码<1>", "卡号A1 密码<1>"));
  EXPECT_THAT(Cards("").text, HasSubstr("<td>卡号A1 密码&lt;1&gt;</td>"));

  Cards("update&id=1", {{"d_memo", "B2"}});
  EXPECT_THAT(Stored().front(), Not(HasSubstr("B2")));
  EXPECT_THAT(Cards("edit&id=1").text, HasSubstr(">B2</textarea>"));
}

TEST_F(CardLines, ANewKeyTakesEveryLineAlong) {
  Cards("save", {{"d_memo", "A1\r\nB2"}});
  const std::string old_key = Key();
  const std::vector<std::string> before = Stored();
  EXPECT_TRUE(SaveKey("").Has("操作成功！"));
  EXPECT_TRUE(SaveKey(old_key).Has("操作成功！"));
  // Sealing again would change the stored text even under the same key, so equality here proves
  // that the lines were not touched.
  EXPECT_EQ(Stored(), before);

  EXPECT_TRUE(SaveKey("新的密钥").Has("操作成功！"));
  EXPECT_EQ(Key(), "新的密钥");
  EXPECT_THAT(OpenedWith("新的密钥"), ElementsAre("A1", "B2"));
  EXPECT_THAT(OpenedWith(old_key), Each(std::string(kUnreadableCard)));
  EXPECT_THAT(Cards("").text, HasSubstr("<td>B2</td>"));
}

TEST_F(CardLines, SimultaneousKeyChangesAndSavesLoseNoLine) {
  std::atomic<int> turn = 0;
  InParallel(8, [&] {
    // The counter gives each thread its own number: 0, 2, 4 and 6 save a line while 1, 3, 5 and 7
    // change the key.
    const int mine = turn++;
    if (mine % 2 == 0) {
      Cards("save", {{"d_memo", "L" + std::to_string(mine)}});
    } else {
      SaveKey("key" + std::to_string(mine));
    }
  });
  EXPECT_EQ(Stored().size(), 4u);
  // Whichever key wins must open all four lines. A line sealed with a key that was replaced
  // meanwhile would show the mark instead of its L.
  EXPECT_THAT(OpenedWith(Key()), Each(StartsWith("L")));
}

TEST_F(CardLines, LinesStoredAsTypedAreSealedAtTheNextStart) {
  shop.SetConfig({{"d_productkey", ""}});
  // Inserting directly goes past the admin page, which would have sealed the line.
  shop.db().Insert("Kestrune_ProductVirtual", {{"d_productid", product}, {"d_memo", "旧卡 C3"}});
  shop.Restart();
  const std::string key = Key();
  EXPECT_EQ(key.size(), 32u);
  const std::vector<std::string> sealed = Stored();
  EXPECT_TRUE(CardCipher::IsSealed(sealed.at(0)));
  EXPECT_THAT(OpenedWith(key), ElementsAre("旧卡 C3"));
  shop.Restart();
  // A second start must find the line sealed already and change neither it nor the key.
  EXPECT_EQ(Stored(), sealed);
  EXPECT_EQ(Key(), key);

  // A new shop's sample cards, too.
  TestShop sample({.with_sample = true});
  EXPECT_GT(sample.Count("Kestrune_ProductVirtual"), 0);
  EXPECT_EQ(sample.db().Int("select count(*) from Kestrune_ProductVirtual where d_memo like ?",
                            "%QM100%"),
            0);
}

TEST_F(CardLines, AnAlteredLineShowsAClearMark) {
  Cards("save", {{"d_memo", "A1\r\nB2\r\nC3\r\nD4"}});
  std::string flipped = Stored().front();
  // The replacement differs from whatever character stands there, so the line is certain to be
  // altered.
  flipped[12] = flipped[12] == 'A' ? 'B' : 'A';
  const std::string altered[] = {flipped, Stored()[1].substr(0, 30),
                                 CardCipher("另一个密钥").Seal("C3")};
  for (int id = 1; const std::string& text : altered) {
    shop.db().Update("Kestrune_ProductVirtual", id++, {{"d_memo", text}});
  }
  EXPECT_THAT(OpenedWith(Key()),
              ElementsAre(kUnreadableCard, kUnreadableCard, kUnreadableCard, "D4"));
  const std::string list = Cards("").text;
  EXPECT_THAT(list, HasSubstr(std::string("<td>") + kUnreadableCard + "</td>"));
  EXPECT_THAT(list, HasSubstr("<td>D4</td>"));

  // Saving the edit form as it showed the mark keeps the line, which the right key may still open.
  const std::string before = Stored()[2];
  Cards("update", {{"id", 3}, {"d_memo", kUnreadableCard}});
  EXPECT_EQ(Stored()[2], before);
}

}  // namespace
}  // namespace kestrune
