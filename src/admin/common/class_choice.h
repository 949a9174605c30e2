// Choosing classes on the pages of what is filed under them: products and articles.
#pragma once

#include <string_view>
#include <vector>

#include "admin/common/class_tree.h"
#include "core/request_context.h"

namespace kestrune {

// The drop-down `qclass` of a search form: "所有分类" and every class.
Html BuildClassFilterSelect(Database& db, const ClassTree& tree, std::string_view selected);

// The condition that d_classid is the class or lies below it. Text that names no class matches
// nothing.
SqlText InClassSubtree(Database& db, const ClassTree& tree, std::string_view class_id);

// The <option> elements of all classes. Those that meet `closed` take no items: they are red, and
// their value ends in "-", so that it is no number.
Html BuildFilingOptions(Database& db, const ClassTree& tree, const SqlText& closed,
                        std::string_view selected = "");

// The request value, a choice among such options. Refuses with the first message when it is empty
// and with the second when it holds a closed class.
std::string RequireOpenClasses(RequestContext& ctx, std::string_view name, const char* none_message,
                               const char* closed_message);

// The first step of a batch action that needs a class: the choice `d_toid` among `options`, with
// the ticked ids in `hiddenarticleidlist`. It posts to the same action of the module, with flag=1.
// Refuses when nothing is ticked.
void WriteTargetClassForm(RequestContext& ctx, std::string_view list_url, std::string_view title,
                          const Html& options, bool multiple);

// The choice of source classes `d_fromid` and a target `d_toid`, posted to the action "savemove".
void WriteMoveAllForm(RequestContext& ctx, std::string_view list_url, std::string_view title,
                      const Html& options);

// The form of a move, with what moves on the left and where it goes on the right.
void WriteTransferForm(RequestContext& ctx, std::string_view action_url, std::string_view title,
                       const Html& from, const Html& to);

}  // namespace kestrune
