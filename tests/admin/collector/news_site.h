// A small news site in code page 936 on loopback, for the collector to read.
#pragma once

#include <future>
#include <map>
#include <mutex>
#include <string>

#include "host/http_server.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {

// Plays the foreign site: Answer picks a page by its path, counts the request and sends the text
// as GBK. Tests use Url to predict the addresses the collector stores and Requests to see how
// often it really asked.
class NewsSite {
 public:
  NewsSite();

  // The address includes the port, which is settled once the constructor has started the server.
  std::string Url(const std::string& path) const { return "http://" + server_.address() + path; }

  // How often the path was asked for.
  int Requests(const std::string& path);

  // /slow.htm answers only once this is set.
  std::promise<void> slow_released;
  // Set when the request for /slow.htm has arrived. A promise can be set only once, so a test may
  // let that path be asked for a single time.
  std::promise<void> slow_asked;

 private:
  HttpResponse Answer(const HttpRequest& request);

  // Guards requests_, which is written while requests are answered and read by the test.
  std::mutex mutex_;
  std::map<std::string, int> requests_;
  // Port 0 lets the system choose a free one. As the last member the server is destroyed first,
  // while the lock, the counts and the promises its handler uses still exist.
  HttpServer server_{"127.0.0.1:0"};
};

// The form of a project that reads the site; `changes` replace fields of the same name.
UrlParameters NewsProject(const NewsSite& site, std::int64_t class_id,
                          const UrlParameters& changes = {});

namespace news_pages {

// The link to top.htm stands above the list mark, outside the part the rules cut out, so it would
// be logged if d_pageheader were ignored.
inline std::string ListPage(const std::string& links) {
  return "<html><body><a href=\"top.htm\">顶部</a>\n<!--list-->\n" + links +
         "<!--/list-->\n</body></html>";
}

// Carries the marks that the rules of NewsProject look for, in the order title, author, content,
// further pages. The title in the head differs from the article's, so taking the wrong one would
// be noticed.
inline std::string ArticlePage(const std::string& title, const std::string& author,
                               const std::string& body, const std::string& pages = "") {
  return "<html><head><title>站点</title></head><body><div id=article><h1>" + title +
         "</h1><span>作者：" + author + "</span>\n<div class=body>" + body +
         "</div><!--body-->\n<div class=pages>" + pages + "</div>\n<!--end--></div></body></html>";
}

}  // namespace news_pages

inline NewsSite::NewsSite() {
  server_.Start([this](const HttpRequest& request) { return Answer(request); });
}

inline int NewsSite::Requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Asking about a path that was never requested enters it with a count of 0.
  return requests_[path];
}

inline HttpResponse NewsSite::Answer(const HttpRequest& request) {
  const std::string path(request.path());
  {
    // The lock is released before the page is chosen. Held longer, it would make other requests
    // wait along with /slow.htm.
    std::lock_guard lock(mutex_);
    ++requests_[path];
  }
  HttpResponse response;
  response.headers.Add("Content-Type", "text/html; charset=gb2312");
  // The last link leads to page 2 once more under another text. Further pages therefore have to be
  // told apart by address, or the article would get four parts instead of three.
  const std::string pages =
      "<a href=\"a2.htm\">1</a> <a href=\"a2_2.htm\">2</a> <a href=\"a2_3.htm\">3</a> "
      "<a href=\"a2_2.htm\">下一页</a>";
  std::string page;
  if (path == "/news/index.htm") {
    page = news_pages::ListPage(
        "<li><a href=\"a1.htm\">一</a></li>\n<li><a href=\"/news/a2.htm\">二</a></li>\n"
        "<li><a href=\"../news/a3.htm\">三</a></li>\n<li><a href=\"a1.htm\">又一</a></li>\n"
        "<li><a href=\"javascript://%0aalert(1).htm\">坏</a></li>\n");
  } else if (path == "/news/list_2.htm") {
    page = news_pages::ListPage(
        "<li><a href=\"a4.htm\">四</a></li>\n<li><a href=\"a5.htm\">五</a></li>\n");
  } else if (path == "/news/a1.htm") {
    page = news_pages::ArticlePage(
        "<img src=x onerror=alert(1)>标题一", "<b>记者</b>",
        "<p>正文一</p><img src=\"img/1.jpg\"><img src=\"img/11.jpg\"> <a href=\"img/1.jpg\" "
        "onclick=\"steal()\">大图</a><img src=\"img/missing.jpg\"><img src=\"pic.png\">"
        "<SCRIPT>alert(1)</SCRIPT></script><script>evil()</script>"
        "<a href=\" javascript:alert(2)\">链接</a><img src=x.gif\nonerror=alert(3)><p>尾段</p>"
        "<img src=\"\n /admin.asp?m=admin_article&action=delall\"><b "
        "style=\"background:u\\72l(/a)\">粗"
        "</b><i style=\"color:red\">红</i>");
  } else if (path == "/news/a2.htm" || path == "/news/a2_2.htm" || path == "/news/a2_3.htm") {
    // The digit of a further page stands at index 9, so /news/a2_3.htm gives 3.
    const std::string number = path == "/news/a2.htm" ? "1" : path.substr(9, 1);
    page = news_pages::ArticlePage("标题二", "", "第" + number + "页", pages);
  } else if (path == "/news/a3.htm") {
    response.status = 302;
    response.headers.Add("Location", "/news/a3real.htm");
  } else if (path == "/news/a3real.htm") {
    page = news_pages::ArticlePage("标题三", "", "转来的");
  } else if (path == "/news/a4.htm") {
    page = news_pages::ArticlePage("旧闻", "", "又一次");
  } else if (path == "/news/a5.htm") {
    page = "<html><body>改版了</body></html>";
  } else if (path == "/news/a6.htm") {
    // The same address again, with its letters in other cases beyond ASCII.
    page = news_pages::ArticlePage(
        "标题六", "", "<img src=\"img/Д/../1.jpg\"><a href=\"img/д/../1.jpg\">大图</a>");
  } else if (path == "/news/img/1.jpg") {
    page = "one";
  } else if (path == "/news/img/11.jpg") {
    page = "eleven";
  } else if (path == "/news/deep.htm") {
    std::string nested;
    for (int i = 0; i < 19990; ++i) nested += "<div>";
    page = news_pages::ArticlePage("深", "", nested + "底");
  } else if (path == "/news/long.htm") {
    // A long article in sloppy markup: paragraphs left open, formats closed late or never.
    std::string body;
    // Even numbers give a numbered paragraph that is left open, odd ones a font that is still open
    // when its paragraph closes.
    for (int i = 0; i < 10500; ++i) {
      body += i % 2 == 0 ? "<p>第" + std::to_string(i) + "段" : "<p><font color=red>红字</p>";
    }
    page = news_pages::ArticlePage("长文", "", body + "<p>末段");
  } else if (path == "/cased/list.htm") {
    // Another server's paths tell letter case apart.
    page = news_pages::ListPage(
        R"(<a href="A2.htm">大</a>
<a href="a2.htm">小</a>
<a href="B3.htm">又</a>
)");
  } else if (path == "/huge.htm") {
    // The single b and the 1,048,576 letters behind it lie between the list marks, so the link
    // rule has to search them all.
    page = "<!--list-->b" + std::string(1 << 20, 'a') + "<!--/list-->";
  } else if (path == "/slow.htm") {
    // The test is told before the wait begins. The other way round, the site and the test would
    // wait for each other.
    slow_asked.set_value();
    slow_released.get_future().wait();
    page = news_pages::ListPage("");
  } else {
    // The body is still a readable page but has no list marks, which is how the request for
    // list_3.htm ends a run.
    response.status = 404;
    page = "<html><body>找不到</body></html>";
  }
  response.body = ToGbk(page);
  return response;
}

inline UrlParameters NewsProject(const NewsSite& site, std::int64_t class_id,
                                 const UrlParameters& changes) {
  // These rules fit the pages built above. With d_firstdiff at 1 the first list page is
  // d_firstfilename, so page 1 is index.htm and page 2 is list_2.htm.
  UrlParameters form = {{"d_name", "新闻站"},
                        {"d_classid", class_id},
                        {"d_pageurl", site.Url("/news/list_{page}.htm")},
                        {"d_firstdiff", 1},
                        {"d_firstfilename", "index.htm"},
                        {"d_pageheader", "<!--list-->"},
                        {"d_pagefooter", "<!--/list-->"},
                        {"d_idurl", "href=\"({c}.htm)\""},
                        {"d_header", "<div id=article>"},
                        {"d_footer", "<!--end-->"},
                        {"d_title1", "<h1>"},
                        {"d_title2", "</h1>"},
                        {"d_author1", "作者："},
                        {"d_author2", "</span>"},
                        {"d_content1", "<div class=body>"},
                        {"d_content2", "</div><!--body-->"},
                        {"d_doflag", 1},
                        {"d_checkflag", 1},
                        {"d_pagenextmatch", "<div class=pages>{c}</div>"},
                        {"d_pagenexturl", "a{id}_{id}.htm"}};
  // A change takes effect only if the form already has a field of that name; another name is
  // passed over without notice.
  for (const auto& [name, value] : changes) {
    for (auto& field : form) {
      if (field.first == name) field.second = value;
    }
  }
  return form;
}

}  // namespace kestrune
