#include "admin/catalogue/products.h"

#include "admin/catalogue/product_batch.h"
#include "admin/catalogue/product_form.h"
#include "admin/catalogue/product_list.h"
#include "admin/catalogue/product_save.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "templating/caches.h"

namespace kestrune {

void AdminProductAdd(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "商品管理>>添加商品");
  if (ctx.AdminAction == "save") {
    AdminProductAddSave(ctx);
    ClearBlockCacheByKind(ctx, ContentKind::kProduct);
  } else {
    AdminProductAddForm(ctx);
  }
  WriteAdminFoot(ctx);
}

void AdminProduct(RequestContext& ctx) {
  WriteAdminHead(ctx);
  AdminProductSearchBar(ctx);
  RunAction(ctx,
            {{"edit", AdminProductEdit},
             {"update", AdminProductUpdate},
             {"del", AdminProductDel},
             {"delall", AdminProductDelAll},
             {"moveall", AdminProductMoveAll},
             {"savemove", AdminProductSaveMove},
             {"checkall", AdminProductCheckAll},
             {"movesome", AdminProductMoveSome},
             {"copysome", AdminProductCopySome},
             {"recommendsome", AdminProductRecommendSome},
             {"setflag", AdminProductSetFlag},
             {"stockedit", AdminProductStockEdit},
             {"stocksave", AdminProductStockSave}},
            AdminProductList);
  ClearBlockCacheByKind(ctx, ContentKind::kProduct);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
