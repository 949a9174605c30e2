// The pieces of a console module's page, and of its requests.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kDone[] = "操作成功！";
inline constexpr char kBackToList[] = "返回列表";

// What edit forms have always said of a row that is gone.
inline constexpr char kRowNotFound[] = "提示：数据库连接错误！";

struct Link {
  Html caption;
  std::string url;
  bool new_window = false;  // in a message box
};

Html LinkTo(std::string_view url, const Html& caption);

// Opens a stored address in a new window; never runs it as a script.
Html OutsideLink(std::string_view url, const Html& caption);

// A link that is followed only when the administrator agrees to the question.
Html ConfirmedLink(std::string_view url, const Html& caption, std::string_view question);

// The names that some search forms give themselves and their button; none by default.
struct FilterFormNames {
  std::string_view form;
  std::string_view button;
};
inline constexpr FilterFormNames kSelFormNames = {"selForm", "btnQuery"};

// A list's search fields and the button "查 询", for the left of the location bar.
Html FilterForm(std::string_view list_url, const Html& fields, FilterFormNames names = {});

// "当前位置：" and the path, then `tools` (a search form, say) and the links in square brackets.
void WriteLocationBar(RequestContext& ctx, std::string_view path,
                      const std::vector<Link>& links = {}, const Html& tools = {});

// The answer to a completed change: a headline and the ways onward.
void WriteMessageBox(RequestContext& ctx, const Html& headline, const std::vector<Link>& links);

// Remarks below a list or a form, under a heading such as "提示：".
void WriteNoteBox(RequestContext& ctx, std::string_view heading, const std::vector<Html>& notes);

// The usual message boxes of a module whose list is at `list_url` and whose forms are its actions
// "add" and "edit".
void WriteAddedBox(RequestContext& ctx, const std::string& list_url);
void WriteUpdatedBox(RequestContext& ctx, const std::string& list_url, std::int64_t id);

struct Action {
  std::string_view name;  // lower case
  void (*run)(RequestContext&);
};

// Runs the action that the request names, else `otherwise`.
void RunAction(RequestContext& ctx, std::initializer_list<Action> actions,
               void (*otherwise)(RequestContext&));

// The ticked ids of `selectdel`. Refuses with the first message when there are none, and with the
// second when the value is no id list.
IdList ReadSelection(RequestContext& ctx, const char* none_message,
                     const char* malformed_message = kBadParameter);

// The request value as a list of ids. Refuses with the message when it is empty, and as a bad
// parameter when an item is no digit string.
IdList RequireIds(RequestContext& ctx, std::string_view name, const char* none_message);

// The items of a comma-separated list that are digit strings.
IdList UsableIds(std::string_view list);

// The request value as an id. Refuses with the message unless it is a digit string.
std::int64_t RequireId(RequestContext& ctx, std::string_view name,
                       const char* message = kBadParameter);

// A list's filter on a flag: "1" or "0", and nothing for any other value.
std::optional<bool> ReadFlagFilter(RequestContext& ctx, std::string_view name);

// The trimmed request value. Refuses with the message when it is empty.
std::string RequireText(RequestContext& ctx, std::string_view name, const char* empty_message);

// Refuses with the message when the text's display width is above `most`.
void RequireWidth(std::string_view text, std::int64_t most, const char* message);

}  // namespace kestrune
