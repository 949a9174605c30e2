// What the list and class pages of products and of articles share.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "storefront/item_kind.h"
#include "templating/item_filter.h"

namespace kestrune {

// Finds the class `classid` and publishes id, name, summary, the meta values, and its parent as
// <parent_prefix>id and <parent_prefix>name. Without such a class they are empty or the shop's.
std::optional<DbRow> LoadRequestedClass(RequestContext& ctx, const StorefrontItemKind& kind,
                                        const std::string& parent_prefix = "p");

// The request's values as filters.
FilterSource RequestFilters(const RequestContext& ctx);

// Publishes request values under their own names, as `read` (TextFilter and its kin) keeps them.
void EchoFilters(RequestContext& ctx, std::string (*read)(std::string_view),
                 std::initializer_list<std::string_view> names);

// The address of the page being shown, with its sort code and these filters, ending in "&".
std::string ListLinkBase(const RequestContext& ctx, const UrlParameters& filters);

}  // namespace kestrune
