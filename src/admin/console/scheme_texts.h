#pragma once

#include "core/request_context.h"

namespace kestrune {

// The texts of a template scheme: its pages, and the blocks that they include.
void AdminTemplatePage(RequestContext& ctx);
void AdminTemplateBlock(RequestContext& ctx);

}  // namespace kestrune
