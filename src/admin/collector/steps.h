// The two steps of a collection run. Each does the work of one request of the run page and never
// fails the request: what went wrong is the answer, and the log row records it.
#pragma once

#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Logs the new article links of one list page of a project. Answers "成功" or "完成", a "|" and
// the new log ids joined by ","; or a failure text without "|". "完成" means that the page reached
// links already logged, so the project's later pages hold nothing new.
std::string HarvestListPage(RequestContext& ctx, std::string_view project_id,
                            std::string_view page);

// Fetches the page of one log row and stores its article. `kind` "select" collects again into the
// row's own article; anything else skips a title that an article already has. `format` "0" keeps
// the text only, "1" the markup with its pictures, empty what the project says. May write the
// line that queues the article's further pages. Answers the run page's message.
std::string HarvestArticlePage(RequestContext& ctx, std::string_view log_id, std::string_view kind,
                               std::string_view format);

}  // namespace kestrune
