/*
 * Serves the window that uploads one file for a console form. UploadFilePopup reads the type, kind
 * and field from the request and either shows the form or saves the file. The form repeats the
 * three values in its action address, because the save is a separate request that needs them
 * again. The save checks size, extension, kind and field before it stores anything, then answers
 * with a script that hands the path to the opener and closes the window.
 */
#include "admin/site/upload_popup.h"

#include <fmt/core.h>

#include <algorithm>

#include "admin/common/new_file.h"
#include "admin/site/upload_settings.h"
#include "core/formats.h"
#include "core/upload.h"
#include "platform/random.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// These spellings become the folder names, while the request's kind arrives in upper case and is
// matched without regard to case.
constexpr std::string_view kFolderKinds[] = {"Level",    "AD",      "Link",
                                             "NaviMenu", "Product", "Article"};

// UploadFilePopup puts type and kind in upper case, which the comparisons in extensions() rely on.
struct PopupRequest {
  std::string_view extensions() const {
    if (type == "FILE") return "rar|zip|doc|xls|chm|hlp";
    if (type == "MEDIA") return "rm|mp3|wav|mid|midi|ra|avi|mpg|mpeg|asf";
    // An unknown or empty type falls through to the picture list, which also admits swf.
    return type == "FLASH" ? "swf" : "gif|jpg|jpeg|bmp|swf";
  }

  std::string type;
  std::string kind;
  std::string field;  // "myform.d_src"
};

// The forms open this page in a window 350 by 50 pixels, so the box shares the caption's line.
void UploadFilePopupForm(RequestContext& ctx, const PopupRequest& popup) {
  // The script's check spares the user a useless upload; CheckUploadFileExt repeats it on the
  // server against the same list. The four empty brace pairs are filled in order: the list for the
  // script, for the tooltip and for the caption, then the action address.
  ctx.Write(R"(<HTML><HEAD><TITLE>文件上传</TITLE>
<meta http-equiv='Content-Type' content='text/html; charset=gb2312'>
<style>
body,a,table,div,span,td,th,input,select{font:9pt "宋体",Verdana,Arial,Helvetica,sans-serif}
body{margin:3px 6px;line-height:16px;background:#f4f6f9} form{margin:3px 0 0}
label{position:absolute;top:3px;right:6px}
#caption{display:block;padding-right:110px;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}
</style>
<script language=javascript>
var sAllowExt = "{}";
function IsExt(url, opt) {
  return opt.toUpperCase().split("|").some((ext) => url.toUpperCase().endsWith("." + ext));
}
function CheckUploadForm() {
  if (IsExt(document.myform.uploadfile.value, sAllowExt)) return true;
  alert("提示：\n\n请选择一个有效的文件，\n支持的格式有（" + sAllowExt + "）！");
  return false;
}
</script></head><body><span id=caption title='{}'>文件上传：（{}）</span>
<form name=myform method=post enctype='multipart/form-data' action='{}'
 onsubmit='return CheckUploadForm()'>
<input type=file name=uploadfile size=30> <input type=submit name=bSubmit value='上传'><br>
<label><input type=checkbox name=oldnameflag value=1>使用原来文件名</label>
</form></body></html>)",
            InScript(popup.extensions()), popup.extensions(), popup.extensions(),
            MakeUrl("?m=uploadfile&action=save",
                    {{"type", popup.type}, {"field", popup.field}, {"lm", popup.kind}}));
}

// A file without an extension is refused too, since no list has an empty entry.
void CheckUploadFileExt(const PopupRequest& popup, std::string_view extension) {
  if (IsListedExtension(popup.extensions(), extension)) return;
  Refuse(fmt::format("提示：\n\n请选择一个有效的文件\n支持的格式有（{}）！", popup.extensions()));
}

std::string FolderOf(const PopupRequest& popup) {
  for (const std::string_view kind : kFolderKinds) {
    // The folder takes the table's spelling, not the request's: NAVIMENU gives
    // UploadFile/NaviMenu/.
    if (EqualsIgnoreCase(kind, popup.kind)) return fmt::format("UploadFile/{}/", kind);
  }
  Refuse();
}

std::string MakeUploadFileName(RequestContext& ctx, std::string_view extension) {
  // Nothing of the posted name survives except its extension, in lower case. The random number
  // from 100 up tells apart files that arrive in the same second.
  return fmt::format("{}{}.{}", FormatDateByCode(ctx.now(), DateStyle::kCompactDateTime),
                     100 + ctx.random().Below(900), ToLower(extension));
}

// Replaces a file of the same name: that is how a picture is exchanged everywhere at once.
std::optional<std::string> StoreUnderOwnName(RequestContext& ctx, const std::string& folder,
                                             const UploadFile& file) {
  // Folders in the posted name are cut off, so the file lands directly in the folder of its kind.
  const std::string name = AfterLast(file.FileName, '/');
  // The byte is taken as unsigned because the bytes of Chinese characters lie above 0x7F. As
  // signed values they would be negative, count as less than a space and have the name refused.
  const auto is_forbidden = [](unsigned char c) {
    return c < ' ' || c == 0x7F ||
           std::string_view("\":*?<>|").find(static_cast<char>(c)) != std::string_view::npos;
  };
  // A name that begins with a dot would be stored but never served.
  if (name.empty() || name.starts_with('.') || std::ranges::any_of(name, is_forbidden)) {
    Refuse("提示：不能使用原来的文件名，请改名后再上传！");
  }
  // The folder may not exist before the first upload of a kind. A failure here or below returns
  // nothing, which the caller turns into its message about the upload folder.
  if (!ctx.files().MakeSiteFolderPath(folder)) return std::nullopt;
  const std::optional<std::string> path = ctx.files().MapPath(folder + name);
  if (!path || !file.SaveToFile(*path)) return std::nullopt;
  return name;
}

void UploadFilePopupSave(RequestContext& ctx, const PopupRequest& popup) {
  const std::int64_t limit_kb = UploadSettings::Read(ctx.server.settings).popup_limit_kb;
  Upload upload;
  // The limit is set in KB and passed in bytes: 10000 KB become 10240000.
  const Upload::Error error = upload.GetData(ctx.request.http().body, limit_kb * 1024);
  if (error == Upload::kNoData) Refuse("请选择有效的上传文件！");
  if (error == Upload::kTooLarge) {
    Refuse(fmt::format("你上传的文件总大小超出了最大限制（{}KB）！", limit_kb));
  }
  const UploadFile* file = upload.File("uploadfile");
  // A missing file is passed as an empty extension and refused here, so the pointer can be
  // dereferenced below.
  CheckUploadFileExt(popup, file ? file->FileExt : "");
  const std::string folder = FolderOf(popup);
  // The field goes into the answer as code.
  if (Regex(R"(^\w+\.\w+$)").FindAll(popup.field).empty()) Refuse();

  // Both ways of storing return the bare name or nothing. Without the checkbox the file gets a new
  // name and replaces nothing by that route's own choice of name.
  const std::string name =
      OrRefuse(upload.Form("oldnameflag") == "1"
                   ? StoreUnderOwnName(ctx, folder, *file)
                   : StoreUnderNewName(ctx.files(), folder, file->Data,
                                       [&] { return MakeUploadFileName(ctx, file->FileExt); }),
               "提示：文件保存失败，请检查上传目录是否可写！");

  // The field stands in the script as an expression, which is why it had to match the pattern
  // above; the kind and the path go in as escaped strings.
  ctx.Write(
      "<script language=javascript>\r\n"
      "var sTempLM = \"{}\";opener.document.{}.value = \"{}\";\r\n"
      "self.close();\r\n"
      "</script>\r\n",
      InScript(popup.kind), popup.field, InScript(folder + name));
}

}  // namespace

void UploadFilePopup(RequestContext& ctx) {
  const PopupRequest popup = {.type = ToUpper(ctx.Param("type")),
                              .kind = ToUpper(ctx.Param("lm")),
                              .field = ctx.Param("field")};
  // Any action other than save shows the form.
  if (ctx.AdminAction == "save") return UploadFilePopupSave(ctx, popup);
  UploadFilePopupForm(ctx, popup);
}

}  // namespace kestrune
