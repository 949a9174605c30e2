// Member levels as the storefront sees them.
#pragma once

#include <cstdint>

#include "core/request_context.h"

namespace kestrune {

// Kestrune_UserLevel.d_sysflag.
enum LevelRole : std::int64_t { kOrdinaryLevel = 0, kGuestLevel = 1, kNewMemberLevel = 2 };

// Sets VisitorLevelId, VisitorDiscount and the gu_ values. A member is priced at the level recorded
// at login, anyone else at the guest level.
void LoadVisitorLevel(RequestContext& ctx);

// The id of the first level with that role; 0 when there is none.
std::int64_t FindLevelId(RequestContext& ctx, LevelRole role);

}  // namespace kestrune
