// The console's window: a frameset with the menu on the left and the pages on the right.
#pragma once

#include "core/request_context.h"

namespace kestrune {

void AdminIndex(RequestContext& ctx);
void AdminMenu(RequestContext& ctx);

// The home page.
void AdminMain(RequestContext& ctx);

// Says why a page was refused. Its texts are fixed, so anyone may see it.
void AdminError(RequestContext& ctx);

}  // namespace kestrune
