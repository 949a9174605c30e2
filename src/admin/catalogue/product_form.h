#pragma once

#include "core/request_context.h"

namespace kestrune {

// Shows the attributes of the class that the request value `classid` names.
void AdminProductAddForm(RequestContext& ctx);

// The same form, filled from the product `id`.
void AdminProductEdit(RequestContext& ctx);

}  // namespace kestrune
