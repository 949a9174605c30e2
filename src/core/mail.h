#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Sends the mail the way the configuration says and tells whether the server accepted it; if not,
// ctx.MailError has the reason. It waits on the network, so no transaction may be open.
[[nodiscard]] bool SendMail(RequestContext& ctx, std::string_view subject, const Html& body,
                            std::string_view recipient);

}  // namespace kestrune
