#pragma once

#include "templating/block.h"

namespace kestrune {

// All messages, newest first, a page at a time. A private one is masked, except for the member who
// wrote it.
void PageGuestbookList(RequestContext& ctx);
void BlockGuestbookList(Block& block);

// Stores a message. Any number in d_safeflag, even 0, makes it private.
void DoGuestbookSave(RequestContext& ctx);

}  // namespace kestrune
