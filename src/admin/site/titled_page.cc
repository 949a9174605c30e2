/*
 * Builds the edit form, reads the posted values and writes the closing message for pages made of a
 * title and a rich text. Begin posts to the save or update action of the list address, and the two
 * read functions take back the fields d_title and d_content that it named. The message functions
 * link to the add or edit action, and FindPageToEdit reads the id that the edit link carries.
 */
#include "admin/site/titled_page.h"

#include "admin/common/editor.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "platform/url.h"

namespace kestrune {

// An id that RequireId turns down and an id without a row end in the same message.
DbRow FindPageToEdit(RequestContext& ctx, SqlName table) {
  constexpr char kNoSuchPage[] = "提示：参数错误，请返回！";
  return OrRefuse(ctx.db().Find(table, RequireId(ctx, "id", kNoSuchPage)), kNoSuchPage);
}

FormTable TitledPageForm::Begin(RequestContext& ctx, const std::optional<DbRow>& page) const {
  FormTable form(page ? MakeUrl(list_url, {{"action", "update"}, {"id", page->id()}})
                      : MakeUrl(list_url, {{"action", "save"}}));
  form.AddRow(title_label, TextInput("d_title", page ? page->Text("d_title") : "", 50, 50),
              RequiredHint("必填，最大25个中文"));
  form.AddWideRow(content_label,
                  EditorInput(ctx, {.field = "d_content", .upload_folder = upload_folder},
                              page ? page->Text("d_content") : ""));
  return form;
}

std::string ReadPageTitle(RequestContext& ctx) {
  std::string title = RequireText(ctx, "d_title", "提示：标题不允许为空！");
  // By the message's measure a Chinese character is two wide, so 20 of them and 10 letters just
  // fit.
  RequireWidth(title, 50, "提示：标题最大25个汉字，50个字符！");
  return title;
}

std::string ReadPageContent(RequestContext& ctx) {
  return RequireText(ctx, "d_content", "提示：内容不能为空！");
}

void WritePageAdded(RequestContext& ctx, const std::string& list_url) {
  WriteMessageBox(
      ctx, "新增信息成功！",
      {{"返回继续新增", MakeUrl(list_url, {{"action", "add"}})}, {kBackToList, list_url}});
}

void WritePageUpdated(RequestContext& ctx, const std::string& list_url, std::int64_t id) {
  WriteMessageBox(ctx, "修改信息成功！",
                  {{"返回继续修改", MakeUrl(list_url, {{"action", "edit"}, {"id", id}})},
                   {kBackToList, list_url}});
}

}  // namespace kestrune
