// Another site's pages cut by a project's rules. The input is the page, the rules, the page's
// address and a link on it, separated by NUL bytes. What the markers cut out lies in the page,
// every harvested link is a web address, and cleaned markup keeps nothing that runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "admin/collector/collected_html.h"
#include "admin/collector/remote_pages.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "require.h"

namespace kestrune {
namespace {

bool Within(std::string_view part, std::string_view whole) {
  return part.empty() || whole.find(part) != std::string_view::npos;
}

void CheckLinks(const std::vector<std::string>& links) {
  for (std::size_t i = 0; i < links.size(); ++i) {
    Require(StartsWithIgnoreCase(links[i], "http://") || StartsWithIgnoreCase(links[i], "https://"),
            "a harvested link that is no web address");
    for (std::size_t j = 0; j < i; ++j) Require(links[i] != links[j], "a link harvested twice");
  }
}

std::vector<std::string> Harvest(std::string_view text, std::string_view rule,
                                 std::string_view base) {
  try {
    return HarvestLinks(text, RulePattern(rule), base);
  } catch (const RegexError&) {
    return {};
  }
}

// The last match of the rule, as the further pages of an article are found.
std::string LastMatch(std::string_view text, std::string_view rule) {
  try {
    const std::vector<RegexMatch> matches = RulePattern(rule).FindAll(text);
    return matches.empty() ? std::string() : std::string(matches.back().value);
  } catch (const RegexError&) {
    return {};
  }
}

void CheckCleaned(std::string_view content, std::string_view page_url) {
  try {
    const std::string cleaned = CleanCollectedHtml(content, page_url);
    Require(FindIgnoreCase(cleaned, "<script") == std::string_view::npos,
            "a script left in cleaned markup");
    const std::string text = CollectedText(content);
    Require(ReplaceAll(ToLower(text), "<br>", "").find('<') == std::string::npos,
            "markup left in collected text");
  } catch (const UnreadableMarkup&) {
  }
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  std::vector<std::string> fields =
      Split(std::string_view(reinterpret_cast<const char*>(data), size), std::string_view("\0", 1));
  fields.resize(std::max<std::size_t>(fields.size(), 16));
  const std::string page = FromGbk(fields[0]);
  const CollectProject project{.page_header = fields[1],
                               .page_footer = fields[2],
                               .id_url = fields[3],
                               .header = fields[4],
                               .footer = fields[5],
                               .title1 = fields[6],
                               .title2 = fields[7],
                               .author1 = fields[8],
                               .author2 = fields[9],
                               .content1 = fields[10],
                               .content2 = fields[11],
                               .page_next_match = fields[12],
                               .page_next_url = fields[13]};
  const std::string& base = fields[14];

  const ListRegion region = CutListRegion(page, project);
  Require(region.miss == RegionMiss::kNone || region.text.empty(), "a region cut from a miss");
  Require(Within(region.text, page), "a list region that is not in the page");
  CheckLinks(Harvest(region.text, project.id_url, base));

  const ArticleCut cut = CutArticle(page, project);
  for (const std::string* part : {&cut.title, &cut.author, &cut.content}) {
    Require(Within(*part, page), "a cut that is not in the page");
  }
  CheckCleaned(cut.content, base);
  CheckLinks(Harvest(LastMatch(page, project.page_next_match), project.page_next_url, base));

  // A link without a scheme stays on the base's own site.
  const std::string& link = fields[15];
  const std::size_t scheme = base.find("://");
  if (scheme != std::string::npos && !link.starts_with("//") && !Contains(link, "://")) {
    const std::string origin = base.substr(0, base.find('/', scheme + 3));
    const std::string url = ResolveLinkUrl(base, link);
    Require(url.empty() || url.starts_with(origin + "/"), "a relative link that left its site");
  }
  return 0;
}
