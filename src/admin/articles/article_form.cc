/*
 * Builds the page on which an article is written or edited. Both handlers create the same form
 * object, one with no stored article and one with the row found by id, and write out what it
 * builds. The object adds its rows group by group in page order; small helpers choose for each
 * field between the stored value and a preset. The two uses differ in their post address, their
 * presets and a few options. Saving happens elsewhere, in the actions the form posts to.
 */
#include "admin/articles/article_form.h"

#include "admin/articles/article_table.h"
#include "admin/common/editor.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr const char* kTitleColors[] = {"#000000", "#FFFFFF", "#008000", "#800000", "#808000",
                                        "#000080", "#800080", "#808080", "#FFFF00", "#00FF00",
                                        "#00FFFF", "#FF00FF", "#FF0000", "#0000FF", "#008080"};
// Serves as both the caption of the automatic keyword box and the hint beside it.
constexpr char kFromLibrary[] = "使用关键字库自动相关";

// The colour shows as the option's background. Only an exact code is chosen again.
Html BuildTitleColorSelect(std::string_view stored) {
  // Case counts: a stored "#ff0000" does not match "#FF0000". No colour is then selected, and the
  // browser shows the first option, whose value is empty.
  Html options;
  for (const char* color : kTitleColors) {
    options.Append("<option value='{}' style='background-color:{}'{}></option>", color, color,
                   stored == color ? " selected" : "");
  }
  return Markup("<select size=1 name='d_titlecolor'><option value=''>颜色</option>{}</select>",
                options);
}

// Sets the field to the caption when clicked.
Html QuickPick(std::string_view field, std::string_view caption) {
  // The caption is used twice and needs two treatments: `InHandler` prepares it for the script
  // string inside the attribute, while the visible text takes it as it is. The script finds the
  // field by name in form1.
  return Markup(
      "<span style='color:green;cursor:pointer' "
      "onclick=\"document.forms.form1.elements.{}.value='{}'\">【{}】</span>",
      field, InHandler(caption), caption);
}

// Lives for one request. Whether `stored_` holds a row decides between adding and editing
// throughout.
class ArticleForm {
 public:
  // Without a stored article it is the add form.
  ArticleForm(RequestContext& ctx, std::string action_url, std::optional<DbRow> stored)
      : ctx_(ctx),
        stored_(std::move(stored)),
        form_(std::move(action_url), Markup(" onsubmit='return checkForm()'")) {
    // The scripts written below address the form by this name, both in the quick picks and in the
    // upload window's `form1.d_picurl`.
    form_.SetName("form1");
  }

  // The order of these calls is the order of the rows on the page. The numbers 1 and 2 tell the
  // page's `checkRelative` script which keyword box was clicked.
  Html Build() {
    AddClass();
    AddTitles();
    AddKeywords("相关文章关键字：", "d_keyword", "d_relativeflag", 1,
                "查找相关文章，多个关键字间用“|”隔开");
    AddKeywords("内容页Meta关键字：", "d_metakeyword", "d_metarelativeflag", 2,
                "用于内容显示页的Meta关键字，主要用于搜索引擎");
    AddSource();
    AddContent();
    AddPicture();
    AddAttributes();
    return form_.FinishWith(SubmitButton("确　定") +
                            Markup(" <input type=reset name=btnReset value='重 置'>"));
  }

 private:
  // The preset is for new articles only. An edited article whose column is empty shows an empty
  // field, so a source that was cleared does not come back as "本站原创".
  std::string Text(std::string_view column, std::string_view preset = "") const {
    return stored_ ? Trim(stored_->Text(column)) : std::string(preset);
  }
  bool IsSet(std::string_view column, bool preset) const {
    return stored_ ? stored_->Flag(column) : preset;
  }
  // The column name is also the name of the posted field.
  Html Input(std::string_view column, int size, int max_length, std::string_view preset = "") {
    return TextInput(column, Text(column, preset), size, max_length);
  }
  std::string LinkUrl() const { return Text("d_linkurl"); }

  // The edit form also offers to file the article under no class.
  void AddClass() {
    Html options = BuildArticleClassOptions(ctx_.db(), Text("d_classid"));
    // Class 0 stands for no class, and this option is selected when the stored article has it.
    if (stored_) {
      options.Append("<option value='0'{}>不属于任何分类</option>",
                     stored_->Int("d_classid") == 0 ? " selected" : "");
    }
    form_.AddRow("所属分类：", Markup("<select size=1 name='d_classid'>{}</select>", options),
                 Hint(stored_ ? "红色分类下已经设置不能添加文章" : "文章分类"));
  }

  void AddTitles() {
    // An empty value preselects nothing, so on a new article both boxes rest on their first
    // option.
    const Value none;
    const Html prefix = BuildSelectBox(
        "d_titleprefix", {{0, ""}, {1, "[图文]"}, {2, "[组图]"}, {3, "[推荐]"}, {4, "[注意]"}},
        stored_ ? Value(Text("d_titleprefix")) : none);
    // Value 0 is listed twice, first as the box's caption and last as the regular style, so both
    // choices post the same.
    const Html shape = BuildSelectBox(
        "d_fontshape", {{0, "字形"}, {1, "粗体"}, {2, "斜体"}, {3, "粗+斜"}, {0, "规则"}},
        stored_ ? Value(Text("d_fontshape")) : none);
    form_.AddRow("文章标题：",
                 Markup("{} {} {} {}", prefix, Input("d_title", 27, 50),
                        BuildTitleColorSelect(Text("d_titlecolor")), shape),
                 RequiredHint("简短标题，必填，最大25个中文"));
    form_.AddRow("", Input("d_longtitle", 55, 200), Hint("完整标题，最大100个中文"));
    form_.AddRow("", Input("d_subtitle", 55, 50), Hint("子标题，最大25个中文"));
  }

  // Relation keywords are stored between bars, which the box leaves out.
  std::string ShownKeywords(std::string_view column) const {
    // "|tea|green|" is shown as "tea|green". Text shorter than two characters can't hold both bars
    // and shows as empty, which also keeps the length from going below zero. Other columns are
    // shown as stored.
    std::string stored = Text(column);
    if (column != "d_keyword") return stored;
    return stored.size() < 2 ? "" : stored.substr(1, stored.size() - 2);
  }

  void AddKeywords(std::string_view label, std::string_view column, std::string_view flag,
                   int which, std::string_view hint) {
    // Automatic keywords are the default for a new article. The text box is then disabled, and a
    // browser does not post a disabled field.
    const bool automatic = IsSet(flag, true);
    form_.AddRow(label,
                 TextInput(column, ShownKeywords(column), 35, 50, automatic ? " disabled" : ""),
                 Hint(hint));
    form_.AddRow(
        "",
        CheckBox(flag, 1, automatic, kFromLibrary, Markup(" onclick='checkRelative({})'", which)),
        Hint(kFromLibrary));
  }

  void AddSource() {
    form_.AddRow("文章作者：",
                 Markup("{} {}{}{}", Input("d_author", 35, 50), QuickPick("d_author", "未知"),
                        QuickPick("d_author", "佚名"), QuickPick("d_author", ctx_.AdminName())),
                 Hint("文章的作者"));
    form_.AddRow("文章来源：",
                 Markup("{} {}", Input("d_comefrom", 35, 50, "本站原创"),
                        QuickPick("d_comefrom", "本站原创")),
                 Hint("必填，最大25个中文"));
    const bool is_link = !LinkUrl().empty();
    form_.AddRow("转向链接：",
                 Markup("{}{}",
                        TextInput("d_linkurl", stored_ ? LinkUrl() : "http://", 50, 100,
                                  Markup(" id=d_linkurl{}", is_link ? "" : " disabled")),
                        CheckBox("d_uselink", "Yes", is_link, "使用转向链接",
                                 Markup(" id=d_uselink onclick='UseLinkUrl()'"))),
                 Hint("文章内容直接连接到其他网站"));
    form_.AddRow("文章简介：", TextArea("d_summary", Text("d_summary"), 50, 6),
                 Hint("最大100个中文"));
  }

  // Pictures that the editor saves go to the upload tree's top folder, not to a product's.
  void AddContent() {
    // Read directly instead of through `Text`, which would trim the markup.
    const std::string stored_html = stored_ ? stored_->Text("d_content") : "";
    // Content and redirect link exclude each other on the page: this row's switch is on only when
    // no link is stored.
    form_.AddSwitchedRow(
        "ArticleContent", LinkUrl().empty(), "文章内容：",
        EditorInput(ctx_, {.field = "d_content", .upload_folder = "", .lists_uploads = true},
                    stored_html));
  }

  void AddPicture() {
    const std::string picture = Text("d_picurl");
    form_.AddRow("首页图片：",
                 Markup("{} {}", TextInput("d_picurl", picture, 55, 50),
                        Markup("<input type=button name=btnLogo value='上 传' "
                               "onclick=\"g_OpenWindow('{}','350','50')\">",
                               InHandler("?m=uploadfile&type=article&lm=article&field=form1."
                                         "d_picurl"))),
                 Hint("用于在首页的图片文章处显示"));
    // The stored list is separated by bars: "a.jpg|b.jpg" gives two options, each with the path as
    // value and caption. The whole list also goes into the hidden field, so it is posted again
    // with the form.
    const std::string uploads = Text("d_uploadfiles");
    Options entries;
    if (!uploads.empty()) {
      for (const std::string& entry : Split(uploads, "|")) entries.push_back({entry, entry});
    }
    form_.AddRow("选择首页图片：",
                 Markup("<select name='d_picture' size=1 onchange='SelectPicChange()'>"
                        "<option value=''>无</option>{}</select>"
                        "<input type=hidden name='d_savepathfilename' value='{}' "
                        "onchange='doChange(this,this.form.elements.d_picture)'>",
                        BuildOptions(entries, picture.empty() ? Value() : Value(picture)), uploads),
                 Hint("从上传图片中选择首页图片"));
  }

  void AddAttributes() {
    // These marks are all unticked on a new article.
    const auto mark = [&](std::string_view column, std::string_view caption,
                          const Html& attributes = {}) {
      return CheckBox(column, 1, IsSet(column, false), caption, attributes);
    };
    // Clicking the hot mark puts this configured number into the click count field, so that the
    // count agrees with the mark. The script runs on each click, also on one that removes the
    // tick.
    const std::int64_t threshold = ctx_.config().Int("d_hotclick");
    const Options stars = {{5, "★★★★★"}, {4, "★★★★"}, {3, "★★★"}, {2, "★★"}, {1, "★"}, {0, "无"}};
    form_.AddRow(
        "文章属性：",
        Markup("{}{}{} 文章评分等级：{}", mark("d_topflag", "固顶文章"),
               mark("d_hotflag", "热门文章",
                    Markup(" onclick=\"this.form.elements.d_clicktimes.value='{}'\"", threshold)),
               mark("d_recommendflag", "推荐文章"),
               BuildSelectBox("d_stars", stars, stored_ ? Value(Text("d_stars")) : Value(3))),
        Hint("选择文章的一些属性"));
    form_.AddRow("点击初始值：", Input("d_clicktimes", 10, 50, "0"),
                 Hint("这功能是提供给管理员作弊用的"));
  }

  // Held by reference, so the form must not outlive the request.
  RequestContext& ctx_;
  const std::optional<DbRow> stored_;
  FormTable form_;
};

}  // namespace

void AdminArticleAddForm(RequestContext& ctx) {
  ctx.Write(ArticleForm(ctx, "?m=admin_articleadd&action=save", std::nullopt).Build());
}

void AdminArticleEdit(RequestContext& ctx) {
  // An unknown id is refused here, before any of the form is built.
  const DbRow article =
      OrRefuse(ctx.db().Find(kArticleTable, RequireId(ctx, "id")), "数据库连接！");
  const std::string url = MakeUrl(kArticleListUrl, {{"action", "update"}, {"id", article.id()}});
  ctx.Write(ArticleForm(ctx, url, article).Build());
}

}  // namespace kestrune
