#pragma once

#include "core/request_context.h"

namespace kestrune {

// Backup, restore and compaction of the SQLite file while the shop is serving, and the space in
// use. Each of the four actions has a right of its own, which is checked here.
void AdminDataBase(RequestContext& ctx);

}  // namespace kestrune
