#pragma once

#include "core/request_context.h"

namespace kestrune {

// The ways of delivery that the order form offers, each with a start fee up to a start weight and
// a fee per kilogram beyond it. Orders keep the name and fee they were placed with.
void AdminSend(RequestContext& ctx);

}  // namespace kestrune
