#pragma once

#include <optional>
#include <string>

#include "core/request_context.h"

namespace kestrune {

// Why the storefront has no page to show: the status to answer with, and a message that tells the
// shopkeeper what to mend in the console.
struct MissingTemplatePage {
  int status;
  std::string message;
};

// Sets PageContent and PageType from the current scheme's page named PageKey, else from its page
// "default", and adds the gt_ values. The scheme is read, its includes expanded and its pages
// parsed once, then cached. With no current scheme, or neither page in it, PageContent stays null
// and the answer says what is missing.
[[nodiscard]] std::optional<MissingTemplatePage> LoadTemplatePage(RequestContext& ctx);

}  // namespace kestrune
