#pragma once

#include "core/request_context.h"

namespace kestrune {

// The location bar of the article pages, with the search of both lists.
void WriteArticleLocationBar(RequestContext& ctx);

// The live articles that meet the search, newest first.
void AdminArticleList(RequestContext& ctx);

// The articles in the recycle bin that meet the search, last added first.
void AdminArticleRecycle(RequestContext& ctx);

}  // namespace kestrune
