/*
 * Runs the article collector from end to end: console requests make the shop read a NewsSite on
 * loopback, and the checks compare the answers and the stored rows. The tests at the top need no
 * shop and call the link, rule and markup functions directly. The others share the Collector
 * fixture, where AddProject stores the rules, RunProject plays the list steps and then the content
 * queue, and LogRow and ArticleOf lead from an address to its log row and its article. A content
 * step names its page by log id, so a test that skips the list step inserts the log row itself.
 */
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>

#include "admin/collector/collected_html.h"
#include "admin/collector/remote_pages.h"
#include "core/schema.h"
#include "news_site.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/regex.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

// This query string leads to the module that keeps projects, tests their rules and serves
// previews; the next one leads to the module that runs the steps and shows the log.
constexpr char kProjects[] = "?m=admin_articlecollectset";
constexpr char kLog[] = "?m=admin_articlecollect";

// A relative link is joined to the folder of its page, with surplus steps upwards ignored. A
// javascript or file address resolves to an empty string, and a second http inside a query leaves
// a full address as it is.
TEST(CollectorRules, ResolveLinksAgainstThePageTheyStandOn) {
  const struct {
    const char* link;
    const char* url;
    // Stands in where a case gives no base. The port has to survive into the result, while the
    // file name, here with {page} still unfilled, is dropped: a.htm becomes /news/a.htm.
    const char* base = "http://h.cn:81/news/list_{page}.htm";
  } cases[] = {
      {"/a.htm", "http://h.cn:81/a.htm"},
      {"a.htm", "http://h.cn:81/news/a.htm"},
      {"../b/a.htm", "http://h.cn:81/b/a.htm"},
      {"../../../a.htm", "http://h.cn:81/a.htm"},  // nothing lies above the root
      {"https://o.cn/x?u=http://y", "https://o.cn/x?u=http://y"},
      {"javascript://%0aalert(1)", ""},
      {"file:///etc/passwd", ""},
      {"a.htm", "http://h.cn/a.htm", "http://h.cn"},  // an address without a path
      {"../a.htm", "http://h.cn/a.htm", "http://h.cn"},
  };
  for (const auto& [link, url, base] : cases) EXPECT_EQ(ResolveLinkUrl(base, link), url) << link;
}

// Square brackets, dot, question mark and plus stand for themselves in a rule, while {id} and {c}
// are wildcards, so the 5 in news/5.htm is not accepted for [0-9]. Round brackets stay live as
// groups, which rules such as d_idurl rely on, and one left open throws.
TEST(CollectorRules, ARuleMatchesItsSpecialCharactersLiterally) {
  const Regex rule = RulePattern("news/[0-9].htm?id={id}&c={c}+");
  EXPECT_EQ(rule.FindAll("news/[0-9].htm?id=12&c=xy+").size(), 1u);
  EXPECT_TRUE(rule.FindAll("news/5.htm?id=12&c=xy+").empty());
  EXPECT_TRUE(rule.FindAll("news/[0-9]xhtmid=12&c=xy+").empty());
  EXPECT_THROW(RulePattern("(a"), InvalidRegex);
}

// The depth of the tree decides, not the number of tags left open: 3000 unclosed paragraphs end up
// side by side and pass, while 3000 unclosed div elements sit inside one another and are refused.
TEST(CollectorMarkup, OnlyMarkupThatNestsWithoutEndIsRefused) {
  const struct {
    const char* markup;  // repeated 3000 times
    bool refused;
  } cases[] = {
      {"<p>段", false},
      {"<p><font color=red>字</p>", false},
      {"<div><span>字</div>", false},
      {"<b><i>字</b></i>", false},
      {"<ul><li>一<li>二</ul>", false},
      {"<table><tr><td>一<td>二</table>", false},
      {"<script>if (a<b) x('<div>');</script>", false},
      {"<div>", true},
      {"<b id=1><b id=2>", true},
      // What the parser opens again, or keeps open, where a naive count of tags closes it.
      {"<p><b><div></div><i></p>", true},
      {"<font color=1><font color=2><a href=1>字", true},
      {"<script><!--<script></script><textarea></script><ul>", true},
      {"<select><input><a href=2><marquee>", true},
  };
  for (const auto& [markup, refused] : cases) {
    std::string html;
    for (int i = 0; i < 3000; ++i) html += markup;
    // Both formats read the same markup and have to agree on what they refuse.
    for (const bool text : {false, true}) {
      const auto clean = [&] {
        return text ? CollectedText(html) : CleanCollectedHtml(html, "http://h.cn/a.htm");
      };
      if (refused) {
        EXPECT_THROW(clean(), UnreadableMarkup) << markup;
      } else {
        EXPECT_NO_THROW(clean()) << markup;
      }
    }
  }
}

// Drawings and formulas go with all they hold, and tag soup inside them, on which the parser's own
// checks once ended the program, is cleaned like any other.
TEST(CollectorMarkup, DrawingsAndFormulasGoWithAllTheyHold) {
  // 3000 shapes side by side make a long drawing but not a deep one, so it has to vanish from the
  // paragraph without being refused.
  std::string drawing = "<p>a<svg>";
  for (int i = 0; i < 3000; ++i) drawing += "<path d=\"M0\"/>";
  drawing += "</svg>b</p>";
  const struct {
    std::string markup;
    const char* cleaned;
    const char* text = nullptr;
  } cases[] = {
      {"<svg><html><title><select></select></body>", ""},
      {"<table><svg><select><desc><select><caption>", "<table><caption></caption></table>"},
      {"<p>a<math><mtext><table><td><svg><desc><select><caption>b</math>c", "<p>a</p>",
       "<BR>abc<BR>"},
      {"<SvG/>a<MATH><annotation-xml encoding=\"text/html\"><div>x<table><td>y</annotation-xml>"
       "</MATH>b",
       "a"},
      {"<p>a<svg viewBox=\"0 0 9 9\"><path d=\"M0\"/><text>字</text></svg>b</p>", "<p>ab</p>",
       "<BR>a字b<BR>"},
      {"<p>a<Math><mi>x</mi></MATH >b<svg/>c</p>", "<p>abc</p>"},
      {"<p>a<svg><foreignObject><div>x</div></foreignObject></svg>b</p>", "<p>ab</p>"},
      {"<p>a<svg><svg><rect/></svg><p>x</svg>y</p>", "<p>ay</p>"},
      {"<table><tr><td>a<svg><rect/></svg>b</td></tr></table>",
       "<table><tbody><tr><td>ab</td></tr></tbody></table>"},
      {"<select><option>1<svg>2</svg></select>b", "b"},
      {"<div>a<svg><path d=\"M0\"></div><p>b</p>", "<div>a</div><p>b</p>"},  // never closed
      {"<svg-icon>a</svg-icon><mathbox>b</mathbox>", "ab"},
      {drawing, "<p>ab</p>"},
  };
  for (const auto& [markup, cleaned, text] : cases) {
    EXPECT_EQ(CleanCollectedHtml(markup, "http://h.cn/a.htm"), cleaned) << markup;
    // The formats differ on purpose-built cases: cleaned markup loses the words inside a drawing
    // and gives ab, where the text format keeps them and gives a字b. A null text leaves that format
    // unchecked.
    if (text) {
      EXPECT_EQ(CollectedText(markup), text) << markup;
    }
  }
}

// ShopTest supplies the shop and the admin and visitor sessions. GoogleTest builds a new fixture
// for each test, so the site's request counts and its promises start afresh.
class Collector : public ShopTest {
 protected:
  // The class is created through shop, which belongs to the base and is therefore ready when this
  // initializer runs.
  Collector() : class_id(shop.AddArticleClass("采集")) {}

  // Fields named in changes replace those of a form that works. The new id is read back as the
  // highest one, so no other project may be added between the post and the query.
  std::int64_t AddProject(const UrlParameters& changes = {}) {
    admin.Post(std::string(kProjects) + "&action=addsave", NewsProject(site, class_id, changes));
    return shop.db().Int("select max(d_id) from Kestrune_CollectProject");
  }

  // What the run page does, step after step: every list page of the project, then the content
  // queue, highest id first and further pages after their first.
  std::vector<std::string> RunProject(std::int64_t project, const std::string& option = "all") {
    // The answers are scripts for the run page, so progress is read from the calls inside them:
    // ids to queue, ids of further pages with their kind, and the closing message, whose last
    // argument is true while another list page should follow.
    static const Regex kAdded(R"(parent\.addDataID\('(\d+)')");
    static const Regex kPages(R"(parent\.addDataID2\('([\d,]+)', '(\w*)'\))");
    static const Regex kReturn(R"(parent\.doReturn\('\w+','([^']*)'(?:,(\w+))?\))");
    std::vector<std::string> messages;
    std::deque<std::pair<std::string, std::string>> queue;  // log id and kind
    for (int page = 1;; ++page) {
      const Answer answer =
          admin.Get(std::string(kLog) + "&action=gettinglist&projectid=" + std::to_string(project) +
                    "&projectpage=" + std::to_string(page) + "&doflag=" + option);
      for (const RegexMatch& id : kAdded.FindAll(answer.text)) {
        // Ids arrive in page order, and putting each in front turns them round: 1, 2, 3 from the
        // first page and 4, 5 from the second leave the queue as 5, 4, 3, 2, 1.
        queue.emplace_front(std::string(id.groups[0]), "");
      }
      const std::vector<RegexMatch> done = kReturn.FindAll(answer.text);
      EXPECT_EQ(done.size(), 1u) << answer.text;
      // Without this return, an answer that lacks its closing call would make the next line read
      // an element that does not exist.
      if (done.size() != 1) return messages;
      messages.emplace_back(done[0].groups[0]);
      // A missing flag ends the listing just as false does. With the option "list" the links are
      // logged but not queued, so the second loop then has nothing to do.
      if (done[0].groups[1] != "true") break;
    }
    while (!queue.empty()) {
      // This has to be a copy, since inserting into the middle of a deque invalidates references
      // to its elements. The entry itself stays in front until the end of the round, which keeps
      // begin() + 1 valid.
      const auto [id, kind] = queue.front();
      const Answer answer = admin.Get(std::string(kLog) + "&action=gettingcontent&dataid=" + id +
                                      "&dataflag=" + kind + "&doflag=");
      for (const RegexMatch& added : kPages.FindAll(answer.text)) {
        for (const std::string& page : Split(added.groups[0], ",")) {
          // Each page goes directly behind the current entry, so the last one named runs first:
          // the list 9,8 is run as 8 and then 9, before the next article.
          queue.emplace(queue.begin() + 1, page, std::string(added.groups[1]));
        }
      }
      const std::vector<RegexMatch> done = kReturn.FindAll(answer.text);
      EXPECT_EQ(done.size(), 1u) << answer.text;
      // An answer without its closing call still adds an empty message, so there is one message
      // for each step.
      messages.emplace_back(done.empty() ? "" : std::string(done[0].groups[0]));
      queue.pop_front();
    }
    return messages;
  }

  // Finds the row by its full address, so the path must have been logged before. In d_flag, 0 is a
  // waiting row, 2 one whose title was already there or that was set so by hand, and 3 a failed
  // one.
  DbRow LogRow(const std::string& path) {
    return shop.db()
        .First("select * from Kestrune_CollectLog where d_url = ?", site.Url(path))
        .value();
  }

  // Follows d_fileid from the log row to the article, so it suits pages whose content step has
  // stored one.
  DbRow ArticleOf(const std::string& path) {
    return shop.Row("Kestrune_Article", LogRow(path).Int("d_fileid"));
  }

  NewsSite site;
  const std::int64_t class_id;
};

TEST_F(Collector, ProjectsAreAddedChangedCopiedAndDeletedWithTheirLog) {
  // A rule loses the blanks in front but keeps the line break at its end, which can be part of the
  // text it has to find in a page.
  const std::int64_t id = AddProject({{"d_name", kHostileText}, {"d_header", "  <b>\n"}});
  EXPECT_EQ(shop.Row("Kestrune_CollectProject", id).Text("d_header"), "<b>\n");
  EXPECT_FALSE(admin.Get(kProjects).Has(kHostileText));
  EXPECT_TRUE(admin.Get(kProjects).Has("&#39;&quot;&gt;&lt;script&gt;"));
  // The file name index.htm is part of the project's row in the list, so its presence tells
  // whether the name filter let that row through.
  EXPECT_TRUE(admin.Get(std::string(kProjects) + "&sp_name=" + "script").Has("index.htm"));
  EXPECT_FALSE(admin.Get(std::string(kProjects) + "&sp_name=none").Has("index.htm"));

  const Answer changed =
      admin.Post(std::string(kProjects) + "&action=modisave&id=" + std::to_string(id),
                 NewsProject(site, class_id, {{"d_name", "甲"}}));
  EXPECT_TRUE(changed.Has("数据修改保存成功！"));
  EXPECT_EQ(admin.Get(std::string(kProjects) + "&action=copy&id=" + std::to_string(id)).alert(),
            "已拷贝一个项目！");
  EXPECT_THAT(shop.Column(Sql("select d_name from Kestrune_CollectProject order by d_id")),
              ElementsAre("甲", "甲_拷贝"));

  // This row shows whether a deleted project takes its log along. The x sent among the ids must be
  // passed over without stopping the deletion of the valid one.
  shop.db().Insert("Kestrune_CollectLog", {{"d_projectid", id}, {"d_url", "http://x/1.htm"}});
  admin.Post(std::string(kProjects) + "&action=del",
             {{"checkid", std::to_string(id)}, {"checkid", "x"}});
  EXPECT_THAT(shop.Column(Sql("select d_name from Kestrune_CollectProject")),
              ElementsAre("甲_拷贝"));
  EXPECT_EQ(shop.Count("Kestrune_CollectLog"), 0);

  // Not a number, no such row, empty, and a fraction: these ids end in the same message.
  for (const char* action : {"modi&id=x", "modisave&id=99", "copy&id=", "test&id=1.5"}) {
    EXPECT_EQ(admin.Get(std::string(kProjects) + "&action=" + action).alert(),
              "无效的ID号，请点击页面链接操作！")
        << action;
  }
}

TEST_F(Collector, TheRuleTestShowsWhatEachRuleCutOutWithoutRunningIt) {
  const Answer test =
      admin.Get(std::string(kProjects) + "&action=test&id=" + std::to_string(AddProject()));
  // What the rules cut out is foreign markup shown inside the console, so it has to appear
  // encoded.
  EXPECT_TRUE(test.Has("&lt;img src=x onerror=alert(1)&gt;标题一")) << test.text;
  EXPECT_TRUE(test.Has("&lt;b&gt;记者&lt;/b&gt;"));
  EXPECT_TRUE(
      test.Has("<iframe sandbox=allow-same-origin "
               "src='?m=admin_articlecollectset&amp;action=preview&amp;file=list'"));

  // The fetched pages are shown through a frame. The sandbox in the response header also applies
  // when the preview's address is opened outside that frame.
  const std::string preview = std::string(kProjects) + "&action=preview&file=";
  const Answer list = admin.Get(preview + "list");
  EXPECT_EQ(list.headers.Get("Content-Security-Policy"), "sandbox");
  // Links are rewritten to full addresses, because the browser would otherwise resolve them
  // against the shop. The page's a1.htm and ../news/a3.htm both end up under /news/.
  EXPECT_TRUE(list.Has("<a href=\"" + site.Url("/news/a1.htm") + "\">一</a>")) << list.text;
  EXPECT_TRUE(list.Has("<a href=\"" + site.Url("/news/a3.htm") + "\">三</a>"));
  // The preview keeps the page's scripts, which is why it needs the sandbox. A visitor gets none
  // of it, and no file of that name lies in the shop's folder.
  EXPECT_TRUE(admin.Get(preview + "content").Has("<SCRIPT>alert(1)</SCRIPT>"));
  EXPECT_FALSE(visitor.Get(preview + "content").Has("SCRIPT"));
  EXPECT_FALSE(std::filesystem::exists(shop.folder().path() + "/Kestrune_content.htm"));

  admin.Get(kProjects);  // the list clears the previews
  EXPECT_FALSE(admin.Get(preview + "content").Has("SCRIPT"));
}

// The alert names the first rule that fails in the order in which a run needs them. A 404 page
// still counts as a page, so a wrong file name shows up as a missing list header, while a refused
// connection is blamed on the address. An invalid link rule, one that matches nothing and an empty
// list footer share one message.
TEST_F(Collector, TheRuleTestNamesTheFirstRuleThatFailed) {
  const struct {
    UrlParameters changes;
    std::string message;
  } cases[] = {
      {{{"d_firstfilename", "gone.htm"}, {"d_pageheader", "<!--x-->"}},
       "提示：未找到列表页头关键字，请重新设置“分页去头关键字”！"},
      {{{"d_pageheader", "<!--x-->"}}, "提示：未找到列表页头关键字，请重新设置“分页去头关键字”！"},
      {{{"d_pagefooter", "<!--x-->"}}, "提示：未找到列表页尾关键字，请重新设置“分页去尾关键字”"},
      {{{"d_idurl", "href=\"({c}.htm\""}},
       "提示：“内容页链接匹配”设置不对或者网络连接问题，请检测！"},
      {{{"d_idurl", "nothing{id}"}}, "提示：“内容页链接匹配”设置不对或者网络连接问题，请检测！"},
      {{{"d_pagefooter", ""}}, "提示：“内容页链接匹配”设置不对或者网络连接问题，请检测！"},
      {{{"d_footer", ""}}, "提示：未找到内容页标题前关键字，请重新设置！"},
      {{{"d_author2", "</em>"}}, "提示：未找到内容页作者后关键字，请重新设置！"},
      {{{"d_content2", "<!--x-->"}}, "提示：未找到内容页内容后关键字，请重新设置！"},
      {{{"d_pageurl", "http://127.0.0.1:1/{page}.htm"}, {"d_firstdiff", 0}},
       "提示：列表页的地址http://127.0.0.1:1/1.htm不对或者网络连接问题，请检测！"},
  };
  for (const auto& [changes, message] : cases) {
    const std::int64_t id = AddProject(changes);
    EXPECT_EQ(admin.Get(std::string(kProjects) + "&action=test&id=" + std::to_string(id)).alert(),
              message);
  }
  // A rule test must not log links, since a later run stops at links it finds in the log.
  EXPECT_EQ(shop.Count("Kestrune_CollectLog"), 0);
}

// Page 1 logs a1, a2 and a3 and passes over the repeated a1 and the javascript link, page 2 logs
// a4 and a5, and page 3 is a 404 page that ends the listing. The queue then runs backwards: a5
// lacks the article marks, a4 has the title already in the shop, a3 is stored, a2 is stored
// together with two further pages, and a1 comes last. That makes three list messages and seven
// content messages.
TEST_F(Collector, ARunCollectsEveryNewArticleOnceWithItsPagesAndPictures) {
  shop.AddArticle("旧闻");
  const std::int64_t project = AddProject();
  EXPECT_THAT(RunProject(project),
              ElementsAre("成功(有3个新的需要获取的内容资料)", "成功(有2个新的需要获取的内容资料)",
                          "未找到列表页头关键字", "未找到内容页头关键字", "成功：标题重复",
                          "成功：新增", "成功：新增", "成功：新增", "成功：新增", "成功：新增"));
  // Sorting by id shows the order in which the articles were stored. The number in brackets
  // appears on the article with several pages and not on the others.
  EXPECT_THAT(
      shop.Column(
          Sql("select d_title from Kestrune_Article where d_classid = ? order by d_id", class_id)),
      ElementsAre("标题三", "标题二(1)", "标题二(2)", "标题二(3)",
                  "<img src=x onerror=alert(1)>标题一"));
  EXPECT_EQ(LogRow("/news/a5.htm").Int("d_flag"), 3);
  EXPECT_EQ(LogRow("/news/a4.htm").Int("d_flag"), 2);
  EXPECT_EQ(LogRow("/news/a2_3.htm").Int("d_pagenext"), 3);
  // The address a3.htm redirects, and the log keeps the address of the link although the text
  // comes from the target.
  EXPECT_EQ(ArticleOf("/news/a3.htm").Text("d_content"), "转来的");

  const DbRow first = ArticleOf("/news/a1.htm");
  EXPECT_EQ(first.Text("d_author"), "<b>记者</b>");
  EXPECT_EQ(first.Text("d_inputer"), "admin");
  const std::vector<std::string> copies = Split(first.Text("d_uploadfiles"), "|");
  // This is an ASSERT because the following lines index both copies.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(first.Text("d_picurl"), copies[0]);
  EXPECT_EQ(first.Int("d_titleprefix"), 1);
  // The bytes tell the copies apart: img/11.jpg comes first and is also the lead picture,
  // img/1.jpg second. Mixing up the two similar names would show here.
  EXPECT_EQ(ReadFile(shop.folder().path() + "/" + copies[0]), "eleven");
  EXPECT_EQ(ReadFile(shop.folder().path() + "/" + copies[1]), "one");
  // The article uses 1.jpg as a picture and again as the target of a link, yet it may be fetched
  // only once.
  EXPECT_EQ(site.Requests("/news/img/1.jpg"), 1);
  // Pictures that could not be copied keep their full address. Scripts, event handlers and the
  // javascript target are gone, the line break before /admin.asp is cut and its ampersand encoded,
  // and the style written with an escape is dropped while the plain colour stays.
  const std::string content = first.Text("d_content");
  EXPECT_EQ(content, "<p>正文一</p><img src=\"" + copies[1] + "\"><img src=\"" + copies[0] +
                         "\"> <a href=\"" + copies[1] + "\">大图</a><img src=\"" +
                         site.Url("/news/img/missing.jpg") + "\"><img src=\"" +
                         site.Url("/news/pic.png") + "\"><a>链接</a><img src=\"" +
                         site.Url("/news/x.gif") + "\"><p>尾段</p><img src=\"" +
                         site.Url("/admin.asp?m=admin_article&amp;action=delall") +
                         "\"><b>粗</b><i style=\"color:red\">红</i>");

  // Nothing has changed on the site, so the next run stops at the first link.
  EXPECT_THAT(RunProject(project), ElementsAre("成功(有0个新的需要获取的内容资料)"));
  // The title is stored as it came, so encoding is up to the pages that show it, here the shop's
  // article page and the console's log.
  const Answer page = visitor.Get("?t=articledetail&articleid=" + first.Text("d_id"));
  EXPECT_FALSE(page.Has("<img src=x onerror")) << page.text;
  EXPECT_TRUE(page.Has("正文一"));
  EXPECT_FALSE(admin.Get(kLog).Has("<img src=x onerror"));
}

TEST_F(Collector, TheTextFormatKeepsOnlyTextAndBreaks) {
  // The listing logs the links without collecting them, which leaves a1 untouched for the single
  // steps.
  RunProject(AddProject(), "list");
  const std::string step = std::string(kLog) + "&action=gettingcontent&dataflag=select&dataid=" +
                           LogRow("/news/a1.htm").Text("d_id");
  // The same row is collected twice: the first step adds the article and the second overwrites it,
  // so the count at the end is still 1. The 0 in doflag asks for text although the project itself
  // is set to 1.
  EXPECT_THAT(admin.Get(step + "&doflag=0").text, HasSubstr("成功：手动新增"));
  EXPECT_THAT(admin.Get(step + "&doflag=0").text, HasSubstr("成功：重获取"));
  EXPECT_EQ(ArticleOf("/news/a1.htm").Text("d_content"), "<BR>正文一<BR> 大图链接<BR>尾段<BR>粗红");
  EXPECT_EQ(shop.Count("Kestrune_Article"), 1);
}

TEST_F(Collector, ALongArticleInSloppyMarkupIsCollectedWhole) {
  const std::int64_t project = AddProject();
  // The site's list pages do not link to long.htm, so its log row is made by hand.
  const std::int64_t row = shop.db().Insert(
      "Kestrune_CollectLog", {{"d_projectid", project}, {"d_url", site.Url("/news/long.htm")}});
  // The second round collects the same row again and gets a different success message, so the
  // check compares just the part both have in common.
  for (const char* format : {"1", "0"}) {
    const Answer answer = admin.Get(
        std::string(kLog) + "&action=gettingcontent&dataflag=select&dataid=" + std::to_string(row) +
        "&doflag=" + format);
    EXPECT_THAT(answer.text, HasSubstr("parent.doReturn('data','成功")) << format;
    const std::string content = ArticleOf("/news/long.htm").Text("d_content");
    EXPECT_GT(content.size(), 100000u);
    // The site counts its paragraphs from 0 to 10499 and writes the number into the even ones, so
    // 10498 is the last to be seen. With the closing paragraph it shows that the end was not cut
    // off.
    EXPECT_THAT(content, HasSubstr("第10498段"));
    EXPECT_THAT(content, HasSubstr("末段"));
  }
}

TEST_F(Collector, LinksThatDifferOnlyInLetterCaseAreLoggedApart) {
  // The address holds no {page}, so each page number leads to the same list.
  const std::int64_t project =
      AddProject({{"d_pageurl", site.Url("/cased/list.htm")}, {"d_firstdiff", 0}});
  // The same page again as page 2 meets the links already logged, and ends the run.
  EXPECT_EQ(RunProject(project, "list").size(), 2u);
  EXPECT_THAT(
      shop.Column(Sql("select d_url from Kestrune_CollectLog order by d_id")),
      ElementsAre(site.Url("/cased/A2.htm"), site.Url("/cased/a2.htm"), site.Url("/cased/B3.htm")));
}

TEST_F(Collector, TheLogOfAnOlderShopIsUpgradedToTellCaseApartAndDateItsRows) {
  // This definition serves twice, to create the table in place of the current one and then to fill
  // it with rows.
  const DbTable older = DbTable("Kestrune_CollectLog")
                            .Key()
                            .Integer("d_projectid d_flag d_fileid")
                            .Integer("d_pagenext", -1)
                            .Date("d_date")
                            .Text("d_url d_title")
                            .Index("d_projectid d_flag");
  DbConnection& connection = shop.db().connection();
  connection.Run("drop table Kestrune_CollectLog", {});
  for (const std::string& statement : older.CreateStatements(shop.db().address().engine)) {
    connection.Run(statement, {});
  }
  const DateTime logged = DateTime::Parse("2024-03-02 12:00:00").value();
  shop.db().Insert(older, {{"d_projectid", 7}, {"d_url", "http://h.cn/A.htm"}, {"d_date", logged}});
  // Deleting this row leaves the highest key ever given above the highest key still stored. An
  // upgrade that copied the rows but lost the key counter would give the same key out again.
  const std::int64_t last =
      shop.db().Insert(older, {{"d_projectid", 7}, {"d_url", "http://h.cn/B.htm"}});
  shop.db().Execute("delete from Kestrune_CollectLog where d_id = ?", last);
  {
    // The upgrade runs in a transaction that is committed and closed before the checks read the
    // table.
    Transaction tx(shop.db());
    ASSERT_TRUE(UpgradeShopTables(shop.db(), "2"));
    tx.Commit();
  }
  EXPECT_EQ(ReadState(shop.db(), kSchemaVersionState), kSchemaVersion);

  EXPECT_EQ(
      shop.db()
          .Scalar("select d_date from Kestrune_CollectLog where d_url = ?", "http://h.cn/A.htm")
          .ToDate(),
      logged);
  // After the upgrade, addresses are compared by letter case, so a.htm no longer finds the row of
  // A.htm.
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_CollectLog where d_url = ?",
                          "http://h.cn/a.htm"),
            0);
  // A row that names only its address, as another program might add it.
  shop.db().Execute(
      "insert into Kestrune_CollectLog (d_projectid, d_url) values (7, 'http://h.cn/a.htm')");
  const DbRow added =
      shop.db()
          .First("select * from Kestrune_CollectLog where d_url = ?", "http://h.cn/a.htm")
          .value();
  EXPECT_GT(added.id(), last);  // keys are not given twice
  const std::optional<DateTime> stamped = added["d_date"].ToDate();
  ASSERT_TRUE(stamped.has_value());
  // The insert gave no date, so the database supplied it, and it has to agree with the clock the
  // shop uses; a default in another time zone would be far off. Five seconds leave room for a slow
  // run.
  EXPECT_LE(std::abs(stamped->SecondsSince(SystemClock().Now())), 5);
  EXPECT_EQ(added.Int("d_pagenext"), -1);
}

TEST_F(Collector, AHostileSiteOrRuleEndsInALoggedFailure) {
  // The page is one b followed by 1,048,576 letters a, and the rule asks for a b after four
  // choices between equal wildcards, which gives a backtracking matcher a vast number of paths to
  // try. The step has to end in a reported failure and log nothing.
  const std::int64_t huge = AddProject({{"d_pageurl", site.Url("/huge.htm")},
                                        {"d_firstdiff", 0},
                                        {"d_idurl", "({c}|{c})({c}|{c})({c}|{c})({c}|{c})b"}});
  EXPECT_THAT(RunProject(huge), ElementsAre("失败"));
  EXPECT_EQ(shop.Count("Kestrune_CollectLog"), 0);

  // The open bracket makes the rule for further pages invalid. Listing does not depend on that
  // rule, so the links are logged as usual and the failure first appears in the content step.
  const std::int64_t project = AddProject({{"d_pagenextmatch", "<div class=pages>({c}"}});
  RunProject(project, "list");
  const auto step = [&](const std::string& path) {
    return admin.Get(std::string(kLog) + "&action=gettingcontent&dataflag=&doflag=&dataid=" +
                     LogRow(path).Text("d_id"));
  };
  EXPECT_THAT(step("/news/a2.htm").text, HasSubstr("parent.doReturn('data','失败')"));
  // The failure is written to the row, which would otherwise still count as waiting.
  EXPECT_EQ(LogRow("/news/a2.htm").Int("d_flag"), 3);
  EXPECT_EQ(LogRow("/news/a2.htm").Int("d_pagenext"), 0);

  // Markup nested deeper than any article is refused, in either format, before it is walked.
  const std::int64_t deep = shop.db().Insert(
      "Kestrune_CollectLog", {{"d_projectid", project}, {"d_url", site.Url("/news/deep.htm")}});
  for (const char* format : {"1", "0"}) {
    EXPECT_THAT(admin
                    .Get(std::string(kLog) + "&action=gettingcontent&dataflag=select&dataid=" +
                         std::to_string(deep) + "&doflag=" + format)
                    .text,
                HasSubstr("parent.doReturn('data','失败')"));
  }
  EXPECT_EQ(LogRow("/news/deep.htm").Int("d_flag"), 3);

  // A write that fails leaves neither the article nor a success in the log.
  shop.db().Execute("drop table Kestrune_Article");
  EXPECT_THAT(step("/news/a3.htm").text, HasSubstr("parent.doReturn('data','失败')"));
  EXPECT_EQ(LogRow("/news/a3.htm").Int("d_flag"), 3);
  // An id that is not a number names no log row, so the answer is a general message.
  EXPECT_THAT(admin.Get(std::string(kLog) + "&action=gettingcontent&dataid=x").text,
              HasSubstr("远程获取失败"));
}

// Both addresses lead to img/1.jpg, because the two dots take back the Cyrillic folder before
// them, written with a capital in one and a small letter in the other. The picture and the link
// have to receive the same copy.
TEST_F(Collector, AnAddressInAnotherCaseBeyondAsciiPointsAtTheSameCopy) {
  const std::int64_t project = AddProject();
  const std::int64_t row = shop.db().Insert(
      "Kestrune_CollectLog", {{"d_projectid", project}, {"d_url", site.Url("/news/a6.htm")}});
  const Answer answer =
      admin.Get(std::string(kLog) +
                "&action=gettingcontent&dataflag=select&doflag=&dataid=" + std::to_string(row));
  EXPECT_THAT(answer.text, HasSubstr("parent.doReturn('data','成功：手动新增')"));
  const DbRow article = ArticleOf("/news/a6.htm");
  const std::string copy = article.Text("d_picurl");
  EXPECT_EQ(article.Text("d_content"),
            "<img src=\"" + copy + "\"><a href=\"" + copy + "\">大图</a>");
}

TEST_F(Collector, ASlowSiteHoldsUpNeitherTheShopNorOtherAdministrators) {
  const std::int64_t slow = AddProject({{"d_pageurl", site.Url("/slow.htm")}, {"d_firstdiff", 0}});
  // The list step needs a thread of its own, since its request does not return until the site is
  // released further down.
  std::future<Answer> step = std::async(std::launch::async, [&] {
    return admin.Get(std::string(kLog) + "&action=gettinglist&projectpage=1&doflag=all&projectid=" +
                     std::to_string(slow));
  });
  // Before the site has been asked, the step may not have begun to wait, and the checks that
  // follow would prove nothing.
  site.slow_asked.get_future().wait();
  EXPECT_EQ(visitor.Get("?").status, 200);
  // A write has to get through as well as a page view; a database lock held during the fetch would
  // block it here.
  AddProject({{"d_name", "在等待时"}});
  EXPECT_EQ(shop.Count("Kestrune_CollectProject"), 2);
  // The checks above use EXPECT, which carries on after a failure. Leaving the test before this
  // line would make the destructor of the future wait for a step that the site still holds up.
  site.slow_released.set_value();
  EXPECT_THAT(step.get().text,
              HasSubstr("parent.doReturn('list','成功(有0个新的需要获取的内容资料)',false)"));
}

TEST_F(Collector, TheLogListsFiltersAndChangesItsRows) {
  const std::int64_t project = AddProject();
  RunProject(project, "list");
  const std::string a1 = LogRow("/news/a1.htm").Text("d_id");
  const std::string a2 = LogRow("/news/a2.htm").Text("d_id");
  // The empty id and the x are skipped, and the valid one is still changed.
  EXPECT_EQ(admin
                .Post(std::string(kLog) + "&sp_flag=0&action=SET2",
                      {{"checkid", a1}, {"checkid", "x"}, {"checkid", ""}})
                .alert(),
            "选定数据执行指定操作成功！");
  EXPECT_EQ(LogRow("/news/a1.htm").Int("d_flag"), 2);
  // The filter value 0 selects waiting rows, so a1, which has just been set to 2, has to be
  // missing.
  const Answer waiting = admin.Get(std::string(kLog) + "&sp_flag=0");
  EXPECT_FALSE(waiting.Has(site.Url("/news/a1.htm")));
  EXPECT_TRUE(waiting.Has(site.Url("/news/a2.htm")));

  // The run page receives the waiting rows with the highest id first and an empty kind, the same
  // order RunProject uses. Rows ticked by hand get the kind "select" instead.
  const Answer run = admin.Get(std::string(kLog) + "&action=getcheckedlist0");
  EXPECT_TRUE(run.Has("a_ID.push('5');a_IDFlag.push('');a_ID.push('4')")) << run.text;
  EXPECT_TRUE(admin.Post(std::string(kLog) + "&action=getcheckedhtml0", {{"checkid", a2}})
                  .Has("a_ID.push('" + a2 + "');a_IDFlag.push('select');"));
  EXPECT_EQ(admin.Post(std::string(kLog) + "&action=dochecknew", {{"d_option", "all"}}).alert(),
            "请选择一个要获取的项目！");

  admin.Post(std::string(kLog) + "&action=del", {{"checkid", a1}});
  // The two list pages logged three and two links, and one of these five has just been deleted.
  EXPECT_EQ(shop.Count("Kestrune_CollectLog"), 4);
  EXPECT_EQ(admin.Get(std::string(kLog) + "&action=delall").alert(), "清空历史记录数据成功！");
  EXPECT_EQ(shop.Count("Kestrune_CollectLog"), 0);
}

}  // namespace
}  // namespace kestrune
