#pragma once

#include <cstdint>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// What tells the comments on products from those on articles.
struct CommentKind {
  std::string_view list_url;       // "?m=admin_comment"
  std::string_view location;       // for the location bar
  std::string_view title_heading;  // of the column that names the commented item
  SqlName comments;
  SqlName items;
  SqlName title_column;
  void (*recount)(Database& db, std::int64_t item_id);
  bool filters_by_class = false;  // whether the request value `qclass` narrows the list
};

// The whole console page that lists, answers, approves and deletes comments. Every change leaves
// the items' numbers of approved comments right.
void ModerateComments(RequestContext& ctx, const CommentKind& kind);

}  // namespace kestrune
