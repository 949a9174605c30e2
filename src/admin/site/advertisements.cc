/*
 * Manages the advertisements in the admin area: a list filtered by type, one form for adding and
 * editing, deletion, and the generation of the scripts that templates include. AdminAD writes the
 * head and the link bar and lets RunAction choose the handler, with the list as the default. The
 * add and edit handlers fill the same form, whose target address decides which save handler
 * receives it, and both save handlers read it through ReadAdForm. Saving or deleting changes only
 * the table. The script files follow when the "js" action is run, so a change stays invisible to
 * templates until then.
 */
#include "admin/site/advertisements.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/site/ad_scripts.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_ad";
constexpr char kAddUrl[] = "?m=admin_ad&action=add";
constexpr char kBackToAds[] = "返回所有广告列表";
constexpr char kNoSuchAd[] = "无效的ID号，请点击页面链接操作！";
constexpr SqlName kTable = "Kestrune_AD";
constexpr std::int64_t kAdsPerPage = 20;

// The values shown in the form. The defaults fill the form for a new advertisement, and
// AdminAdModi fills the members by position, so their order must stay in step with its list.
struct Advertisement {
  std::int64_t type = kPictureAd;
  std::string code;
  std::string url = "http://";
  std::string text;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string source = "http://";
  std::string note;
};

// Feeds both the links of the location bar and the radio buttons of the form, so a new type needs
// its name only here.
Options AdTypes() {
  return {{kPictureAd, "图片广告"}, {kFlashAd, "Flash广告"}, {kTextAd, "文字广告"}};
}

// Leads to the edit form by id alone. AdCells adds the list's type and page to it.
std::string EditUrl(std::int64_t id) { return MakeUrl(kListUrl, {{"action", "modi"}, {"id", id}}); }

// The list's filter and page, which its form and its edit links carry.
struct AdListView {
  std::optional<std::int64_t> type;
  std::optional<std::int64_t> page;

  UrlParameters Query() const { return {{"type", type}, {"page", page}}; }
};

// Only the exact texts "0", "1" and "2" count as a type. Anything else, "01" included, leaves the
// filter empty and lists all advertisements.
AdListView ReadAdListFilter(RequestContext& ctx) {
  const std::string type = ctx.Param("type");
  return {type == "0" || type == "1" || type == "2" ? ParseInteger(type) : std::nullopt,
          ParseInteger(ctx.Param("page"))};
}

void WriteAdLocationBar(RequestContext& ctx) {
  std::vector<Link> links = {{"所有广告", kListUrl}};
  for (const auto& [type, name] : AdTypes())
    links.push_back({name, MakeUrl(kListUrl, {{"type", type}})});
  links.push_back({"新增广告", kAddUrl});
  links.push_back({"JS生成", MakeUrl(kListUrl, {{"action", "js"}})});
  links.push_back({"返回前一页", "javascript:history.back()"});
  WriteLocationBar(ctx, "系统管理>>广告管理", links);
}

// Builds the six cells in the order of the headings in AdminAdList. A text of up to 60 characters
// is shown whole, while one of 61 goes to TruncateText with a limit of 40. Encoding comes after
// the cut, so that no HTML entity is split in two.
std::vector<Cell> AdCells(const DbRow& ad, const AdListView& view) {
  const std::int64_t type = ad.Int("d_type");
  const std::string text = ad.Text("d_text");
  return {ad.id(),
          Markup("<a href='{}' title='编辑此广告'>{}</a>", MakeUrl(EditUrl(ad.id()), view.Query()),
                 ad.Text("d_code")),
          type == kPictureAd ? OutsideLink(ad.Text("d_src"), "图片")
                             : Html(type == kFlashAd ? "Flash" : "文字"),
          EncodeHtml(CountCharacters(text) > 60 ? TruncateText(text, 40) : text),
          EncodeHtml(ad.Text("d_desc")),
          SelectBox(ad.id(), "checkid")};
}

void AdminAdList(RequestContext& ctx) {
  const AdListView view = ReadAdListFilter(ctx);
  const SqlText from = view.type ? Sql("? where d_type = ?", kTable, *view.type) : Sql("?", kTable);
  // The pager's address carries the type but not the page, whereas the form below carries both.
  const AdminPager pager = OpenAdminPager(ctx, {.from = from, .order = Sql("d_id")},
                                          MakeUrl(kListUrl, {{"type", view.type}}), kAdsPerPage);

  UrlParameters form_query = view.Query();
  form_query.emplace_back("action", "");
  ListTable list({{"ID", "7%"},
                  {"调用代码", "10%"},
                  {"广告类型", "10%"},
                  {"文字说明", "30%"},
                  {"备注", "30%"},
                  {SelectAllBox("checkallid"), "5%"}},
                 MakeUrl(kListUrl, form_query));
  list.SetFormName("listform");
  for (const DbRow& ad : pager.Records) list.AddRow(AdCells(ad, view));
  // The paging links, the counts and the batch choice sit in a row of the table itself, which is
  // left out when there is nothing to page through or to delete.
  if (!pager.Records.empty()) {
    list.AddWideRow(Markup(
        "<table border=0 cellpadding=1 cellspacing=3 width='100%' align=center><tr><td>"
        "{}&nbsp;{}&nbsp;{}&nbsp;{}&nbsp;&nbsp;&nbsp;&nbsp;共<b>{}</b>个&nbsp;&nbsp;"
        "页次:<b>{}/{}</b>&nbsp;&nbsp;<b>{}</b>个/页</td><td align=right>{}</td></tr></table>",
        pager.FirstLink(), pager.PrevLink(), pager.NextLink(), pager.LastLink(), pager.RecordCount,
        pager.CurrentPage, pager.PageCount, pager.PageSize,
        BatchActionChoice({{"del", "删除"}}, "del")));
  }
  // Bar and batch actions stay empty because the wide row above already holds them.
  ctx.Write(list.Finish({}, {}, "无数据！"));
  ctx.Write(
      "<br><table class=list align=center cellspacing=1><tr><th>操作注意事项及说明</th></tr>"
      "<tr><td><b class=blue>相应广告调用方法：</b>{}</td></tr></table>",
      Hint("<script language=javascript src=\"js/ad/调用代码.js\"></script>"));
}

// Writes the browser's checks and the opener of the upload window. Both reach the inputs through
// document.myform and their d_ names, so renaming a field in WriteAdForm means renaming it here
// too. The literals '1' and '2' are kFlashAd and kTextAd: a Flash advertisement opens the window
// for "flash", a picture for "image", and a text advertisement needs no file. The window is told
// to work on myform.d_src, the file address.
void WriteAdFormScript(RequestContext& ctx) {
  ctx.Write(R"(<script language=javascript>
function checkForm() {
  const f = document.myform;
  return ChkText(f.d_code, 50, '调用代码：不能为空，且不超过50个字符长度！', true) &&
      ChkText(f.d_url, 100, '链接地址：不超过100个字符长度！', false) &&
      ChkText(f.d_src, 100, '文件地址：不超过100个字符长度！', false) &&
      ChkText(f.d_desc, 100, '备注说明：不超过100个字符长度！', false) &&
      (!BASEisNotInt(f.d_width.value) || BaseAlert(f.d_width, '宽度：必须为数字，无用时可填0！')) &&
      (!BASEisNotInt(f.d_height.value) || BaseAlert(f.d_height, '高度：必须为数字，无用时可填0！'));
}
function openUploadWin() {
  const type = document.myform.d_type.value;
  if (type === '2') return alert('文字广告，不需要上传文件！');
  const kind = type === '1' ? 'flash' : 'image';
  g_OpenWindow('?m=uploadfile&type=' + kind + '&lm=ad&field=myform.d_src', '350', '50');
}
</script>)");
}

// Serves adding and editing alike. `target` names the save action and, for an edit, the id, which
// travels in the form's address and not in a field.
void WriteAdForm(RequestContext& ctx, std::string_view heading, const Advertisement& ad,
                 const UrlParameters& target) {
  WriteAdFormScript(ctx);
  FormTable form(MakeUrl(kListUrl, target), Markup(" onsubmit='return checkForm()'"));
  form.SetHeading(heading);
  form.AddRow("广告类型：", RadioButtons("d_type", AdTypes(), ad.type), RequiredHint());
  form.AddRow("调用代码：", TextInput("d_code", ad.code, 50), RequiredHint("不超过50个字符长度"));
  form.AddRow("链接地址：", TextInput("d_url", ad.url, 50),
              Hint("无地址请填“#”号，Flash广告可不填"));
  form.AddRow("文字说明：", TextInput("d_text", ad.text, 50), Hint("文字广告必填，图片广告为Alt"));
  form.AddRow("广告大小：",
              Markup("宽度:{} 高度:{}", TextInput("d_width", ad.width, 10),
                     TextInput("d_height", ad.height, 10)),
              Hint("非文字广告必填，数字型，不用请填0"));
  form.AddRow("文件地址：",
              TextInput("d_src", ad.source, 50) +
                  Button("上传文件", Markup("openUploadWin()"), "btnUpload"),
              Hint("图片广告或Flash广告必需"));
  form.AddRow("备注说明：", TextInput("d_desc", ad.note, 50), Hint("说明广告在前台表现的位置"));
  ctx.Write(form.FinishWith(
      Markup("{} {}", SubmitButton("  提交  ", "bSubmit"), ResetButton("  重填  ", "bReset"))));
}

// Reads the posted form for both save handlers. The call code becomes a file name in
// WriteAdScripts, so a slash or backslash is refused here, before anything is stored. The type has
// to be given, but a width or height that does not parse is stored as 0, the value the form
// suggests for sizes that are not used.
Fields ReadAdForm(RequestContext& ctx) {
  if (!IsUsableAdCode(ctx.Param("d_code"))) Refuse("提示：调用代码不能包含“/”或“\\”！");
  return {{"d_type", ctx.RequireInt("d_type")},
          {"d_code", ctx.Param("d_code")},
          {"d_url", ctx.Param("d_url")},
          {"d_text", ctx.Param("d_text")},
          {"d_width", ParseInteger(ctx.Param("d_width")).value_or(0)},
          {"d_height", ParseInteger(ctx.Param("d_height")).value_or(0)},
          {"d_src", ctx.Param("d_src")},
          {"d_desc", ctx.Param("d_desc")}};
}

// An id that is no number gets the same answer as an id without a row.
std::int64_t ReadAdId(RequestContext& ctx) {
  return OrRefuse(ParseWholeNumber(ctx.Param("id")), kNoSuchAd);
}

void AdminAdAdd(RequestContext& ctx) { WriteAdForm(ctx, "新增广告", {}, {{"action", "addsave"}}); }

void AdminAdAddSave(RequestContext& ctx) {
  ctx.db().Insert(kTable, ReadAdForm(ctx));
  WriteMessageBox(ctx, "广告增加保存成功！", {{kBackToAds, kListUrl}, {"继续增加广告", kAddUrl}});
}

void AdminAdModi(RequestContext& ctx) {
  const DbRow ad = OrRefuse(ctx.db().Find(kTable, ReadAdId(ctx)), kNoSuchAd);
  WriteAdForm(ctx, "修改广告",
              {ad.Int("d_type"), ad.Text("d_code"), ad.Text("d_url"), ad.Text("d_text"),
               ad.Int("d_width"), ad.Int("d_height"), ad.Text("d_src"), ad.Text("d_desc")},
              {{"action", "modisave"}, {"id", ad.id()}});
}

void AdminAdModiSave(RequestContext& ctx) {
  const std::int64_t id = ReadAdId(ctx);
  // The form is read before the update runs, so a refused call code leaves the row as it was. A
  // false result is taken to mean that no row has this id.
  if (!ctx.db().Update(kTable, id, ReadAdForm(ctx))) Refuse(kNoSuchAd);
  WriteMessageBox(ctx, "广告修改保存成功！",
                  {{kBackToAds, kListUrl}, {"重新修改此广告", EditUrl(id)}});
}

void AdminAdDel(RequestContext& ctx) {
  // Without a valid list of ids nothing is deleted, and the answer is the same redirect to the
  // unfiltered list.
  if (const std::optional<IdList> ids = ParseIdList(ctx.Param("checkid"))) {
    ctx.db().Execute("delete from ? where d_id in ?", kTable, *ids);
  }
  ctx.response.Redirect(kListUrl);
}

void AdminAdJs(RequestContext& ctx) {
  const std::vector<std::string> failed = WriteAdScripts(ctx);
  // The refusal names only the codes that failed. The scripts of the other advertisements have
  // been written by then and stay in place.
  if (!failed.empty()) Refuse("提示：以下广告的JS文件无法写入js/ad/目录：" + Join(failed, "、"));
  WriteMessageBox(ctx, "前台JS文件生成成功！", {{kBackToAds, kListUrl}});
}

}  // namespace

void AdminAD(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteAdLocationBar(ctx);
  RunAction(ctx,
            {{"add", AdminAdAdd},
             {"addsave", AdminAdAddSave},
             {"modi", AdminAdModi},
             {"modisave", AdminAdModiSave},
             {"del", AdminAdDel},
             {"js", AdminAdJs}},
            AdminAdList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
