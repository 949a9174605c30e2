#pragma once

#include "core/request_context.h"

namespace kestrune {

// Sets or clears the mark that the code `flag` names on the ticked products.
void AdminProductSetFlag(RequestContext& ctx);

// Each of these three first asks for the target classes.
void AdminProductMoveSome(RequestContext& ctx);
void AdminProductCopySome(RequestContext& ctx);
void AdminProductRecommendSome(RequestContext& ctx);

// The form that moves all products of some classes, and its save.
void AdminProductMoveAll(RequestContext& ctx);
void AdminProductSaveMove(RequestContext& ctx);

// Approves every product that waits for it.
void AdminProductCheckAll(RequestContext& ctx);

// Deletes products with what depends on them. Orders keep their lines.
void AdminProductDel(RequestContext& ctx);
void AdminProductDelAll(RequestContext& ctx);

// The stock pop-up of physical goods, and its save.
void AdminProductStockEdit(RequestContext& ctx);
void AdminProductStockSave(RequestContext& ctx);

}  // namespace kestrune
