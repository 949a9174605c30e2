#include "admin/collector/remote_pages.h"

#include <algorithm>

#include "core/validators.h"
#include "platform/code_page.h"
#include "platform/http_client.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

CollectProject ReadProject(const DbRow& row) {
  return {.id = row.id(),
          .class_id = row.Int("d_classid"),
          .name = row.Text("d_name"),
          .page_url = row.Text("d_pageurl"),
          .first_diff = row.Flag("d_firstdiff"),
          .first_file_name = row.Text("d_firstfilename"),
          .page_header = row.Text("d_pageheader"),
          .page_footer = row.Text("d_pagefooter"),
          .id_url = row.Text("d_idurl"),
          .header = row.Text("d_header"),
          .footer = row.Text("d_footer"),
          .title1 = row.Text("d_title1"),
          .title2 = row.Text("d_title2"),
          .author1 = row.Text("d_author1"),
          .author2 = row.Text("d_author2"),
          .content1 = row.Text("d_content1"),
          .content2 = row.Text("d_content2"),
          .do_flag = row.Flag("d_doflag"),
          .page_next_match = row.Text("d_pagenextmatch"),
          .page_next_url = row.Text("d_pagenexturl")};
}

bool IsWebAddress(std::string_view url) {
  return StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://");
}

}  // namespace

std::optional<CollectProject> FindCollectProject(Database& db, std::string_view id) {
  if (!IsDigitString(id)) return std::nullopt;
  const std::optional<std::int64_t> number = ParseInteger(id);
  if (!number) return std::nullopt;
  const std::optional<DbRow> row = db.Find(kProjectTable, *number);
  if (!row) return std::nullopt;
  return ReadProject(*row);
}

std::string ListPageUrl(const CollectProject& project, std::string_view page) {
  if (project.first_diff && page == "1") {
    const std::size_t slash = project.page_url.rfind('/');
    if (slash == std::string::npos) return project.first_file_name;
    return project.page_url.substr(0, slash + 1) + project.first_file_name;
  }
  return ReplaceAll(project.page_url, "{page}", page);
}

std::optional<std::string> FetchRemotePage(RequestContext& ctx, const std::string& url) {
  // The answer's status is not looked at: an error page is cut like any other, and its markers
  // decide.
  const FetchResult answer = ctx.http().Fetch({.url = url, .timeout = kFetchTimeout});
  if (!answer.error.empty()) return std::nullopt;
  return FromGbk(answer.body);
}

std::string BuildRulePattern(std::string_view rule) {
  std::string pattern(rule);
  for (const char* special : {"\\", ".", "[", "]", "?", "*", "+", "$", "^"}) {
    pattern = ReplaceAll(pattern, special, std::string("\\") + special);
  }
  pattern = ReplaceAll(pattern, "{id}", "[0-9]+");
  return ReplaceAll(pattern, "{c}", ".+");
}

Regex RulePattern(std::string_view rule) { return Regex(BuildRulePattern(rule)); }

std::string ResolveLinkUrl(std::string_view base, std::string_view link) {
  std::string url;
  if (link.starts_with("/")) {
    const std::size_t host = base.find("://");
    const std::size_t path =
        base.find('/', host == std::string_view::npos ? 0 : host + std::string_view("://").size());
    url = std::string(base.substr(0, path)) + std::string(link);
  } else if (Contains(link, "://")) {
    url = link;
  } else {
    // Each "../" climbs one folder, but never above the site's root. An address without a path
    // is its own folder.
    const std::size_t scheme = base.find("://");
    const std::size_t host = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t slash = base.rfind('/');
    std::string_view folder =
        slash == std::string_view::npos || slash < host ? base : base.substr(0, slash);
    while (link.starts_with("../")) {
      const std::size_t up = folder.rfind('/');
      if (up != std::string_view::npos && up >= host) folder = folder.substr(0, up);
      link.remove_prefix(3);
    }
    url = std::string(folder) + "/" + std::string(link);
  }
  return IsWebAddress(url) ? url : std::string();
}

std::optional<std::size_t> FindMarker(std::string_view text, std::string_view marker) {
  if (text.empty()) return std::nullopt;
  const std::size_t found = text.find(marker);
  if (found == std::string_view::npos) return std::nullopt;
  return found;
}

std::optional<std::string_view> TextAfter(std::string_view text, std::string_view marker) {
  const std::optional<std::size_t> found = FindMarker(text, marker);
  if (!found) return std::nullopt;
  return text.substr(*found + marker.size());
}

ListRegion CutListRegion(std::string_view page, const CollectProject& project) {
  const std::optional<std::string_view> rest = TextAfter(page, project.page_header);
  if (!rest) return {.miss = RegionMiss::kHeader};
  const std::optional<std::size_t> end = FindMarker(*rest, project.page_footer);
  if (!end) return {.miss = RegionMiss::kFooter};
  return {.text = rest->substr(0, *end)};
}

std::string_view LinkValue(const RegexMatch& match) {
  return match.groups.empty() ? match.value : match.groups.back();
}

std::vector<std::string> HarvestLinks(std::string_view text, const Regex& pattern,
                                      std::string_view base) {
  std::vector<std::string> links;
  for (const RegexMatch& match : pattern.FindAll(text)) {
    std::string link = ResolveLinkUrl(base, LinkValue(match));
    if (!link.empty() && std::ranges::find(links, link) == links.end()) {
      links.push_back(std::move(link));
    }
  }
  return links;
}

ArticleCut CutArticle(std::string_view page, const CollectProject& project) {
  ArticleCut cut;
  std::string_view rest = page;
  // Each search starts where the one before ended.
  const auto skip_past = [&](std::string_view marker, const char* missing) {
    const std::optional<std::string_view> after = TextAfter(rest, marker);
    if (!after) cut.missing = missing;
    if (after) rest = *after;
    return after.has_value();
  };
  const auto take_before = [&](std::string_view marker, std::string& into, const char* missing) {
    const std::optional<std::size_t> found = FindMarker(rest, marker);
    if (!found) {
      cut.missing = missing;
      return false;
    }
    into = rest.substr(0, *found);
    rest.remove_prefix(*found + marker.size());
    return true;
  };

  if (!skip_past(project.header, "未找到内容页头关键字")) return cut;
  const std::optional<std::size_t> footer = FindMarker(rest, project.footer);
  if (!footer) {
    cut.missing = "未找到内容页尾关键字";
    return cut;
  }
  rest = rest.substr(0, *footer);
  if (!project.title1.empty() && !skip_past(project.title1, "未找到内容页标题前关键字")) return cut;
  if (!take_before(project.title2, cut.title, "未找到内容页标题后关键字")) return cut;
  if (!project.author1.empty() && !skip_past(project.author1, "未找到内容页作者前关键字")) {
    return cut;
  }
  if (!project.author2.empty() &&
      !take_before(project.author2, cut.author, "未找到内容页作者后关键字")) {
    return cut;
  }
  if (!project.content1.empty() && !skip_past(project.content1, "未找到内容页内容前关键字")) {
    return cut;
  }
  if (project.content2.empty()) {
    cut.content = rest;
  } else if (const std::optional<std::size_t> end = FindMarker(rest, project.content2)) {
    cut.content = rest.substr(0, *end);
  } else {
    cut.missing = "未找到内容页内容后关键字";
  }
  return cut;
}

}  // namespace kestrune
