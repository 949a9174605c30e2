#pragma once

#include "core/request_context.h"

namespace kestrune {

// Shows the member's security question.
void PageForgetPwd2(RequestContext& ctx);

// Tests the answer and then, as configured, mails a new password or lets the member choose one.
// Nothing is kept between the pages: the reset carries the answer and is tested again.
void PageForgetPwd3(RequestContext& ctx);

}  // namespace kestrune
