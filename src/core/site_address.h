#pragma once

#include <string>

#include "core/request_context.h"

namespace kestrune {

// The public address of the running page's folder, ending in "/": what mails and gateways link to.
std::string GetSiteBaseUrl(const RequestContext& ctx);

}  // namespace kestrune
