// The member module's search, list and batch actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kMemberListUrl[] = "?m=admin_user";

// A part of the name and a level, which every page of the module carries on.
struct MemberSearch {
  explicit MemberSearch(const RequestContext& ctx);

  // The list's address with the search, to which more values can be added.
  std::string ListUrl() const;

  std::string name;
  std::optional<std::int64_t> level;  // none unless a digit string was given
};

// The location bar with the search form, at the head of every page of the module.
void WriteUserSearchBar(RequestContext& ctx);

void AdminUserList(RequestContext& ctx);

// Each changes the ticked members, then sends the browser back to the first page of the search.
void AdminUserCheck(RequestContext& ctx);
void AdminUserLock(RequestContext& ctx);
void AdminUserUnlock(RequestContext& ctx);
void AdminUserDel(RequestContext& ctx);

}  // namespace kestrune
