// The two halves of a member panel. A visitor sees one or the other.
#pragma once

#include "templating/block.h"

namespace kestrune {

// For a visitor who is not logged in. Its inner template gets labels only, no blocks or conditions.
void BlockLogin(Block& block);

// The logged-in member's own data; nothing when the member has been deleted meanwhile.
void BlockLogout(Block& block);

}  // namespace kestrune
