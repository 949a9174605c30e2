#pragma once

#include "core/request_context.h"

namespace kestrune {

// Offer each custom member field n to the page: the flags col<n> and colrequired<n>, its label as
// col<n>name and its control as col<n>.

// Empty controls with style classes. A select box goes under ucol<n> instead.
void SetRegistrationControls(RequestContext& ctx);

// Controls that show the member's values.
void SetProfileControls(RequestContext& ctx, const DbRow& member);

}  // namespace kestrune
