#pragma once

#include "core/request_context.h"

namespace kestrune {

// The remittances that members report from the member centre, and their approval, which credits
// the prepaid balance once.
void AdminRemit(RequestContext& ctx);

}  // namespace kestrune
