/*
 * Answers the upload frame of the editor's dialog. ServeEditorUpload checks the login, finds the
 * style and the kind of file, and then either hands over to the capture of remote pictures or
 * writes the upload form and, when asked to save, stores the posted file. Results and refusals go
 * back as scripts that call functions of the parent window and then return the frame to its form.
 * The refusing helpers end the response and do not return, which is why the code after them needs
 * no further checks.
 */
#include "admin/site/editor_service.h"

#include <fmt/core.h>

#include "admin/site/editor_folder.h"
#include "admin/site/editor_pictures.h"
#include "admin/site/remote_pictures.h"
#include "core/upload.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// What a request may upload.
struct FileType {
  std::string_view name;
  // Refers into the EditorStyle, which must outlive this object. ServeEditorUpload keeps the
  // settings alive for the whole request.
  const FileRule& rule;
};

struct ReceivedFile {
  std::string client_name;
  std::string extension;
  std::string_view bytes;
};

[[noreturn]] void WriteScriptAndGoBack(RequestContext& ctx, const Html& script) {
  ctx.Write("<script language=javascript>{};history.back()</script>", script);
  ctx.response.End();
}

// `key` names a message of the dialog's table `lang`.
[[noreturn]] void RefuseUpload(RequestContext& ctx, std::string_view key,
                               std::optional<std::string> detail = {}) {
  // The parent gets a string that holds an expression: the key "ErrUploadSizeLimit" with the
  // detail "500KB" gives lang["ErrUploadSizeLimit"]+":500KB". Without a detail, only the table
  // lookup remains.
  WriteScriptAndGoBack(ctx, Markup("parent.UploadError('lang[\"{}\"]{}')", key,
                                   detail ? Markup("+\":{}\"", InScript(*detail)) : Html()));
}

[[noreturn]] void RefuseSize(RequestContext& ctx, const FileRule& rule) {
  RefuseUpload(ctx, "ErrUploadSizeLimit", fmt::format("{}KB", rule.limit_kb));
}

[[noreturn]] void RefuseMissingFile(RequestContext& ctx) {
  RefuseUpload(ctx, "ErrUploadInvalidFile");
}

// Returns the extension in lower case.
std::string CheckUploadExtension(RequestContext& ctx, const FileRule& rule,
                                 std::string_view extension) {
  // Repeats on the server what the form's script checks in the browser. The refusal shows the list
  // of allowed extensions.
  if (!IsListedExtension(rule.extensions, extension)) {
    RefuseUpload(ctx, "ErrUploadInvalidExt", rule.extensions);
  }
  return ToLower(extension);
}

// Case and outer blanks do not matter. A missing or unknown type counts as a picture, so the
// request is held to the style's image rule.
FileType ReadFileType(const RequestContext& ctx, const EditorStyle& style) {
  const std::string asked = ToUpper(Trim(ctx.request.QueryString("type")));
  for (const FileType& type : {FileType{"REMOTE", style.remote}, FileType{"FILE", style.file},
                               FileType{"MEDIA", style.media}, FileType{"FLASH", style.flash}}) {
    if (type.name == asked) return type;
  }
  return {"IMAGE", style.image};
}

void WriteEditorUploadForm(RequestContext& ctx, const FileType& type, std::string_view style_name) {
  // Only an opening brace directly followed by a closing one is filled in, here three times: type,
  // style and allowed extensions. The braces of the script stay untouched because none of its
  // pairs are adjacent, so the empty catch block must keep its line break. The form's address
  // repeats type and style, which lets the save request find the same rule. The script also wraps
  // submit(), because calling that from a script fires no submit event.
  const Html page = Markup(R"(<HTML>
<HEAD>
<TITLE>Scrivelane</TITLE>
<meta http-equiv='Content-Type' content='text/html; charset=gb2312'>
<script language='javascript' src='../dialog/dialog.js'></script>
<link href='../dialog/dialog.css' type='text/css' rel='stylesheet'>
</head>
<body class=upload>

<form action='?action=save&type={}&style={}' method=post name=myform enctype='multipart/form-data'>
<input type=file name='uploadfile' size=1 style='width:100%' onchange='originalfile.value=this.value'>
<input type=hidden name=originalfile value=''>
</form>

<script language=javascript>

var sAllowExt = "{}";

function CheckUploadForm() {
    if (!IsExt(document.myform.uploadfile.value,sAllowExt)){
        parent.UploadError('lang["ErrUploadInvalidExt"]+": '+sAllowExt+'"');
        return false;
    }
    return true
}

var oForm = document.myform ;
oForm.attachEvent("onsubmit", CheckUploadForm) ;
if (! oForm.submitUpload) oForm.submitUpload = new Array() ;
oForm.submitUpload[oForm.submitUpload.length] = CheckUploadForm ;
if (! oForm.originalSubmit) {
    oForm.originalSubmit = oForm.submit ;
    oForm.submit = function() {
        if (this.submitUpload) {
            for (var i = 0 ; i < this.submitUpload.length ; i++) {
                this.submitUpload[i]() ;
            }
        }
        this.originalSubmit() ;
    }
}

try {
    parent.UploadLoaded();
}
catch(e){
}

</script>

</body>
</html>
)",
                           type.name, UrlEncode(style_name), InScript(type.rule.extensions));
  // The page is finished markup already, so it is wrapped again after the line ends are changed,
  // not escaped a second time.
  ctx.Write(Html::Trusted(ReplaceAll(page.markup(), "\n", "\r\n")));
}

// Back end 0 measures the whole request, and takes a missing file for one without an extension.
ReceivedFile ReceiveWithUploadClass(RequestContext& ctx, const FileRule& rule) {
  Upload upload;
  // With a limit of 500 KB the body may have 512000 bytes, the form's boundaries and other fields
  // included.
  const Upload::Error error = upload.GetData(ctx.request.http().body, rule.limit_kb * 1024);
  if (error == Upload::kNoData) RefuseMissingFile(ctx);
  if (error == Upload::kTooLarge) RefuseSize(ctx, rule);
  const UploadFile* sent = upload.File("uploadfile");
  // A missing field becomes an empty file, which then goes through the extension check like a real
  // one.
  const UploadFile file = sent ? *sent : UploadFile();
  return {file.FileName, CheckUploadExtension(ctx, rule, file.FileExt), file.Data};
}

// The other back ends measure the file alone and want content in it. The third takes the file's
// name from the form's hidden field.
ReceivedFile ReceiveWithComponent(RequestContext& ctx, const FileRule& rule,
                                  EditorStyle::BackEnd back_end) {
  Upload upload;
  // The zero replaces the limit on the body, since the file's own size is compared below. A file
  // of exactly limit_kb * 1024 bytes passes.
  upload.GetData(ctx.request.http().body, 0);
  const UploadFile* file = upload.File("uploadfile");
  if (!file || file->Data.empty()) RefuseMissingFile(ctx);
  if (file->FileSize() > rule.limit_kb * 1024) RefuseSize(ctx, rule);
  // The hidden field is a copy of the file input's value, which may be a whole Windows path. Only
  // the part after the last backslash is kept, so "C:\pics\a.jpg" gives "a.jpg", and the extension
  // is taken from that.
  const std::string name = back_end == EditorStyle::BackEnd::kThirdComponent
                               ? AfterLast(upload.Form("originalfile"), '\\')
                               : file->FileName;
  return {name, CheckUploadExtension(ctx, rule, AfterLast(name, '.')), file->Data};
}

[[noreturn]] void SaveEditorUpload(RequestContext& ctx, const EditorStyle& style,
                                   const FileRule& rule) {
  // Receiving comes first, so a missing, oversized or wrongly typed file is refused before a
  // folder is worked out or anything is written.
  const ReceivedFile file = style.back_end == EditorStyle::BackEnd::kUploadClass
                                ? ReceiveWithUploadClass(ctx, rule)
                                : ReceiveWithComponent(ctx, rule, style.back_end);
  const EditorFolder folder(ctx, style);
  // Of what the client sent, only the checked extension goes into the stored name. The client's
  // own name is merely reported to the dialog.
  const std::optional<std::string> name = folder.Store(file.bytes, file.extension);
  if (!name) RefuseUpload(ctx, "ErrUploadSaveFailed");

  // The thumbnail is cut from the picture before that is marked.
  std::vector<std::string> saved = {*name};
  if (MakeThumbnail(ctx, style, folder.PathOf(*name))) saved.push_back(MakeThumbnailName(*name));
  for (const std::string& each : saved) ApplyWatermark(ctx, style, folder.PathOf(each));

  // The second argument is the thumbnail's address, or empty when there is none. The variable obj
  // becomes the window that opened the dialog's opener, or else the nearer one.
  Html script = Markup(
      "parent.UploadSaved('{}','{}');"
      "var obj=parent.dialogArguments.dialogArguments;if (!obj) obj=parent.dialogArguments;",
      InScript(folder.UrlOf(*name)), InScript(saved.size() > 1 ? folder.UrlOf(saved[1]) : ""));
  for (const std::string& each : saved) {
    // The empty braces after catch(e) count as a placeholder too, so the last argument puts them
    // back. The try lets the script go on when that window has no addUploadFile.
    script.Append("try{obj.addUploadFile('{}', '{}', '{}');} catch(e){} ",
                  InScript(file.client_name), InScript(each), InScript(folder.UrlOf(each)), "{}");
  }
  WriteScriptAndGoBack(ctx, script);
}

}  // namespace

void ServeEditorUpload(RequestContext& ctx) {
  // Without a logged-in admin the answer stays empty, with no error script.
  if (ctx.AdminName().empty()) return;
  const UploadSettings settings = UploadSettings::Read(ctx.server.settings);
  const std::string style_name = Trim(ctx.request.QueryString("style"));
  // Points into `settings`, which therefore has to stay in scope until the end.
  const EditorStyle* style = settings.FindStyle(style_name);
  if (!style) RefuseUpload(ctx, "ErrInvalidStyle");
  const FileType type = ReadFileType(ctx, *style);

  const std::string action = ToUpper(Trim(ctx.request.QueryString("action")));
  // Handled before the form is written, because this answer does not contain it.
  if (action == "REMOTE") return CaptureRemoteImages(ctx, type.rule, EditorFolder(ctx, *style));
  // Written for a save as well, so the result script follows the form in the same answer.
  WriteEditorUploadForm(ctx, type, style_name);
  if (action == "SAVE") SaveEditorUpload(ctx, *style, type.rule);
}

}  // namespace kestrune
