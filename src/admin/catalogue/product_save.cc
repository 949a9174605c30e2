#include "admin/catalogue/product_save.h"

#include "admin/catalogue/card_stock.h"
#include "admin/catalogue/product_table.h"
#include "admin/common/page.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/product_attributes.h"

namespace kestrune {
namespace {

constexpr char kBadStock[] = "提示：库存必须为数字！";
constexpr char kBadWeight[] = "提示：重量必须为数字！";

// Reads and checks the posted form. The order of the steps is the order of the refusals.
class PostedProduct {
 public:
  // `stored` is the product being updated.
  PostedProduct(RequestContext& ctx, const std::optional<DbRow>& stored)
      : is_card(stored ? IsCardProduct(*stored) : ctx.Param("d_entityflag") == "0"),
        ctx_(ctx),
        is_new_(!stored) {
    ReadNameAndClasses();
    ReadStock();
    ReadBundle();
    ReadWeightAndPrices();
    ReadAttributes();
    ReadKeywords("d_keyword", "d_relativeflag");
    ReadKeywords("d_metakeyword", "d_metarelativeflag");
    ReadUncheckedFields();
    Sign();
  }

  const bool is_card;
  Fields fields;
  std::int64_t class_id = 0;
  IdList bundle_members;

 private:
  void Set(std::string column, Value value) {
    fields.emplace_back(std::move(column), std::move(value));
  }
  std::int64_t Number(const char* name, std::int64_t otherwise = 0) const {
    return ParseInteger(ctx_.Param(name)).value_or(otherwise);
  }

  void ReadNameAndClasses() {
    Set("d_name", RequireText(ctx_, "d_name", "提示：商品名称不允许为空！"));
    class_id = OrRefuse(ParseWholeNumber(ctx_.Param("d_classid")), "提示：分类请选择最底级分类！");
    Set("d_classid", class_id);
    // The edit form shows names in this box, until the picker replaces them with ids.
    const std::string further = ctx_.Param("d_additionalclassid");
    if (is_new_ || further != ctx_.Param("d_hiddenadditionalclassid")) {
      Set("d_additionalclassid", further);
    }
  }

  void ReadStock() {
    if (is_new_) Set("d_entityflag", !is_card);
    if (!is_card) {
      Set("d_stock", OrRefuse(ParseInteger(ctx_.Param("d_stock")), kBadStock));
    } else if (is_new_) {
      RequireText(ctx_, "d_nonentitystock", kBadStock);
    }
  }

  void ReadBundle() {
    const bool is_bundle = ctx_.RequireInt("d_seriesflag") == 1;
    Set("d_seriesflag", is_bundle);
    if (!is_bundle) return;
    if (is_card) Refuse("提示：套餐商品必须是实体商品！");
    for (const std::string& item :
         Split(RequireText(ctx_, "d_seriesvalue", "提示：请选择套餐商品！"), ",")) {
      if (const auto member = ParseInteger(item)) bundle_members.push_back(*member);
    }
  }

  void ReadWeightAndPrices() {
    const std::string weight = ctx_.Param("d_weight");
    Set("d_weight", is_new_ && weight.empty() ? 0.0 : OrRefuse(ParseNumber(weight), kBadWeight));
    Set("d_webprice",
        OrRefuse(Money::Parse(ctx_.Param("d_webprice")), "提示：市场价格必须为数字！"));
    Set("d_marketprice", Yuan(999999));
    for (const char* points : {"d_wbflag", "d_wbnum", "d_wbgived"}) {
      Set(points, ctx_.config().Flag("d_wbflag") ? Number(points) : 0);
    }
  }

  // A form without attribute rows says nothing about the stored values; a new product then has
  // none. The columns above the class's attributes hold no value.
  void ReadAttributes() {
    if (ctx_.Param("d_colcount").empty()) return;
    const std::int64_t count = RequireId(ctx_, "d_colcount");
    if (count > kMostAttributes) Refuse();
    for (std::int64_t n = 1; n <= kMostAttributes; ++n) {
      const std::string column = "d_col" + std::to_string(n);
      if (n > count) {
        Set(column, Value());
        continue;
      }
      const std::string value = Trim(Join(ctx_.request.Items(column), ","));
      if (value.empty() && ctx_.Param("d_requireflag" + std::to_string(n)) == "1") {
        Refuse("提示：附加属性带*的为必须填写！");
      }
      Set(column, value);
    }
  }

  void ReadKeywords(const char* keywords, const char* flag) {
    const bool from_library = Number(flag) == 1;
    Set(flag, from_library);
    Set(keywords, from_library ? "" : ctx_.Param(keywords));
  }

  void ReadUncheckedFields() {
    for (const char* text :
         {"d_code", "d_thumbpiclink", "d_bigpiclink", "d_summary", "d_content", "d_unit"}) {
      Set(text, ctx_.Param(text));
    }
    for (const char* number : {"d_displayflag", "d_hotflag", "d_promotionflag", "d_recommendflag",
                               "d_manufacturerid", "d_stars", "d_stockflag", "d_stockorderflag"}) {
      Set(number, Number(number));
    }
    Set("d_propertyflag", Number("d_propertyflag", 3));
    Set("d_uploadfiles", ToLower(ctx_.Param("d_savepathfilename")));
  }

  // Where products need approval, every save asks for it anew.
  void Sign() {
    const bool approved = !ctx_.config().Flag("d_productcheckflag");
    Set("d_checkflag", approved);
    Set("d_editor", approved ? ctx_.AdminName() : "");
    Set("d_addtime", ctx_.now());
    if (is_new_) Set("d_adduser", ctx_.AdminName());
  }

  RequestContext& ctx_;
  const bool is_new_;
};

void StoreBundleMembers(Database& db, std::int64_t id, const IdList& members) {
  db.Execute("delete from Kestrune_ProductSeries where d_seriesid = ?", id);
  for (const std::int64_t member : members) {
    if (member == id) continue;
    db.Insert("Kestrune_ProductSeries", {{"d_seriesid", id}, {"d_productid", member}});
  }
}

// The form sends tenths of the web price. A level without any pays by its own discount.
void StoreLevelDiscounts(RequestContext& ctx, std::int64_t id) {
  ctx.db().Execute("delete from Kestrune_ProductDiscount where d_productid = ?", id);
  for (const DbRow& level :
       ctx.db().Query("select d_id, d_sysflag from Kestrune_UserLevel order by d_id")) {
    const double tenths = ParseNumber(ctx.Param("d_levelprice" + level.Text("d_id"))).value_or(0);
    if (tenths <= 0) continue;
    ctx.db().Insert("Kestrune_ProductDiscount", {{"d_productid", id},
                                                 {"d_levelid", level.id()},
                                                 {"d_discount", tenths},
                                                 {"d_sysflag", level.Int("d_sysflag")}});
  }
}

}  // namespace

void AdminProductAddSave(RequestContext& ctx) {
  const PostedProduct product(ctx, std::nullopt);

  Transaction tx(ctx.db());
  const std::int64_t id = ctx.db().Insert(kProductTable, product.fields);
  if (product.is_card) AddCards(ctx, id, ctx.Param("d_nonentitystock"));
  StoreBundleMembers(ctx.db(), id, product.bundle_members);
  StoreLevelDiscounts(ctx, id);
  tx.Commit();

  WriteMessageBox(ctx, "新增产品操作成功！", {{"返回继续新增", "?m=admin_productadd"}});
}

void AdminProductUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");

  Transaction tx(ctx.db());
  const PostedProduct product(ctx, OrRefuse(ctx.db().Find(kProductTable, id)));
  ctx.db().Update(kProductTable, id, product.fields);
  StoreBundleMembers(ctx.db(), id, product.bundle_members);
  StoreLevelDiscounts(ctx, id);
  tx.Commit();

  WriteMessageBox(ctx, "修改商品成功！",
                  {{.caption = "预览效果", .url = ProductPreviewUrl(id), .new_window = true},
                   {"返回继续修改", ProductEditUrl(id, product.class_id)},
                   {kBackToList, kProductListUrl}});
}

}  // namespace kestrune
