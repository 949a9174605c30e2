// Blocks that show the site's own content on any page.
#pragma once

#include "templating/block.h"

namespace kestrune {

// The approved friend links.
void BlockLink(Block& block);

// The newest announcements that are selected for display.
void BlockAnnounceTop(Block& block);

// All help pages.
void BlockHelpMenu(Block& block);

// The an_ values of one announcement, but for its number.
void SetAnnouncementValues(const DbRow& announcement, Dictionary& values);

}  // namespace kestrune
