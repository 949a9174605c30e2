#pragma once

#include "templating/block.h"

namespace kestrune {

// All announcements, newest first, a page at a time.
void PageAnnounceList(RequestContext& ctx);
void BlockAnnounceList(Block& block);

// The announcement `announceid`.
void PageAnnounceDetail(RequestContext& ctx);

}  // namespace kestrune
