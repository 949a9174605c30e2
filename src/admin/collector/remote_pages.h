// Reading other sites: the project's rules, fetching their pages, and the links found on them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/request_context.h"
#include "platform/regex.h"

namespace kestrune {

inline constexpr SqlName kProjectTable = "Kestrune_CollectProject";
inline constexpr SqlName kLogTable = "Kestrune_CollectLog";

// A fetch gives up long before the run page asks again for a step that has not answered.
inline constexpr std::chrono::seconds kFetchTimeout{30};

// The rules for reading one other site.
struct CollectProject {
  std::int64_t id = 0;
  std::int64_t class_id = 0;
  std::string name;
  std::string page_url;  // with "{page}" where the list page's number goes
  bool first_diff = false;
  std::string first_file_name;
  std::string page_header, page_footer;  // markers of the list region
  std::string id_url;                    // rule of the links to the article pages
  std::string header, footer, title1, title2, author1, author2, content1, content2;
  bool do_flag = false;                        // keeps the article's markup and copies its pictures
  std::string page_next_match, page_next_url;  // rules of an article's further pages
};

// Nothing unless the text is an id that names a project.
std::optional<CollectProject> FindCollectProject(Database& db, std::string_view id);

// The address of list page `page` ("1", "2", ...). The first page may have a name of its own.
std::string ListPageUrl(const CollectProject& project, std::string_view page);

// The page as text, read as code page 936 whatever it declares, or nothing when no answer came.
// Only http and https are fetched, redirects included. Lets go of the database connection first.
std::optional<std::string> FetchRemotePage(RequestContext& ctx, const std::string& url);

// A typed rule as a pattern: the characters \ . [ ] ? * + $ ^ stand for themselves, "{id}" for
// digits and "{c}" for any characters; parentheses and "|" keep their meaning.
std::string BuildRulePattern(std::string_view rule);

// The rule's pattern, ignoring case. Throws InvalidRegex.
Regex RulePattern(std::string_view rule);

// The link made absolute against the address of the page it stands on. Empty unless the result
// is an http or https address.
std::string ResolveLinkUrl(std::string_view base, std::string_view link);

// Where a marker first occurs in the text. An empty marker is found at the start of a text that
// is not empty; nothing is found in an empty text.
std::optional<std::size_t> FindMarker(std::string_view text, std::string_view marker);

// The text after the marker, or nothing.
std::optional<std::string_view> TextAfter(std::string_view text, std::string_view marker);

enum class RegionMiss { kNone, kHeader, kFooter };

struct ListRegion {
  std::string_view text;
  RegionMiss miss = RegionMiss::kNone;
};

// The part of a list page between the project's two list markers.
ListRegion CutListRegion(std::string_view page, const CollectProject& project);

// What a match of a link rule names: its last group when the rule has groups, else all of it.
std::string_view LinkValue(const RegexMatch& match);

// The distinct absolute links that the pattern finds in the text, in the order first found.
// Throws RegexError.
std::vector<std::string> HarvestLinks(std::string_view text, const Regex& pattern,
                                      std::string_view base);

// What the project's markers cut out of an article page.
struct ArticleCut {
  std::string title;
  std::string author;
  std::string content;
  std::string
      missing;  // the marker that was not found, as "未找到内容页头关键字"; empty when all were
};

ArticleCut CutArticle(std::string_view page, const CollectProject& project);

}  // namespace kestrune
