// Menu rows from product classes. Such a row is a copy of the class's name and place: later changes
// of the class do not reach the menu.
#pragma once

#include "core/request_context.h"

namespace kestrune {

void WriteNaviMenuClassPicker(RequestContext& ctx);

// Appends the picked classes, each alone or with its subclasses: all of them or none.
void AdminNaviMenuSelect(RequestContext& ctx);

// Appends a home row and a copy of the whole class tree.
void AdminNaviMenuImport(RequestContext& ctx);

}  // namespace kestrune
