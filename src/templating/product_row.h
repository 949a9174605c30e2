// The labels and flags that one priced product (see product_query.h) gives a template.
#pragma once

#include <string>

#include "templating/block.h"
#include "templating/product_attributes.h"

namespace kestrune {

// The address in d_thumbpiclink or d_bigpiclink, else that of the scheme's placeholder.
std::string ProductPicture(const RequestContext& ctx, const DbRow& product,
                           std::string_view column);

// For a page about one product: the values id, name, trueprice and so on, and the flags.
void SetProductPage(RequestContext& ctx, const DbRow& product);

// For a row of a list: the same values as p_id, p_name and so on, with p_row and the flags.
void SetProductRow(const RequestContext& ctx, const DbRow& product, Row& row);

// p_col<n>, the value between commas (",," for an empty one, null for none), and p_col<n>name.
enum class AttributeNames { kLabels, kAsStored };
void SetAttributeValues(const ProductAttributes& attributes, const DbRow& product,
                        AttributeNames names, Row& row);

}  // namespace kestrune
