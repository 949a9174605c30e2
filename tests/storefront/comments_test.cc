/*
 * Runs the same comment tests for products and for articles, then checks the block of latest
 * product comments. Comments go in through the save page of the shop and are read back from the
 * list page, the item's stored counter and the tables. The parameter supplies the words, table
 * names and placeholder prefix in which the two kinds differ.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

// The word builds page names and parameters: "product" gives productcommentlist and productid.
struct CommentedKind {
  std::string word;
  SqlName items;
  SqlName comments;
  std::string prefix;
};

// GoogleTest finds this through the argument's namespace and names the kind in its messages.
void PrintTo(const CommentedKind& kind, std::ostream* out) { *out << kind.word; }

class Comments : public ShopTest, public ::testing::WithParamInterface<CommentedKind> {
 protected:
  // Fills both kinds whatever the parameter is, so items 1 and 2 exist in either table and 9 in
  // neither.
  Comments() {
    const auto goods = shop.AddProductClass("goods");
    const auto news = shop.AddArticleClass("news");
    for (const char* name : {"first", "second"}) {
      shop.AddProduct(name, Yuan(1), {{"d_classid", goods}});
      shop.AddArticle(name, {{"d_classid", news}});
    }
    shop.SetConfig({{"d_commentcheckflag", 0}});
  }

  std::string Url(const std::string& page, const std::string& id) const {
    return "?t=" + kind.word + page + "&" + kind.word + "id=" + id;
  }

  // The defaults make a valid comment, so a test spells out just the part it wants to be wrong.
  Answer Post(Browser& who, const std::string& id, const std::string& text,
              const std::string& name = "guest", const std::string& score = "4.5",
              const std::string& email = "") {
    return who.Post(
        Url("commentsave", id),
        {{"d_content", text}, {"d_name", name}, {"d_score", score}, {"d_email", email}});
  }

  // Reads the counter kept in the item's own row, not the number of comment rows.
  std::int64_t Counted() { return shop.Row(kind.items, 1).Int("d_commentnum"); }

  // GoogleTest sets the parameter before it constructs the fixture, so an initializer may read it.
  const CommentedKind& kind = GetParam();
};

TEST_P(Comments, AreRefusedWithTheFirstFault) {
  EXPECT_EQ(Post(visitor, "x", "text").alert(), kBadParameter);
  EXPECT_EQ(Post(visitor, "9", "text").alert(), kBadParameter);
  // The score is checked before the name, and the name before the text: this call has a bad score
  // and name, the next a bad name and text.
  EXPECT_EQ(Post(visitor, "1", "", "", "").alert(), "提示：分数请用数字！");
  EXPECT_EQ(Post(visitor, "1", "", "").alert(), "提示：用户名称不能为空！");
  EXPECT_EQ(Post(visitor, "1", "", "guest", "5", "a@b").alert(), "提示：邮件格式不正确！");
  EXPECT_EQ(Post(visitor, "1", "  ").alert(), "提示：评论内容不能为空！");
  EXPECT_EQ(shop.Count(kind.comments), 0);
  EXPECT_EQ(visitor.Get(Url("commentlist", "9")).alert(), kBadParameter);
}

TEST_P(Comments, AnItemListsItsOwnApprovedOnesEncoded) {
  Browser member = shop.Member(shop.AddMember("bob"));
  member.headers.Set("X-Forwarded-For", "10.0.0.1");
  visitor.headers.Set("X-Forwarded-For", "<ip>");
  const Answer saved = Post(visitor, "1", "a<b\nc", "<i>");
  EXPECT_EQ(saved.alert(), "发表评论成功！");
  EXPECT_EQ(saved.redirect(), Url("commentlist", "1"));
  // The name in the form gives way to the member's own, so the list shows "bob", and the score
  // "1,000" is read as 1000.
  Post(member, "1", "好", "not bob", "1,000");
  Post(visitor, "2", "elsewhere");
  shop.SetConfig({{"d_commentcheckflag", 1}});
  EXPECT_EQ(Post(visitor, "1", "waiting").alert(), "发表评论成功，请等待我们审核！");
  // Two of the four comments count: one belongs to item 2 and one still waits for approval.
  EXPECT_EQ(Counted(), 2);

  const std::string page = kind.word + "commentlist";
  std::string row;
  for (const char* key : {"username", "usertype", "ip", "score", "comment"}) {
    row += "{" + kind.prefix + key + "} ";
  }
  shop.SetPage(page, page,
               "{pagenum}:<!--Begin:" + page + "()-->" + row + "<!--End:" + page + "-->");
  // Newest first, without the waiting comment. The leading 2 is the number of comments found.
  EXPECT_EQ(visitor.Get(Url("commentlist", "1")).text,
            "2:bob 注册用户 10.0.0.1 1000 好 &lt;i&gt; 游客 &lt;ip&gt; 4.5 a&lt;b<br>c ");
}

TEST_P(Comments, SimultaneousOnesAreAllCounted) {
  // A counter that is read and then written back in separate steps could lose some of these.
  InParallel(8, [&] { Post(visitor, "1", "text"); });
  EXPECT_EQ(Counted(), 8);
}

INSTANTIATE_TEST_SUITE_P(Of, Comments,
                         ::testing::Values(CommentedKind{"product", "Kestrune_Product",
                                                         "Kestrune_ProductComment", "pm_"},
                                           CommentedKind{"article", "Kestrune_Article",
                                                         "Kestrune_ArticleComment", "am_"}));

using LatestComments = ShopTest;

TEST_F(LatestComments, AreOfOneProductOrOfAll) {
  shop.AddProduct("cup", Yuan(1));
  // Comments 1 and 2 belong to the cup, 3 to a product that does not exist, and 4 is not approved.
  for (const auto& [product, approved] : {std::pair{1, 1}, {1, 1}, {2, 1}, {1, 0}}) {
    shop.db().Insert("Kestrune_ProductComment", {{"d_infoid", product}, {"d_checked", approved}});
  }
  shop.SetPage(
      "default", "none",
      "<!--Begin:productcommenttop(id:1)-->{pm_id}{pm_pname}<!--End:productcommenttop-->|"
      "<!--Begin:productcommenttop(num:2)-->{pm_id}{pm_pname}<!--End:productcommenttop-->");
  // The product's name is filled in only by the block that was given an id; the other leaves it
  // empty even for comment 2.
  EXPECT_EQ(visitor.Get("?").text, "2cup1cup|32");
}

}  // namespace
}  // namespace kestrune
