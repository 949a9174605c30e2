// The one-shot trial of a project's rules on its first list page and first article.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// Writes what each rule cut out, or refuses with the first rule that failed. Stores nothing but
// the two previews.
void AdminArticleCollectSetTest(RequestContext& ctx);

// Answers the preview that the request value `file` names ("list" or "content") as a sandboxed
// page, so that the other site's markup runs nothing in the console. Ends the response.
[[noreturn]] void ServeRulePreview(RequestContext& ctx);

void DeleteRulePreviews(RequestContext& ctx);

}  // namespace kestrune
