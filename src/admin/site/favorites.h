#pragma once

#include "core/request_context.h"

namespace kestrune {

// What members have saved as favourites.
void AdminFavorite(RequestContext& ctx);

}  // namespace kestrune
