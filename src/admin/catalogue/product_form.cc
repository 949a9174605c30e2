/*
 * Builds the product form for adding and for editing. Both entry points create a ProductForm, and
 * whether it holds a stored product decides the presets, the hidden fields and some of the rows.
 * Build calls the Add methods in the order of the page, and they append to one shared form. The
 * extra attributes follow the class named in the request, while bundle members and level prices
 * come from tables of their own. Input names and script calls must agree with the scripts and the
 * save that use them.
 */
#include "admin/catalogue/product_form.h"

#include <fmt/format.h>

#include <algorithm>

#include "admin/catalogue/class_attributes.h"
#include "admin/catalogue/product_table.h"
#include "admin/common/editor.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/product_attributes.h"
#include "templating/product_query.h"

namespace kestrune {
namespace {

// Turns the stored id list into names for display. An id without a name is left out, so "5,9"
// shows one name when class 9 is gone.
std::string JoinAdditionalClassNames(Database& db, std::string_view ids) {
  std::vector<std::string> names;
  for (const std::int64_t id : UsableIds(ids)) {
    if (std::string name = GetProductClassName(db, id); !name.empty()) names.push_back(name);
  }
  return Join(names, ",");
}

Html AttributeInput(const DbRow& attribute, const std::string& name, const std::string& value) {
  // Text returns before the split, so commas in a free text stay part of it.
  if (attribute.Int("d_typeflag") == kTextAttribute) return TextInput(name, value, 40);
  // The stored value holds the chosen options separated by commas. They are trimmed here and the
  // options below, so that spaces on either side do not hide a match.
  std::vector<std::string> chosen = Split(value, ",");
  std::ranges::transform(chosen, chosen.begin(), Trim);
  Html options;
  Html boxes;
  for (const std::string& option : AttributeOptions(attribute)) {
    // A save trims the value, so "红, 蓝" must find its second option again.
    const bool is_chosen = std::ranges::count(chosen, Trim(option)) > 0;
    // Options are built one at a time so that the trimmed comparison decides which is selected; a
    // match passes the option's own text, which then equals itself.
    options += BuildOptions({{option, option}}, is_chosen ? Value(option) : Value());
    // The boxes share one name, so several ticks are posted under the same column.
    boxes += CheckBox(name, option, is_chosen, option);
  }
  if (attribute.Int("d_typeflag") == kCheckBoxesAttribute) return boxes;
  return Markup("<select name='{}' size=1>{}</select>", name, options);
}

// A discount has fifteen digits. Two fewer here bring 100 of 300 back as exactly 100.
std::string LevelPrice(Money web_price, double tenths) {
  // The discount counts tenths: 8.5 on 200 gives 170. For 100 of 300 the stored 3.33333333333333
  // gives 99.9999999999999, which thirteen digits round to 100.
  const std::string price = fmt::format("{:.13g}", web_price.ToDouble() * tenths / 10);
  return FormatNumber(ParseNumber(price).value_or(0));
}

// Collects rows in form_ while Build runs, so an object serves for one form. It keeps a reference
// to the request context and must not outlive it.
class ProductForm {
 public:
  // Without a stored product it is the add form.
  ProductForm(RequestContext& ctx, std::string action_url, std::optional<DbRow> stored)
      : ctx_(ctx),
        stored_(std::move(stored)),
        class_id_(ctx.Param("classid")),
        form_(std::move(action_url), Markup(" onsubmit=\"return changeleveltype('2')\"")) {}

  // The sequence of calls is the sequence of rows on the page. The attributes and bundle members
  // are queried as their turn comes.
  Html Build() {
    AddNameAndClasses();
    AddKeywords("相关商品关键字：", "d_keyword", "d_relativeflag", 1, "多个关键字间用“|”隔开");
    AddKeywords("内容页Meta关键字：", "d_metakeyword", "d_metarelativeflag", 2,
                "用于内容显示页的Meta关键字，主要用于搜索引擎");
    AddKind();
    AddDescription();
    AddAttributes();
    AddPointsAndStars();
    AddStock();
    AddPrices();
    AddLevelPrices();
    return form_.FinishWith(SubmitButton(stored_ ? "修 改" : "保 存"));
  }

 private:
  // The stored value, or in the add form the preset.
  Value Of(std::string_view column, const Value& preset = {}) const {
    // With a stored product the preset plays no part, even if the column is empty there.
    return stored_ ? (*stored_)[column] : preset;
  }
  // A preset goes through the same comparison as a stored value, so true has to equal Value(1)
  // just as a stored 1 does.
  bool IsSet(std::string_view column, bool preset) const { return Of(column, preset) == Value(1); }
  // Zero stands for the unsaved product, so the queries for bundle members and discounts can run
  // unchanged in the add form.
  std::int64_t id() const { return stored_ ? stored_->id() : 0; }

  Html Input(std::string_view column, int size, int max_length = 0) const {
    return TextInput(column, Of(column), size, max_length);
  }
  Html YesNo(std::string_view column, bool preset, const Html& attributes = {}) const {
    return RadioButtons(column, {{1, "是"}, {0, "否"}}, IsSet(column, preset), attributes);
  }

  void AddNameAndClasses() {
    // The selected class comes from the request's classid, in the edit form too, and not from the
    // stored row. A link to the form must carry it for the class to be preselected. A change of
    // class is handed to the script with the product's id.
    form_.AddRow("所属分类：",
                 Markup("<select name=d_classid size=1 onchange=\"SelectMoreProperty('{}',"
                        "this.value)\"><option>请选择...</option>{}</select>",
                        Of("d_id"), BuildLeafClassOptions(ctx_.db(), class_id_)),
                 RequiredHint("不能选择红色分类，必须选择最底级分类"));
    form_.AddRow("商品编码：", Input("d_code", 40), Hint("商品的编码"));
    form_.AddRow("商品名称：", Input("d_name", 40, 100), RequiredHint("商品名称，最多50个汉字"));
    const std::string names =
        JoinAdditionalClassNames(ctx_.db(), Of("d_additionalclassid").ToText());
    // The box starts with class names, but its picker writes ids into it. The edit form therefore
    // also posts the names it began with.
    if (stored_) form_.AddHidden("d_hiddenadditionalclassid", names);
    form_.AddRow(
        "附属分类：",
        TextInput("d_additionalclassid", names, 40) +
            PopupButton("选 择", "?m=admin_selectclass&flag=1&field=myform.d_additionalclassid",
                        500, 350),
        Hint("如果商品还属于其他分类，请选择附属分类"));
  }

  // With automatic matching on, as in the add form, the box is empty and disabled, and a browser
  // does not post a disabled input. The number tells the script which of the two keyword rows was
  // clicked.
  void AddKeywords(std::string_view label, std::string_view column, std::string_view flag,
                   int which, std::string_view hint) {
    constexpr char kFromLibrary[] = "使用关键字库自动相关";
    const bool automatic = IsSet(flag, true);
    form_.AddRow(label,
                 Markup("{}<br>{}",
                        TextInput(column, automatic ? Value() : Of(column), 40, 50,
                                  automatic ? " disabled" : ""),
                        CheckBox(flag, 1, automatic, kFromLibrary,
                                 Markup(" onclick='checkRelative({})'", which))),
                 Hint(Markup("{}<br>{}", hint, kFromLibrary)));
  }

  std::string BundleMembers() const {
    std::vector<std::string> members;
    for (const DbRow& member : ctx_.db().Query(
             "select d_productid from Kestrune_ProductSeries where d_seriesid = ?", id())) {
      members.push_back(member.Text("d_productid"));
    }
    return Join(members, ",");
  }

  void AddKind() {
    const Html switches_rows = Markup(" onclick='showProductRows()'");
    form_.AddRow("商品类型：",
                 BuildSelectBox("d_propertyflag", {{1, "商品"}, {2, "赠品"}, {3, "商品或者赠品"}},
                                Of("d_propertyflag", 3)),
                 Hint("对于商品或者赠品这种类型，可以销售也可以做赠品"));
    // Whether goods are physical is chosen only when adding. Later the stored value is passed
    // along hidden, since the kind of stock depends on it.
    if (stored_) {
      form_.AddHidden("d_entityflag", Of("d_entityflag"));
    } else {
      form_.AddRow("是否实体商品：", YesNo("d_entityflag", true, switches_rows));
    }
    form_.AddRow("是否套餐商品：", YesNo("d_seriesflag", false, switches_rows));
    // The row starts visible only for a stored bundle; the click handler on the radio buttons
    // switches it afterwards. Its box is read-only because the ids are meant to come from the
    // picker.
    form_.AddSwitchedRow(
        "d_selectseries", IsSet("d_seriesflag", false), "选择套餐商品：",
        TextInput("d_seriesvalue", BundleMembers(), 40, 0, " readonly") +
            PopupButton("选 择", "?m=admin_selectproduct&flag=2&field=myform.d_seriesvalue", 600,
                        405));
    const auto mark = [&](std::string_view column, std::string_view caption, bool preset = false) {
      return CheckBox(column, 1, IsSet(column, preset), caption);
    };
    // Of the four marks just the display one is preset, so a new product is shown unless the box
    // is cleared.
    form_.AddRow("其他标识：",
                 mark("d_displayflag", "前台显示", true) + mark("d_hotflag", "热卖商品") +
                     mark("d_promotionflag", "特价商品") + mark("d_recommendflag", "推荐商品"));
  }

  void AddDescription() {
    for (const auto& [label, column] :
         {std::pair("缩微图地址：", "d_thumbpiclink"), std::pair("详细图地址：", "d_bigpiclink")}) {
      form_.AddRow(label, Input(column, 40) + UploadButton("image", "product", column),
                   Hint("直接输入地址或者上传图片"));
    }
    form_.AddRow("商品简介：", TextArea("d_summary", Of("d_summary").ToText(), 40, 5),
                 Hint("商品简单介绍"));
    form_.AddWideRow("详细介绍：", EditorInput(ctx_,
                                               {.field = "d_content",
                                                .upload_folder = "product",
                                                .height = 250,
                                                .lists_uploads = true},
                                               Of("d_content").ToText()));
    // The list of uploaded files is posted under another name than its column d_uploadfiles, so
    // the save has to look for d_savepathfilename.
    form_.AddHidden("d_savepathfilename", Of("d_uploadfiles"));
    const Options manufacturers = OptionsFrom(
        ctx_.db().Query("select d_name, d_id from Kestrune_Manufacturer order by d_order, d_id"));
    form_.AddRow("厂商：",
                 BuildSelectBox("d_manufacturerid", manufacturers, Of("d_manufacturerid"), "无"),
                 Hint("选择商品的厂商"));
    // The condition picks the function that builds the hint: weight is marked as required when
    // editing but not when adding.
    form_.AddRow("商品重量：", Input("d_weight", 10) + " KG",
                 (stored_ ? RequiredHint : Hint)("商品重量，计算配送费用"));
    form_.AddRow("计量单位：", Input("d_unit", 10), Hint("商品的计量单位"));
  }

  void AddAttributes() {
    // Without a numeric class there are no attribute rows and no d_colcount either, so the save
    // cannot count on that field.
    const std::optional<std::int64_t> class_id = ParseInteger(class_id_);
    if (!class_id) return;
    int count = 0;
    for (const DbRow& attribute : ClassAttributes(ctx_.db(), *class_id)) {
      // The number is taken before the type is checked, since it names the column. If the second
      // of three attributes is skipped, the form still has d_col1 and d_col3, and d_colcount is 3.
      const std::string number = std::to_string(++count);
      const std::int64_t type = attribute.Int("d_typeflag");
      // The range check needs the type numbers to lie without gaps between the text type and the
      // check box type; others get no row.
      if (type < kTextAttribute || type > kCheckBoxesAttribute) continue;
      const bool required = attribute.Flag("d_requireflag");
      // The required mark is posted beside the value under the same number, so the two can be
      // matched again.
      form_.AddRow(AttributeLabel(attribute) + "：",
                   AttributeInput(attribute, "d_col" + number, Of("d_col" + number).ToText()) +
                       HiddenInput("d_requireflag" + number, required),
                   required ? RequiredHint() : Html());
    }
    form_.AddHidden("d_colcount", count);
  }

  void AddPointsAndStars() {
    form_.AddRow("使用虚拟币标识：", YesNo("d_wbflag", true), Hint("是否可以使用虚拟币"));
    form_.AddRow("虚拟币的数量：", Input("d_wbnum", 10), Hint("使用虚拟币的数量"));
    // The list runs downwards from five, and a new product starts with three stars.
    const Options stars = {{5, "★★★★★"}, {4, "★★★★"}, {3, "★★★"}, {2, "★★"}, {1, "★"}, {0, "无"}};
    form_.AddRow("商品星级：", BuildSelectBox("d_stars", stars, Of("d_stars", 3)),
                 Hint("商品的星级"));
  }

  void AddStock() {
    // The add form holds both kinds of stock input, with the area for card records hidden because
    // physical goods are the preset. When editing, physical goods keep the number box and card
    // goods get no quantity row.
    if (!stored_) {
      form_.AddRow("库存数量：",
                   Markup("{}<div id=d_stockdetail style='display:none'>{}</div>",
                          TextInput("d_stock", 100, 10), TextArea("d_nonentitystock", "", 40, 6)),
                   RequiredHint("对于非实体的商品，一行一条记录"));
    } else if (!IsCardProduct(*stored_)) {
      form_.AddRow("库存数量：", Input("d_stock", 10), RequiredHint("商品的库存数量"));
    }
    // Both stock rules take their presets from the shop's settings; a stored product keeps its
    // own.
    form_.AddRow("库存标识：", YesNo("d_stockflag", ctx_.config().Flag("d_stockflagdefault")),
                 Hint("库存小于0是否显示产品"));
    form_.AddRow(
        "下单标识：",
        RadioButtons("d_stockorderflag", {{1, "允许"}, {0, "不允许"}},
                     IsSet("d_stockorderflag", ctx_.config().Flag("d_stockorderflagdefault"))),
        Hint("库存不足是否允许下单"));
  }

  void AddPrices() {
    form_.AddRow("赠送币数量：", Input("d_wbgived", 10), Hint("赠送的虚拟币数量"));
    // Read as an amount and not as the raw column, so the box shows the price in the form that
    // Money gives it.
    const Value price = stored_ ? stored_->Amount("d_webprice") : Value();
    form_.AddRow("市场价格：", TextInput("d_webprice", price, 10) + " 元",
                 RequiredHint("市场价格，折扣都是在这个基础上打折"));
    // The two calls make separate buttons, but the shared name joins them into one group in the
    // browser. Value 0 is selected, so entry starts with prices. The script gets the value plus
    // one: '1' for prices and '2' for discounts, the same '2' that the form passes on submit.
    const auto mode = [](int value, std::string_view caption) {
      return RadioButtons("d_leveltype", {{value, caption}}, 0,
                          Markup(" onclick=\"changeleveltype('{}')\"", value + 1));
    };
    form_.AddRow("价格输入方式：", mode(0, "按照价格") + mode(1, "按照折扣"),
                 RequiredHint("等级价格的输入方式"));
    // Starts at 1, the number the price button hands to the script, so it agrees with the button
    // selected at first.
    form_.AddHidden("d_prepricemode", 1);
    form_.AddHidden("d_precision", ctx_.config().Int("d_priceprecision"));
  }

  void AddLevelPrices() {
    Html inputs;
    int count = 0;
    // The product's id belongs in the join condition. In a where clause it would drop the levels
    // without a discount, which still need an empty box.
    for (const DbRow& level : ctx_.db().Query(
             "select l.d_id, l.d_name, l.d_sysflag, d.d_discount from Kestrune_UserLevel l"
             " left join Kestrune_ProductDiscount d on d.d_levelid = l.d_id and d.d_productid = ?"
             " order by l.d_id",
             id())) {
      // The table holds a discount but the form starts with prices, so it is converted here. A
      // level without one stays empty, which the hint explains as using the default.
      const std::string price =
          stored_ && !level.IsNull("d_discount")
              ? LevelPrice(stored_->Amount("d_webprice"), level.Real("d_discount"))
              : "";
      // The break comes before the fifth, ninth and later inputs, so a line holds four levels. The
      // level's id in both names ties a price to its hidden flag.
      inputs.Append("{}{}：{}{} ", count > 0 && count % 4 == 0 ? Markup("<br>") : Html(),
                    level.Text("d_name"), TextInput("d_levelprice" + level.Text("d_id"), price, 5),
                    HiddenInput("d_sysflag" + level.Text("d_id"), level.Int("d_sysflag")));
      ++count;
    }
    // Without levels the row is left out, together with the two buttons that would have nothing to
    // fill.
    if (count == 0) return;
    inputs.Append("<br>{} {}", Button("设置都不打折", Markup("setLevelDiscount('1')")),
                  Button("按默认折扣", Markup("setLevelDiscount('2')")));
    form_.AddRow(stored_ ? "等级价格：" : "等级价格", inputs,
                 Hint(stored_ ? "如果没有设置，按照默认的用户等级折扣"
                              : "如果没有设置，按照用户等级的折扣"));
  }

  RequestContext& ctx_;
  // Fixed at construction, so the rows cannot disagree about whether this is the add or the edit
  // form.
  const std::optional<DbRow> stored_;
  // Kept as the request's text, since the class list needs it as a selection and AddAttributes
  // parses it itself.
  const std::string class_id_;
  FormTable form_;
};

}  // namespace

// Posts to a module of its own, unlike the edit form, which posts back to the product list with
// the action "update".
void AdminProductAddForm(RequestContext& ctx) {
  ctx.Write(ProductForm(ctx, "?m=admin_productadd&action=save", std::nullopt).Build());
}

void AdminProductEdit(RequestContext& ctx) {
  // An unknown id is refused before anything is written. The update address takes the id from the
  // row that was found.
  const DbRow product = OrRefuse(ctx.db().Find(kProductTable, RequireId(ctx, "id")));
  const std::string url = MakeUrl(kProductListUrl, {{"action", "update"}, {"id", product.id()}});
  ctx.Write(ProductForm(ctx, url, product).Build());
}

}  // namespace kestrune
