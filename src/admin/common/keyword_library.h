#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// What tells the keywords of products from those of articles.
struct KeywordKind {
  const char* list_url;  // "?m=admin_keyword"
  std::string_view location;
  SqlName table;
  bool ignores_bad_lists = false;  // in a change of type, instead of refusing them
};

// The whole console page that keeps a library of meta keywords and relation keywords.
void ManageKeywords(RequestContext& ctx, const KeywordKind& kind);

}  // namespace kestrune
