#include "admin/site/file_manager.h"

#include <algorithm>

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/site/flash_object.h"
#include "admin/site/upload_cleanup.h"
#include "admin/site/upload_settings.h"
#include "admin/site/upload_tree.h"
#include "core/admin_frame.h"
#include "core/output.h"
#include "core/paged_query.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kRootUrl[] = "?m=admin_uploadfile";
constexpr char kCleanUpUrl[] = "?m=admin_uploadfile&action=empty";
constexpr std::int64_t kFilesPerPage = 20;
constexpr std::int64_t kFilesPerRow = 4;

std::string FolderUrl(std::string_view dir, const UrlParameters& more = {}) {
  UrlParameters parameters = {{"dir", dir}};
  parameters.insert(parameters.end(), more.begin(), more.end());
  return MakeUrl(kRootUrl, parameters);
}

// Nothing for a `dir` that names no folder of the tree.
std::optional<UploadFolder> ReadUploadFolder(RequestContext& ctx) {
  return UploadFolder::Open(ctx.files(), ctx.Param("dir"));
}

Html BuildUploadFolderSelect(RequestContext& ctx, std::string_view current_dir) {
  Options options = {{"", "请选择..."}};
  if (const auto root = UploadFolder::Open(ctx.files(), "")) {
    for (const UploadFolder& folder : root->Subfolders())
      options.push_back({folder.dir(), folder.dir()});
  }
  // A form sends the name in the page's code page, which a script cannot.
  return Markup(
      "<form style='float:left'>{}<b>选择目录：</b>"
      "<select name=dir size=1 onchange='this.form.submit()'>{}</select></form>",
      HiddenInput("m", "admin_uploadfile"), BuildOptions(options, current_dir));
}

void WriteSubfolderRows(RequestContext& ctx, const UploadFolder& folder) {
  const std::string& dir = folder.dir();
  ctx.Write(
      "<tr><td width='5%'><img src='Scrivelane/sysimage/file/folderback.gif'></td>"
      "<td colspan=5>{}</td></tr>",
      LinkTo(FolderUrl(Contains(dir, "/") ? dir.substr(0, dir.rfind('/')) : ""), "返回上一级目录"));
  for (const UploadFolder& child : folder.Subfolders()) {
    ctx.Write(
        "<tr><td><img src='Scrivelane/sysimage/file/folder.gif'></td><td colspan=4>{}</td>"
        "<td align=right>{}</td></tr>",
        LinkTo(FolderUrl(child.dir()), child.name()),
        ConfirmedLink(FolderUrl(dir, {{"action", "delfolder"}, {"foldername", child.name()}}),
                      "删除", "你确定要删除这个目录和其中的所有文件吗？"));
  }
}

// The editor's folders also hold attachments and media, which no browser shows as a picture.
Html Preview(const UploadSettings& settings, const std::string& url, const StoredUpload& file) {
  if (Contains(ToLower(file.name), ".swf")) return FlashObject(settings, url, 130, 90);
  if (IsListedExtension("gif|jpg|jpeg|bmp|png|svg|webp|ico", AfterLast(file.name, '.'))) {
    return OutsideLink(
        url, Markup("<img src='{}' border=0 width=130 height=90 style='object-fit:contain'>", url));
  }
  const std::string kind = Contains(file.name, ".") ? ToUpper(AfterLast(file.name, '.')) : "文件";
  return OutsideLink(url, Markup("<span style='display:inline-flex;width:130px;height:90px;"
                                 "align-items:center;justify-content:center;overflow:hidden;"
                                 "border:1px solid #ccc;background:#f7f7f7'>{}</span>",
                                 kind));
}

Html FileCell(const UploadSettings& settings, const UploadFolder& folder,
              const StoredUpload& file) {
  const std::string url = ReplaceAll(PercentEncode(folder.site_path() + file.name), "%2F", "/");
  const Html preview = Preview(settings, url, file);
  return Markup(
      "<td align=center "
      "width='25%'>{}<br>文件名：{}<br>文件大小：{}B<br>修改时间：{}<br>选择：{}</td>",
      preview, file.name, file.size, file.modified, CheckBox("delfilename", file.name, false));
}

void WriteFileBar(RequestContext& ctx, const UploadFolder& folder, std::int64_t page,
                  std::int64_t file_count) {
  const std::int64_t last = CountPages(file_count, kFilesPerPage);
  const auto link = [&](bool exists, std::int64_t target, const Html& caption) {
    return exists ? LinkTo(FolderUrl(folder.dir(), {{"page", target}}), caption) : caption;
  };
  const Html delete_all = Markup("if (confirm('你确定要清空所有文件吗？')) location.href='{}'",
                                 InHandler(FolderUrl(folder.dir(), {{"action", "delall"}})));
  ctx.Write(
      "<tr><td colspan=6><table cellpadding=3 width='100%'><tr><td>{} {} {} {}"
      "&nbsp;&nbsp;&nbsp;&nbsp;共<b>{}</b>个&nbsp;&nbsp;页次:<b><span "
      "class=highlight2>{}</span>/{}</b>"
      "&nbsp;&nbsp;<b>{}</b>个文件/页</td><td align=right>{}{}{}</td></tr></table></td></tr>",
      link(page > 1, 1, "首页"), link(page > 1, page - 1, "上一页"),
      link(page < last, page + 1, "下一页"), link(page < last, last, "尾页"), file_count, page,
      last, kFilesPerPage,
      CheckBox("chkSelectAll", 1, false, "全选", Markup(" onclick='doCheckAll(this)'")),
      SubmitButton(" 删除选定的文件 "), Button(" 清空所有文件 ", delete_all));
}

void WriteFileRows(RequestContext& ctx, const UploadFolder& folder) {
  const std::vector<StoredUpload> files = folder.Files();
  if (files.empty()) return ctx.Write("<tr><td colspan=6>指定目录下现在还没有文件！</td></tr>");
  const UploadSettings settings = UploadSettings::Read(ctx.server.settings);
  std::int64_t page = ParsePositiveInt(ctx.Param("page"), 1);
  if (page > CountPages(std::ssize(files), kFilesPerPage)) page = 1;

  const std::int64_t end = std::min<std::int64_t>(page * kFilesPerPage, std::ssize(files));
  ctx.Write("<tr><td colspan=6><table class=list cellspacing=1>");
  for (std::int64_t first = (page - 1) * kFilesPerPage; first < end; first += kFilesPerRow) {
    ctx.Write("<tr>");
    for (std::int64_t i = first; i < first + kFilesPerRow; ++i) {
      ctx.Write(i < end ? FileCell(settings, folder, files[i]) : Markup("<td>&nbsp;</td>"));
    }
    ctx.Write("</tr>");
  }
  ctx.Write("</table></td></tr>");
  WriteFileBar(ctx, folder, page, std::ssize(files));
}

// The root is not listed.
void AdminUploadFileList(RequestContext& ctx) {
  const std::optional<UploadFolder> folder = ReadUploadFolder(ctx);
  if (!folder || folder->dir().empty()) return;
  ctx.Write(
      "<form action='{}' method=post name=myform><table class=list align=center cellspacing=1>"
      "<tr><th colspan=6 align=left>当前路径：{}</th></tr>",
      FolderUrl(folder->dir(), {{"action", "del"}}), folder->site_path());
  WriteSubfolderRows(ctx, *folder);
  WriteFileRows(ctx, *folder);
  ctx.Write("</table></form>");
}

// A folder that is rejected must never be taken for the root.
UploadFolder RequireUploadFolder(RequestContext& ctx) {
  return OrRefuse(ReadUploadFolder(ctx), "无效的目录！");
}

void AdminUploadFileDel(RequestContext& ctx) {
  const UploadFolder folder = RequireUploadFolder(ctx);
  const std::vector<std::string> names = ctx.request.form().All("delfilename");
  for (const StoredUpload& file : folder.Files()) {
    if (std::ranges::count(names, file.name) > 0) folder.Delete(file);
  }
  WriteRedirectScript(ctx, kRootUrl);
}

void AdminUploadFileDelAll(RequestContext& ctx) {
  const UploadFolder folder = RequireUploadFolder(ctx);
  for (const StoredUpload& file : folder.Files()) folder.Delete(file);
  WriteRedirectScript(ctx, kRootUrl);
}

void AdminUploadFileDelFolder(RequestContext& ctx) {
  if (const auto child = RequireUploadFolder(ctx).Subfolder(ctx.Param("foldername"))) {
    child->DeleteWithContents();
  }
  WriteRedirectScript(ctx, kRootUrl);
}

void WriteCleanUpQuestion(RequestContext& ctx) {
  ctx.Write(
      "<form action='{}' method=post name=form1><table class=form align=center cellspacing=1>"
      "<tr><th>智能清理无用的上传文件</th></tr><tr><td style='text-indent:2em'>"
      "<p>在添加商品时，经常会出现上传了图片后但却最终没有发布商品的情况，时间一久，"
      "就会产生大量无用垃圾文件。所以需要定期使用本功能进行清理。</p>"
      "<p>如果上传文件很多，或者商品数量较多，执行本操作需要耗费相当长的时间，"
      "请在访问量少时执行本操作。</p></td></tr><tr><td align=center>{}</td></tr></table></form>",
      MakeUrl(kCleanUpUrl, {{"flag", 1}}), SubmitButton("确定清理"));
}

void AdminUploadFileEmpty(RequestContext& ctx) {
  if (Trim(ctx.request.QueryString("flag")) != "1") return WriteCleanUpQuestion(ctx);
  std::int64_t total = 0;
  Html counts;
  std::vector<std::string> undeleted;
  for (const CleanedKind& kind : DeleteUnusedUploads(ctx.db(), ctx.files())) {
    total += kind.deleted;
    counts.Append("{}<font color=red>{}</font>个！<br>", kind.label, kind.deleted);
    undeleted.insert(undeleted.end(), kind.undeleted.begin(), kind.undeleted.end());
  }
  if (!undeleted.empty()) {
    counts.Append("以下无用文件未能删除：<br>");
    for (const std::string& path : undeleted) counts.Append("{}<br>", path);
  }
  WriteMessageBox(ctx, Markup("清理无用文件成功！<br>总共清理：{}个文件，其中{}", total, counts),
                  {{"返回继续清理", kCleanUpUrl}, {"返回根目录列表", kRootUrl}});
}

}  // namespace

void AdminUploadFile(RequestContext& ctx) {
  const std::optional<UploadFolder> folder = ReadUploadFolder(ctx);
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>上传文件管理",
                   {{"返回根目录", kRootUrl}, {"清理上传文件", kCleanUpUrl}},
                   BuildUploadFolderSelect(ctx, folder ? folder->dir() : ""));
  RunAction(ctx,
            {{"del", AdminUploadFileDel},
             {"delall", AdminUploadFileDelAll},
             {"delfolder", AdminUploadFileDelFolder},
             {"empty", AdminUploadFileEmpty}},
            AdminUploadFileList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
