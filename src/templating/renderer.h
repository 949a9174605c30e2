#pragma once

#include "templating/block.h"

namespace kestrune {

// Appends the template's output: labels from `values`, conditions on `flags`, and blocks through
// their renderers. A tag that is unknown here stays in the page as written.
void RenderTemplate(RequestContext& ctx, const BlockRegistry& registry, const Template& text,
                    const Dictionary& values, const Dictionary& flags, Html& out);

}  // namespace kestrune
