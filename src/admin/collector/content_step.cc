#include <chrono>

#include "admin/collector/collected_html.h"
#include "admin/collector/remote_images.h"
#include "admin/collector/remote_pages.h"
#include "admin/collector/steps.h"
#include "core/formats.h"
#include "core/validators.h"
#include "platform/html.h"
#include "platform/number.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr SqlName kArticleTable = "Kestrune_Article";
constexpr char kFetchFailed[] = "远程获取失败";

// Pictures are copied only while the step is well within the run page's patience.
constexpr std::chrono::seconds kImageBudget{240};

struct LogRow {
  std::int64_t id;
  std::string url;
  std::int64_t project_id;
  std::int64_t file_id;
  std::int64_t page_role;  // -1 not yet fetched, 0 one page, 1 first of several, n page n
};

std::optional<LogRow> FindLogRow(Database& db, std::string_view id) {
  if (!IsDigitString(id) || !ParseInteger(id)) return std::nullopt;
  const std::optional<DbRow> row = db.Find(kLogTable, *ParseInteger(id));
  if (!row) return std::nullopt;
  return LogRow{row->id(), row->Text("d_url"), row->Int("d_projectid"), row->Int("d_fileid"),
                row->Int("d_pagenext")};
}

// The value of the pattern's last match in the text; empty without one.
std::string GetLastMatchValue(std::string_view text, const Regex& pattern) {
  const std::vector<RegexMatch> matches = pattern.FindAll(text);
  return matches.empty() ? std::string() : std::string(matches.back().value);
}

// The addresses of the article's further pages, in page order.
std::vector<std::string> FindFurtherPages(std::string_view page, const CollectProject& project,
                                          const std::string& url) {
  if (project.page_next_match.empty() || project.page_next_url.empty()) return {};
  const std::string region = GetLastMatchValue(page, RulePattern(project.page_next_match));
  std::vector<std::string> links = HarvestLinks(region, RulePattern(project.page_next_url), url);
  std::erase(links, url);
  return links;
}

// Queues one log row per further page, from the last page down, and tells the run page to fetch
// them next. Returns the row's page role.
std::int64_t DiscoverPages(RequestContext& ctx, const LogRow& row, std::string_view page,
                           const CollectProject& project, std::string_view kind) {
  std::vector<std::string> pages;
  bool readable = true;
  try {
    pages = FindFurtherPages(page, project, row.url);
  } catch (const RegexError&) {
    readable = false;
  }
  const std::int64_t role = pages.empty() ? 0 : 1;
  std::vector<std::string> ids;
  Transaction tx(ctx.db());
  for (std::size_t i = pages.size(); i-- > 0;) {
    ids.push_back(
        std::to_string(ctx.db().Insert(kLogTable, {{"d_projectid", row.project_id},
                                                   {"d_url", pages[i]},
                                                   {"d_pagenext", static_cast<std::int64_t>(i) + 2},
                                                   {"d_date", ctx.now()}})));
  }
  ctx.db().Execute("update ? set d_pagenext = ? where d_id = ?", kLogTable, role, row.id);
  tx.Commit();
  if (!ids.empty()) {
    ctx.Write("<script language=javascript>parent.addDataID2('{}', '{}');</script>",
              InScript(Join(ids, ",")), InScript(kind == "select" ? "select" : ""));
  }
  if (!readable) throw RegexError("the rule of the further pages is no pattern");
  return role;
}

std::string CleanTitleText(std::string_view text, std::int64_t width) {
  std::string clean = RemoveCharacters(text, "'\"");
  clean = ReplaceByRegex(clean, "&(quot|amp|lt|gt);", "");
  clean = Trim(ReplaceByRegex(clean, R"(\s+)", " "));
  return TruncateText(clean, width);
}

struct Article {
  std::string title;
  std::string author;
  std::string content;
  std::string saved_files;  // newest first, each followed by "|"
};

Fields ArticleFields(RequestContext& ctx, const Article& article, const CollectProject& project) {
  Fields fields = {{"d_title", article.title},      {"d_author", article.author},
                   {"d_content", article.content},  {"d_addtime", ctx.now()},
                   {"d_classid", project.class_id}, {"d_checked", 1}};
  if (!article.saved_files.empty()) {
    const std::string& files = article.saved_files;
    fields.emplace_back("d_uploadfiles", files.substr(0, files.size() - 1));
    fields.emplace_back("d_picurl", Trim(files.substr(0, files.find('|'))));
    fields.emplace_back("d_titleprefix", 1);
  }
  return fields;
}

std::int64_t InsertArticle(RequestContext& ctx, const Article& article,
                           const CollectProject& project) {
  Fields fields = ArticleFields(ctx, article, project);
  fields.insert(fields.end(), {{"d_subjectid", 0},
                               {"d_keyword", ""},
                               {"d_inputer", ctx.AdminName()},
                               {"d_editor", ctx.AdminName()}});
  return ctx.db().Insert(kArticleTable, fields);
}

// The article and the log row change together or not at all.
std::string StoreArticle(RequestContext& ctx, const LogRow& row, const Article& article,
                         const CollectProject& project, std::string_view kind) {
  Database& db = ctx.db();
  Transaction tx(db);
  std::string message;
  if (kind == "select") {
    if (row.file_id != 0 &&
        db.Update(kArticleTable, row.file_id, ArticleFields(ctx, article, project))) {
      db.Update(kLogTable, row.id, {{"d_title", article.title}, {"d_flag", 1}});
      message = "成功：重获取";
    } else {
      const std::int64_t id = InsertArticle(ctx, article, project);
      db.Update(kLogTable, row.id, {{"d_title", article.title}, {"d_fileid", id}, {"d_flag", 1}});
      message = "成功：手动新增";
    }
  } else if (db.Exists("select d_id from ? where d_title = ?", kArticleTable, article.title)) {
    db.Update(kLogTable, row.id, {{"d_title", article.title}, {"d_fileid", 0}, {"d_flag", 2}});
    message = "成功：标题重复";
  } else {
    const std::int64_t id = InsertArticle(ctx, article, project);
    db.Update(kLogTable, row.id, {{"d_title", article.title}, {"d_fileid", id}, {"d_flag", 1}});
    message = "成功：新增";
  }
  tx.Commit();
  return message;
}

// Everything but the failure exit. Throws on an error of a rule, the markup or the database.
std::string CollectArticle(RequestContext& ctx, const LogRow& row, std::string_view kind,
                           std::string_view format) {
  const auto deadline = std::chrono::steady_clock::now() + kImageBudget;
  const std::optional<CollectProject> project =
      FindCollectProject(ctx.db(), std::to_string(row.project_id));
  if (!project) throw std::runtime_error("the row's project is gone");
  const bool keeps_markup = format.empty() ? project->do_flag : format != "0";

  const std::optional<std::string> page = FetchRemotePage(ctx, row.url);
  if (!page) return kFetchFailed;
  const std::int64_t role =
      row.page_role == -1 ? DiscoverPages(ctx, row, *page, *project, kind) : row.page_role;

  const ArticleCut cut = CutArticle(*page, *project);
  if (!cut.missing.empty()) return cut.missing;
  Article article{.title = CleanTitleText(cut.title, 95),
                  .author = cut.author.empty() ? "" : CleanTitleText(cut.author, 20)};
  if (keeps_markup) {
    article.content = SaveRemoteImages(ctx, CleanCollectedHtml(cut.content, row.url), row.url,
                                       article.saved_files, deadline);
  } else {
    article.content = CollectedText(cut.content);
  }
  if (article.title.empty() || article.content.empty()) return "标题或内容为空";
  if (role != 0) article.title += "(" + std::to_string(role) + ")";
  return StoreArticle(ctx, row, article, *project, kind);
}

}  // namespace

std::string HarvestArticlePage(RequestContext& ctx, std::string_view log_id, std::string_view kind,
                               std::string_view format) {
  const std::optional<LogRow> row = FindLogRow(ctx.db(), log_id);
  if (!row) return kFetchFailed;
  std::string message;
  try {
    message = CollectArticle(ctx, *row, kind, format);
    if (message.starts_with("成功")) return message;
  } catch (const std::exception&) {
    message = "失败";
  }
  try {
    ctx.db().Execute("update ? set d_flag = 3 where d_id = ?", kLogTable, row->id);
  } catch (const DbError&) {
    message = "失败";
  }
  return message;
}

}  // namespace kestrune
