// What the queries of products and of articles have in common.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/paged_query.h"
#include "core/request_context.h"
#include "platform/url.h"

namespace kestrune {

// Filter values by name: a block's parameters, or a request's.
using FilterSource = std::function<std::string(std::string_view name)>;

// The three readings of a filter value. Each is empty when the value sets no filter.
std::string TextFilter(std::string_view value);
std::string NumberFilter(std::string_view value);
std::string FlagFilter(std::string_view value);  // "1" or "0"

// A list's query, with the filters that took effect so that its links can repeat them.
struct FilteredQuery {
  // Narrows the list by `condition`, unless `value` is empty.
  void Filter(const std::string& name, const std::string& value, const SqlText& condition);

  // Narrows it to the rows that have the mark `column`, or lack it.
  void FilterFlag(const FilterSource& source, const std::string& name, SqlName column);

  // Narrows it to a class and all below it; the query calls its class table "c", whose name is
  // `class_table`.
  void FilterClass(const std::optional<DbRow>& item_class, SqlName class_table);

  PagedQuery query;
  UrlParameters filters;
};

// The condition that the column `list`, cut at `separator`, has `item` among its pieces.
SqlText HasListItem(SqlName list, const std::string& separator, const std::string& item);

// The order for a sort code: 1 is oldest first, then each of `keys` takes two codes, falling and
// rising. Any other text is newest first.
SqlText OrderByCode(std::string_view code, SqlName id, const std::vector<SqlText>& keys);

// Whether a product or an article still carries the mark "new".
bool IsNew(const RequestContext& ctx, const DbRow& item);

}  // namespace kestrune
