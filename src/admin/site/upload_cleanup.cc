/*
 * Deletes uploaded files that no listed database column mentions. DeleteUnusedUploads first
 * gathers the mentions into one UploadMentions, then walks the six kind folders and asks it about
 * each file it finds there. Mentions and paths are compared in lower case, mentions with forward
 * slashes. A column missing from the list makes its files look unused, so a new column that can
 * hold an upload address has to be listed before the next run.
 */
#include "admin/site/upload_cleanup.h"

#include <set>

#include "admin/site/upload_tree.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// The first part is the folder below uploadfile/, the second the label that goes into the result.
constexpr std::pair<std::string_view, std::string_view> kKindFolders[] = {
    {"product", "商品上传文件"}, {"article", "文章上传文件"}, {"ad", "广告上传文件"},
    {"level", "等级上传图片"},   {"link", "友情链接图片"},    {"navimenu", "导航菜单图片"},
};

struct ReferringColumn {
  SqlName table;
  SqlName column;
};

// A picture may be used far from the form that uploaded it, so every column counts for every kind.
constexpr ReferringColumn kReferringColumns[] = {
    {"Kestrune_Product", "d_uploadfiles"},
    {"Kestrune_Product", "d_thumbpiclink"},
    {"Kestrune_Product", "d_bigpiclink"},
    {"Kestrune_Product", "d_summary"},
    {"Kestrune_Product", "d_content"},
    {"Kestrune_Article", "d_uploadfiles"},
    {"Kestrune_Article", "d_picurl"},
    {"Kestrune_Article", "d_linkurl"},
    {"Kestrune_Article", "d_summary"},
    {"Kestrune_Article", "d_content"},
    {"Kestrune_AD", "d_src"},
    {"Kestrune_AD", "d_url"},
    {"Kestrune_AD", "d_text"},
    {"Kestrune_UserLevel", "d_pic"},
    {"Kestrune_Link", "d_logo"},
    {"Kestrune_NaviMenu", "d_picurl"},
    {"Kestrune_NaviMenu", "d_linkurl"},
    {"Kestrune_NaviMenu", "d_name"},
    {"Kestrune_ProductClass", "d_summary"},
    {"Kestrune_ArticleClass", "d_summary"},
    {"Kestrune_Announce", "d_content"},
    {"Kestrune_Help", "d_content"},
    {"Kestrune_Config", "d_copyright"},
    {"Kestrune_TemplatePage", "d_content"},
    {"Kestrune_TemplateBlock", "d_content"},
};

// Every mention of the upload tree in the database, each with the text that follows it. Where a
// path ends cannot be told, so a file is mentioned when some entry begins with its path.
class UploadMentions {
 public:
  // The query narrows the rows to those that contain the root's name; AddAll then finds the places
  // within each text.
  explicit UploadMentions(Database& db) {
    for (const auto& [table, column] : kReferringColumns) {
      for (const DbRow& row : db.Query("select ? as content from ? where ? like ?", column, table,
                                       column, Containing(kRoot))) {
        AddAll(row.Text("content"));
      }
    }
  }

  bool Include(std::string_view site_path) const {
    const std::string path = ToLower(site_path);
    // Entries that begin with the path sort together, starting at the first one not less than it,
    // so looking at that one is enough. For uploadfile/ad/a.gif the entry uploadfile/ad/a.gif?x=1
    // counts, and so would uploadfile/ad/a.gif.bak.
    const auto next = mentions_.lower_bound(path);
    return next != mentions_.end() && next->starts_with(path);
  }

 private:
  static constexpr std::string_view kRoot = "uploadfile";
  static constexpr std::size_t kLongestMention = 1024;

  void AddAll(std::string_view text) {
    // The search resumes one character on, so a second address in the same text gets an entry of
    // its own.
    for (std::size_t at = FindIgnoreCase(text, kRoot); at != std::string_view::npos;
         at = FindIgnoreCase(text, kRoot, at + 1)) {
      std::string_view rest = text.substr(at, kLongestMention);
      rest = rest.substr(0, rest.find_first_of("\"<>|\r\n"));  // no stored name holds these
      // One file can be written in several ways, so the raw, unescaped, percent-decoded and
      // GBK-decoded spellings all go in. UploadFile\ad\a%20b.gif is thus also found as
      // uploadfile/ad/a b.gif.
      const std::string unescaped = ReplaceAll(ReplaceAll(rest, "&amp;", "&"), "&#39;", "'");
      const std::string decoded = PercentDecode(unescaped);
      for (const std::string& spelling :
           {std::string(rest), unescaped, decoded, FromGbk(decoded)}) {
        mentions_.insert(ToLower(ReplaceAll(spelling, "\\", "/")));
      }
    }
  }

  std::set<std::string> mentions_;
};

void DeleteUnmentioned(const UploadFolder& folder, const UploadMentions& mentions,
                       CleanedKind& kind) {
  // Files go at any depth, but the folders stay, even when they end up empty.
  for (const UploadFolder& child : folder.Subfolders()) DeleteUnmentioned(child, mentions, kind);
  for (const StoredUpload& file : folder.Files()) {
    const std::string path = folder.site_path() + file.name;
    if (mentions.Include(path)) continue;
    if (folder.Delete(file)) {
      ++kind.deleted;
    } else {
      kind.undeleted.push_back(path);
    }
  }
}

}  // namespace

std::vector<CleanedKind> DeleteUnusedUploads(Database& db, const SiteFiles& files) {
  // Complete before the first deletion, and read from the database once for the six folders.
  const UploadMentions mentions(db);
  std::vector<CleanedKind> kinds;
  for (const auto& [dir, label] : kKindFolders) {
    const std::optional<UploadFolder> folder = UploadFolder::Open(files, dir);
    // Added before the folder is used, so a kind without a folder still appears in the result,
    // with nothing deleted.
    kinds.push_back({label});
    if (folder) DeleteUnmentioned(*folder, mentions, kinds.back());
  }
  return kinds;
}

}  // namespace kestrune
