#include "admin/collector/rule_test.h"

#include "admin/collector/remote_pages.h"
#include "core/output.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/site_files.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// The previews hold another site's markup. They live where the web server never serves files,
// and reach the browser only through ServeRulePreview.
constexpr char kListPreview[] = "data/collector/Kestrune_list.htm";
constexpr char kContentPreview[] = "data/collector/Kestrune_content.htm";
constexpr char kNoLinks[] = "提示：“内容页链接匹配”设置不对或者网络连接问题，请检测！";

std::string MarkerRefusal(const std::string& missing) {
  return "提示：" + missing + "，请重新设置！";
}

// The region with the link of each match made absolute, once, so that it works when the region
// is shown on its own.
std::string WithAbsoluteLinks(std::string_view region, const Regex& pattern,
                              std::string_view base) {
  return pattern.ReplaceEach(region, [&](const RegexMatch& match) {
    const std::string_view value = LinkValue(match);
    const std::string link = ResolveLinkUrl(base, value);
    if (link.empty() || value.empty()) return std::string(match.value);
    const std::size_t start = value.data() - match.value.data();
    return std::string(match.value.substr(0, start)) + link +
           std::string(match.value.substr(start + value.size()));
  });
}

Html PreviewFrame(std::string_view file) {
  return Markup(
      "<iframe sandbox=allow-same-origin src='{}' width=500 height=400 frameborder=1></iframe>",
      MakeUrl("?m=admin_articlecollectset", {{"action", "preview"}, {"file", file}}));
}

}  // namespace

void AdminArticleCollectSetTest(RequestContext& ctx) {
  const std::optional<CollectProject> project = FindCollectProject(ctx.db(), ctx.Param("id"));
  if (!project) AlertAndGoBack(ctx, "无效的ID号，请点击页面链接操作！");

  const std::string url = ListPageUrl(*project, "1");
  const std::optional<std::string> list_page = FetchRemotePage(ctx, url);
  if (!list_page) {
    AlertAndGoBack(ctx, "提示：列表页的地址" + RemoveCharacters(url, "'\\") +
                            "不对或者网络连接问题，请检测！");
  }
  const ListRegion region = CutListRegion(*list_page, *project);
  if (region.miss == RegionMiss::kHeader) {
    AlertAndGoBack(ctx, "提示：未找到列表页头关键字，请重新设置“分页去头关键字”！");
  }
  if (region.miss == RegionMiss::kFooter) {
    AlertAndGoBack(ctx, "提示：未找到列表页尾关键字，请重新设置“分页去尾关键字”");
  }

  std::vector<std::string> links;
  std::string shown_region;
  try {
    const Regex pattern = RulePattern(project->id_url);
    links = HarvestLinks(region.text, pattern, project->page_url);
    shown_region = WithAbsoluteLinks(region.text, pattern, project->page_url);
  } catch (const RegexError&) {
    AlertAndGoBack(ctx, kNoLinks);  // a rule that is no pattern finds nothing
  }
  if (links.empty()) AlertAndGoBack(ctx, kNoLinks);
  const std::optional<std::string> article_page = FetchRemotePage(ctx, links.front());
  if (!article_page) AlertAndGoBack(ctx, kNoLinks);

  const ArticleCut cut = CutArticle(*article_page, *project);
  if (!cut.missing.empty()) AlertAndGoBack(ctx, MarkerRefusal(cut.missing));

  (void)ctx.files().WriteTextFile(kContentPreview, cut.content);  // a missing preview shows empty
  (void)ctx.files().WriteTextFile(kListPreview, shown_region);
  ctx.Write(
      "<table cellspacing=1 class=form align=center>"
      "<tr><td width=120>列表页内容：</td><td>{}</td></tr>"
      "<tr><td>第一篇文章标题：</td><td>{}</td></tr>"
      "<tr><td>第一篇文章作者：</td><td>{}</td></tr>"
      "<tr><td>第一篇文章内容：</td><td>{}</td></tr></table>",
      PreviewFrame("list"), EncodeHtml(cut.title), EncodeHtml(cut.author), PreviewFrame("content"));
}

void ServeRulePreview(RequestContext& ctx) {
  const std::string file = ctx.Param("file") == "list" ? kListPreview : kContentPreview;
  const std::optional<std::string> path = ctx.files().MapPath(file);
  const std::optional<std::string> bytes = path ? ReadFile(*path) : std::nullopt;
  // Scripts, forms and plug-ins stay off, and the page gets an origin of its own.
  ctx.response.headers().Add("Content-Security-Policy", "sandbox");
  ctx.response.headers().Add("Cache-Control", "no-store");
  ctx.Write(Html::Trusted(bytes ? FromGbk(*bytes) : std::string()));
  ctx.response.End();
}

void DeleteRulePreviews(RequestContext& ctx) {
  ctx.files().DeleteSiteFile(kContentPreview);
  ctx.files().DeleteSiteFile(kListPreview);
}

}  // namespace kestrune
