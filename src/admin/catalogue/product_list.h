#pragma once

#include <string>

#include "core/request_context.h"

namespace kestrune {

// The location bar with the search form, above every page of the product module.
void AdminProductSearchBar(RequestContext& ctx);

void AdminProductList(RequestContext& ctx);

// The list's address with the filters of this request.
std::string FilteredProductListUrl(RequestContext& ctx);

}  // namespace kestrune
