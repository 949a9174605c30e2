/*
 * Drives the console's article pages with posted forms and checks the alerts, the HTML and the
 * stored rows. Add posts a complete form with chosen fields changed, while Do posts to the actions
 * of the list page. Rows put in with shop.AddArticle bypass the form and its checks, which lets a
 * test start from states such as an article in a closed class. Column reads in id order, so the
 * nth expected value belongs to article n until a row is purged.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

using ::testing::ContainsRegex;

// The classes 1 (with the subclass 2, closed to articles of its own) and 3.
class Articles : public ShopTest {
 protected:
  Articles() {
    shop.AddArticleClass("新闻");
    shop.AddArticleClass("国内", 1);
    shop.AddArticleClass("随笔");
    // Set straight in the table, after the subclass exists. The forms then offer this class as
    // "1-" instead of "1".
    shop.db().Execute("update Kestrune_ArticleClass set d_addarticleflag = 0 where d_id = 1");
  }

  Answer Add(const UrlParameters& changes = {}) {
    UrlParameters form = {{"d_classid", 3}, {"d_title", "标题"}, {"d_content", "<p>正文</p>"}};
    for (const auto& [name, value] : changes) {
      // The default has to go before the change is appended, or the form would send two fields of
      // one name.
      std::erase_if(form, [&](const auto& field) { return field.first == name; });
      form.emplace_back(name, value);
    }
    return admin.Post("?m=admin_articleadd&action=save", form);
  }
  Answer Do(const std::string& query, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_article&" + query, form);
  }
  DbRow Article(std::int64_t id) { return shop.Row("Kestrune_Article", id); }
  std::vector<std::string> Column(SqlName column) {
    return shop.Column(Sql("select ? from Kestrune_Article order by d_id", column));
  }
};

// Where a case breaks two rules, the alert shows which is checked first: the class comes before
// the title, and the title before the content.
TEST_F(Articles, TheFirstFailingCheckRefusesTheArticle) {
  const std::pair<UrlParameters, std::string> cases[] = {
      {{{"d_classid", ""}, {"d_title", ""}}, "提示：请选择分类！"},
      {{{"d_classid", "1-"}}, "本分类下设置不允许添加内容！"},
      {{{"d_title", "  "}, {"d_content", ""}}, "提示：标题不能为空！"},
      {{{"d_uselink", "Yes"}, {"d_linkurl", ""}}, "提示：转向链接地址不能为空！"},
      {{{"d_content", ""}}, "提示：内容不能为空！"},
      {{{"d_pagenationtype", 2}, {"d_content", "[Kestrune_NextPage]"}},
       "提示：手动分页必需设置在需要分页的地方加上分页符“[Kestrune_NexPage]”！"},
      {{{"d_hotflag", 1}, {"d_clicktimes", "12a"}}, "提示：热门文章最小点击数为100！"},
      {{{"d_stars", "x"}}, kBadParameter},
  };
  for (const auto& [changes, message] : cases) EXPECT_EQ(Add(changes).alert(), message);
  // No refused form may leave a row behind.
  EXPECT_EQ(shop.Count("Kestrune_Article"), 0);
}

TEST_F(Articles, ANewArticleWaitsForApproval) {
  const Answer saved = Add({{"d_keyword", "a|b"},
                            {"d_metakeyword", "m"},
                            {"d_metarelativeflag", 1},
                            {"d_author", ""},
                            {"d_savepathfilename", "UploadFile/Article/A.JPG|b.gif"},
                            {"d_pagenationtype", 1},
                            {"d_maxcharperpage", "abc"},
                            {"d_hotflag", 1},
                            {"d_clicktimes", 100}});
  EXPECT_THAT(saved.text, AllOf(HasSubstr("新增文章成功！"),
                                HasSubstr("href='./?t=articledetail&amp;articleid=1'")));
  const DbRow article = Article(1);
  // Two columns joined: the keywords are stored as |a|b|, with a bar at both ends, and the 0 is
  // d_relativeflag, which the form did not send.
  EXPECT_EQ(article.Text("d_keyword") + article.Text("d_relativeflag"), "|a|b|0");
  // With d_metarelativeflag set, the posted "m" is not kept: the text is empty and the 1 is the
  // flag.
  EXPECT_EQ(article.Text("d_metakeyword") + article.Text("d_metarelativeflag"), "1");
  // An author sent empty and a source not sent at all both become 未知.
  EXPECT_EQ(article.Text("d_author") + article.Text("d_comefrom"), "未知未知");
  EXPECT_EQ(article.Text("d_uploadfiles"), "uploadfile/article/a.jpg|b.gif");
  // The text "abc" is no number, so the stored length is 1000.
  EXPECT_EQ(article.Int("d_maxcharperpage"), 1000);
  // 100 is the smallest count that a hot article may have, so it passes unchanged.
  EXPECT_EQ(article.Int("d_clicktimes"), 100);
  // The editor after the slash is still empty, because nobody has approved the article.
  EXPECT_EQ(article.Text("d_inputer") + "/" + article.Text("d_editor"), "admin/");
  EXPECT_FALSE(article.Flag("d_checked"));

  // A link article needs no content, and previews as its link.
  EXPECT_THAT(Add({{"d_uselink", "Yes"}, {"d_linkurl", "http://"}, {"d_content", ""}}).text,
              HasSubstr("href='http://' target=_blank>预览效果"));
  // An article saved with d_generatehtmlflag is approved at once, and the person who saved it is
  // recorded as its editor.
  Add({{"d_generatehtmlflag", 1}});
  EXPECT_THAT(Column("d_checked"), ElementsAre("0", "0", "1"));
  EXPECT_EQ(Article(3).Text("d_editor"), "admin");
}

TEST_F(Articles, TheEditFormShowsWhatIsStored) {
  const std::int64_t id = shop.AddArticle("it's <b>", {{"d_classid", 1},
                                                       {"d_titlecolor", "#808080"},
                                                       {"d_keyword", "|a|b|"},
                                                       {"d_linkurl", "http://x/?a='1'"},
                                                       {"d_picurl", "b.gif"},
                                                       {"d_uploadfiles", "a.gif|b.gif"},
                                                       {"d_content", "<p>\"x\"</p>"}});
  const std::string form = Do("action=edit&id=" + std::to_string(id)).text;
  // The closed class is still selected for an article that is already in it, with its marked value
  // "1-" and a red background.
  EXPECT_THAT(form, HasSubstr("<option value='1-' style='background-color:#FF0000' selected>新闻"));
  EXPECT_THAT(form,
              HasSubstr("<option value='#808080' style='background-color:#808080' selected>"));
  // The attribute stands in single quotes, so an unescaped apostrophe in the title would end it
  // early.
  EXPECT_THAT(form, HasSubstr("name='d_title' value='it&#39;s &lt;b&gt;'"));
  // The outer bars of the stored |a|b| are taken off for editing; saving puts them back.
  EXPECT_THAT(form, HasSubstr("name='d_keyword' value='a|b'"));
  EXPECT_THAT(form,
              HasSubstr("value='http://x/?a=&#39;1&#39;' size=50 maxlength=100 id=d_linkurl>"));
  // The content row of an article with a link address is hidden but still in the form, so its text
  // is sent back on saving.
  EXPECT_THAT(form, HasSubstr("<tr id='ArticleContent' style='display:none'>"));
  EXPECT_THAT(form, HasSubstr("value='&lt;p&gt;&quot;x&quot;&lt;/p&gt;'"));
  // The choices are the names in d_uploadfiles, split at the bar, and d_picurl picks the selected
  // one.
  EXPECT_THAT(form, HasSubstr("<option value=\"b.gif\" selected>b.gif</option>"));
  EXPECT_THAT(form, HasSubstr("<option value='0'>不属于任何分类</option>"));

  // Prepares two cases at once: an article without a class, and a colour that merely begins like
  // one of the options.
  shop.db().Execute("update Kestrune_Article set d_classid = 0, d_titlecolor = '#808080x'");
  const std::string unfiled = Do("action=edit&id=1").text;
  EXPECT_THAT(unfiled, HasSubstr("<option value='0' selected>不属于任何分类</option>"));
  EXPECT_THAT(unfiled, Not(HasSubstr("#808080' selected")));
  EXPECT_EQ(Do("action=edit&id=9").alert(), "数据库连接！");
  // Article 1 exists, but "01" is refused as malformed. The 9 above is well formed and fails only
  // because there is no such row.
  EXPECT_EQ(Do("action=edit&id=01").alert(), kBadParameter);
}

// The editor keeps the folder of the last form, and a product's pictures have theirs.
TEST_F(Articles, TheEditorSavesArticlePicturesInTheTopFolder) {
  // The order matters: the article form is opened last, so its folder has to replace the one left
  // by the product form.
  admin.Get("?m=admin_productadd");
  admin.Get("?m=admin_articleadd");
  const std::string part = "--edge\r\nContent-Disposition: form-data; name=";
  const Answer saved =
      admin.PostBody("/Scrivelane/service/upload.asp?action=save&style=CoolBlue",
                     "multipart/form-data; boundary=edge",
                     part + "\"uploadfile\"; filename=\"a.jpg\"\r\n\r\nx\r\n" + part +
                         "\"originalfile\"\r\n\r\nC:\\a.jpg\r\n--edge--\r\n");
  // Digits directly after /uploadfile/ rule out a subfolder, and show that the sent name a.jpg is
  // not used.
  EXPECT_THAT(saved.text, ContainsRegex("'/uploadfile/[0-9]+\\.jpg'"));
}

TEST_F(Articles, AnUpdateApprovesRedatesAndReturnsTheArticleFromTheBin) {
  shop.db().Insert("Kestrune_ArticleSubject", {{"d_generatedflag", 1}});
  shop.db().Execute("update Kestrune_ArticleClass set d_generatedflag = 1");
  // Starts with each value that the update should reset set to something else, so that every reset
  // shows.
  shop.AddArticle("旧", {{"d_checked", 0},
                         {"d_deleted", 1},
                         {"d_inputer", "bob"},
                         {"d_subjectid", 1},
                         {"d_templatepageid", 4},
                         {"d_filename", "a.htm"},
                         {"d_linkurl", "http://x"}});
  shop.AddArticle("别", {{"d_filename", "b.htm"}});
  // Moves the clock on, so that the d_addtime checked below cannot be left over from when the row
  // was added.
  shop.clock.Advance(60);
  const UrlParameters form = {{"d_classid", 3}, {"d_title", "新"}, {"d_content", "c"}};
  EXPECT_THAT(Do("action=update&id=1", form).text, HasSubstr("修改文章成功！"));
  const DbRow article = Article(1);
  // Three columns joined: only the title remains, as the link and file name that the form did not
  // send are emptied.
  EXPECT_EQ(article.Text("d_title") + article.Text("d_linkurl") + article.Text("d_filename"), "新");
  // The sum of 1 stands for d_checked alone; the bin flag, the subject and the template page are
  // to be 0.
  EXPECT_EQ(article.Int("d_checked") + article.Int("d_deleted") + article.Int("d_subjectid") +
                article.Int("d_templatepageid"),
            1);
  // The original inputer "bob" is replaced as well, not just the editor.
  EXPECT_EQ(article.Text("d_inputer") + article.Text("d_editor"), "adminadmin");
  EXPECT_EQ(article.Date("d_addtime"), shop.clock.Now());
  // The flag is cleared for class 3, where the form files the article, and stays set for the other
  // two.
  EXPECT_THAT(shop.Column(Sql("select d_generatedflag from Kestrune_ArticleClass order by d_id")),
              ElementsAre("1", "1", "0"));

  UrlParameters clash = form;
  clash.emplace_back("d_filename", "b.htm");
  // The name b.htm belongs to article 2, so article 1 cannot take it.
  EXPECT_EQ(Do("action=update&id=1", clash).alert(),
            "提示：您选用的文件名称b.htm已经存在，请更改！");
  // Saving article 2 under the name it already has is no clash.
  EXPECT_EQ(Do("action=update&id=2", clash).alert(), "");
  EXPECT_EQ(Do("action=update&id=9", form).alert(), kBadParameter);
  // Content with [Kestrune_NexPage] is refused here, whereas the add form refuses
  // [Kestrune_NextPage].
  EXPECT_EQ(Do("action=update&id=1", {{"d_classid", 3},
                                      {"d_title", "t"},
                                      {"d_content", "[Kestrune_NexPage]"},
                                      {"d_pagenationtype", 2}})
                .alert(),
            "提示：手动分页必需设置在需要分页的地方加上分页符“[Kestrune_NextPage]”的大小！");
  EXPECT_EQ(shop.Count("Kestrune_Article"), 2);
}

TEST_F(Articles, TheListFiltersByTitleStateAndTheClassItself) {
  shop.AddArticle("甲 in news", {{"d_classid", 1}});
  shop.AddArticle("乙 in domestic", {{"d_classid", 2}, {"d_checked", 0}, {"d_topflag", 1}});
  shop.AddArticle("丙 unfiled", {{"d_classid", 7}, {"d_titleprefix", 2}});
  shop.AddArticle("丁 recycled", {{"d_deleted", 1}});
  const std::string all = Do("").text;
  // The newest article comes first; the d_topflag of 乙 does not lift it above 丙.
  EXPECT_THAT(all, ContainsRegex("丙.*乙.*甲"));
  // Class 7 does not exist, so the article is listed as belonging to no class. Its title prefix 2
  // is shown as 组图.
  EXPECT_THAT(all, HasSubstr("[不属于任何分类] <font color=blue>[组图]</font>丙"));
  EXPECT_THAT(all, Not(HasSubstr("丁")));
  // Article 乙 is in subclass 2, which a filter on class 1 does not take in.
  EXPECT_THAT(Do("qclass=1").text, AllOf(HasSubstr("甲"), Not(HasSubstr("乙 in"))));
  EXPECT_THAT(Do("qcheckstate=false").text, AllOf(HasSubstr("乙"), Not(HasSubstr("甲 in"))));
  // A class filter that is no number is ignored, and the title filter still applies.
  EXPECT_THAT(Do("qtitle=un&qclass=x").text, AllOf(HasSubstr("丙"), Not(HasSubstr("甲 in"))));
  EXPECT_THAT(Do("qtitle=none").text,
              AllOf(HasSubstr("暂无此类数据！"), Not(HasSubstr("selection"))));
  EXPECT_THAT(Do("action=recycle&qcheckstate=true&qclass=3").text,
              AllOf(HasSubstr("丁"), Not(HasSubstr("丙 unfiled"))));

  // Two titles contain "in", so one row per page gives a second page. Its link has to carry the
  // whole search, empty filters included.
  shop.SetConfig({{"d_listnum", 1}});
  EXPECT_THAT(Do("qtitle=in").text, HasSubstr("?m=admin_article&amp;qtitle=in&amp;qcheckstate=&amp;"
                                              "qclass=&amp;Page=2"));

  // A search from any other page leads to the list rather than repeating that page's action.
  EXPECT_THAT(Do("action=recycle").text,
              HasSubstr("<form action='?m=admin_article&amp;action=recycle' method=post"));
  EXPECT_THAT(Do("action=moveall").text, HasSubstr("<form action='?m=admin_article' method=post"));
}

TEST_F(Articles, StateActionsChangeTheTickedArticles) {
  for (int n = 0; n < 3; ++n) shop.AddArticle("文", {{"d_classid", 3}, {"d_editor", "bob"}});
  // The steps run in this order on the same three articles, each starting from what the last one
  // left. After uncheck the editors of 1 and 3 are empty, which gives " bob "; check then writes
  // admin there, del clears their approval, and reback needs the articles that del put in the bin.
  const struct {
    const char* action;
    SqlName column;
    const char* after;
  } steps[] = {
      {"settop", "d_topflag", "1 0 1"},
      {"unsettop", "d_topflag", "0 0 0"},
      {"setrecommend", "d_recommendflag", "1 0 1"},
      {"unsetrecommend", "d_recommendflag", "0 0 0"},
      {"uncheck", "d_editor", " bob "},
      {"check", "d_editor", "admin bob admin"},
      {"del", "d_checked", "0 1 0"},
      {"reback", "d_deleted", "0 0 0"},
  };
  for (const auto& [action, column, after] : steps) {
    SCOPED_TRACE(action);
    shop.db().Execute("update Kestrune_ArticleClass set d_generatedflag = 1");
    EXPECT_THAT(Do(std::string("action=") + action, {{"selectdel", "1, 3"}}).text,
                HasSubstr("成功！"));
    const std::vector<std::string> values = Column(column);
    EXPECT_EQ(values[0] + " " + values[1] + " " + values[2], after);
  }
  // One bad item refuses the whole list, unlike in the class actions, which drop it and go on.
  for (const char* bad : {"", "1,,3", "1, x"}) {
    EXPECT_EQ(Do("action=del", {{"selectdel", bad}}).alert(), "提示：请先选择记录再操作！");
  }
  EXPECT_EQ(Do("action=settop", {{"selectdel", "1, 9"}}).alert(), "提示：数据库连接错误！");
  // Article 1 exists but is unchanged: a list with one missing id has no effect at all.
  EXPECT_THAT(Column("d_topflag"), ElementsAre("0", "0", "0"));
}

TEST_F(Articles, TheRecycleBinKeepsArticlesUntilItIsEmptied) {
  shop.AddArticle("live");
  shop.AddArticle("waiting", {{"d_checked", 0}});
  shop.AddArticle("binned", {{"d_deleted", 1}});
  shop.db().Insert("Kestrune_ArticleComment", {{"d_infoid", 3}, {"d_comment", "c"}});

  Do("action=checkall");
  EXPECT_THAT(Column("d_checked"), ElementsAre("1", "1", "1"));
  Do("action=delall");
  EXPECT_THAT(Column("d_deleted"), ElementsAre("1", "1", "1"));
  Do("action=rebackall");
  EXPECT_THAT(Column("d_deleted"), ElementsAre("0", "0", "0"));
  // Binning articles 1 and 2 took away their approval and restoring them does not return it.
  // Article 3 was in the bin before delall and kept its own.
  EXPECT_THAT(Column("d_checked"), ElementsAre("0", "0", "1"));
  Do("action=del", {{"selectdel", "1, 3"}});
  // Purges article 1 alone, so that the following empty still has article 3 to remove.
  Do("action=delrecycle", {{"selectdel", "1"}});
  EXPECT_THAT(Do("action=empty").text, HasSubstr("清空回收站成功！"));
  EXPECT_THAT(Column("d_title"), ElementsAre("waiting"));
  // The comment belonged to article 3 and stays in its table after the article is purged.
  EXPECT_EQ(shop.Count("Kestrune_ArticleComment"), 1);
}

TEST_F(Articles, MovingAllArticlesOfClasses) {
  shop.AddArticle("a", {{"d_classid", 1}});
  shop.AddArticle("b", {{"d_classid", 2}, {"d_deleted", 1}});
  shop.AddArticle("c", {{"d_classid", 3}});
  // The closed class is refused both as a source and as a target, and an item that is no number
  // counts as nothing chosen.
  const std::pair<UrlParameters, const char*> refusals[] = {
      {{{"d_toid", 3}}, "提示：请先选择需要移动的文章分类！"},
      {{{"d_fromid", 2}}, "提示：请先选择需要的目标分类！"},
      {{{"d_fromid", "1-, 2"}, {"d_toid", 3}}, "提示：当前分类不能选择红色的分类！"},
      {{{"d_fromid", 2}, {"d_toid", "1-"}}, "提示：目标分类不能选择红色的分类！"},
      {{{"d_fromid", "2, x"}, {"d_toid", 3}}, "提示：请先选择需要移动的文章分类！"},
      {{{"d_fromid", 2}, {"d_toid", "3x"}}, "提示：请先选择需要的目标分类！"},
  };
  for (const auto& [form, message] : refusals)
    EXPECT_EQ(Do("action=savemove", form).alert(), message);
  EXPECT_THAT(Do("action=moveall").text, HasSubstr("value='1-'"));
  // The target class 3 may be among the sources; its own article simply stays where it is.
  EXPECT_THAT(Do("action=savemove", {{"d_fromid", "2, 3"}, {"d_toid", 3}}).text,
              HasSubstr("批量移动文章操作成功！"));
  // Article 2 is moved although it is in the bin, and class 1, which was not chosen, keeps its
  // article.
  EXPECT_THAT(Column("d_classid"), ElementsAre("1", "3", "3"));
}

TEST_F(Articles, BatchMovesAndCopiesInTwoSteps) {
  shop.AddArticle("a", {{"d_classid", 3}, {"d_clicktimes", 5}, {"d_commentnum", 2}});
  shop.AddArticle("b", {{"d_classid", 3}, {"d_checked", 0}});
  EXPECT_EQ(Do("action=copysome").alert(), "提示：请先选择记录再操作！");
  // The first step changes nothing: it answers with a form that carries the ticked ids in a hidden
  // field and posts to the same action with flag=1.
  EXPECT_THAT(Do("action=copysome", {{"selectdel", "1, 2"}}).text,
              AllOf(HasSubstr("action=copysome&amp;flag=1"), HasSubstr("按住Ctrl键可以多选分类"),
                    HasSubstr("name='hiddenarticleidlist' value='1, 2'"), HasSubstr(" multiple")));

  // Posts what the form of the first step would send. An empty or odd id list stands for a form
  // that was altered or lost its choice.
  const auto second = [&](const char* action, const Value& targets, const char* ids = "1, 2") {
    return Do(std::string("action=") + action + "&flag=1",
              {{"hiddenarticleidlist", ids}, {"d_toid", targets}});
  };
  // A single closed class among the targets refuses the whole copy, including the part for class
  // 2.
  EXPECT_EQ(second("copysome", "2, 1-").alert(), "提示：选择的分类中已经设置不能添加内容！");
  EXPECT_EQ(second("copysome", "2, x").alert(), "提示：请先选择需要的目标分类！");
  EXPECT_EQ(second("copysome", 2, "1, y").alert(), "提示：请先选择记录再操作！");
  EXPECT_EQ(second("movesome", "1-").alert(), "提示：本分类不能添加内容！");
  EXPECT_EQ(second("movesome", "").alert(), "提示：请先选择需要的目标分类！");
  // None of the refused steps above may have copied anything.
  EXPECT_EQ(shop.Count("Kestrune_Article"), 2);

  EXPECT_THAT(second("copysome", "2, 3").text, HasSubstr("批量复制成功！"));
  // Copies are made class by class: rows 3 and 4 are articles 1 and 2 in class 2, rows 5 and 6 the
  // same two in class 3.
  EXPECT_THAT(Column("d_classid"), ElementsAre("3", "3", "2", "2", "3", "3"));
  // Each copy keeps the approval of its original, while the clicks and comment counts checked next
  // start again at 0.
  EXPECT_THAT(Column("d_checked"), ElementsAre("1", "0", "1", "0", "1", "0"));
  EXPECT_THAT(Column("d_clicktimes"), ElementsAre("5", "0", "0", "0", "0", "0"));
  EXPECT_THAT(Column("d_commentnum"), ElementsAre("2", "0", "0", "0", "0", "0"));

  second("recommendsome", 2, "1");
  // Recommending adds a flagged copy as article 7 and leaves article 1 itself unflagged.
  EXPECT_THAT(Column("d_recommendflag"), ElementsAre("0", "0", "0", "0", "0", "0", "1"));
  second("movesome", 2, "1, 2");
  // Moving changes articles 1 and 2 in place, so there are still seven rows; the last 2 is the
  // recommended copy.
  EXPECT_THAT(Column("d_classid"), ElementsAre("2", "2", "2", "2", "3", "3", "2"));
}

TEST_F(Articles, StoredTextsCannotRunInTheConsoleOrTheArticlePage) {
  shop.AddArticle(kHostileText, {{"d_classid", 3}, {"d_inputer", kHostileText}});
  // Class names appear in the list, the edit form and the move form, so they get the same text as
  // the title.
  shop.db().Execute("update Kestrune_ArticleClass set d_name = ?", kHostileText);
  for (const std::string query :
       {"", "qtitle=%3Cscript%3E", "action=edit&id=1", "action=moveall", "action=recycle"}) {
    EXPECT_THAT(Do(query).text, Not(HasSubstr("<script>x()"))) << query;
  }
  // Accepted ids are repeated in a hidden field of the answer, so this text is posted in their
  // place.
  EXPECT_THAT(Do("action=movesome", {{"selectdel", kHostileText}}).text,
              Not(HasSubstr("<script>x()")));
  shop.SetPage("read", "articledetail", "<title>{gt_title}</title>{title}");
  // The title is printed twice, inside the title element and in the body, and has to be escaped in
  // both.
  EXPECT_THAT(
      visitor.Get("?t=read&articleid=1").text,
      AllOf(HasSubstr("<title>&#39;&quot;&gt;&lt;script&gt;"), Not(HasSubstr("<script>x()"))));
}

}  // namespace
}  // namespace kestrune
