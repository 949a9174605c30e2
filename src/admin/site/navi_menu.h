#pragma once

#include "admin/common/class_tree.h"
#include "core/request_context.h"

namespace kestrune {

inline constexpr char kNaviMenuUrl[] = "?m=admin_navimenu";
inline constexpr ClassTree kNaviMenuTree("Kestrune_NaviMenu");

// The values of d_typeflag.
enum NaviMenuType { kClassMenu = 0, kCustomMenu = 1 };

// The storefront's navigation menu: a tree of typed-in rows and copies of product classes.
void AdminNaviMenu(RequestContext& ctx);

}  // namespace kestrune
