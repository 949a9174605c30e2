/*
 * Supplies the shared parts of a console page: links, the boxes around an action's result, the
 * dispatch to that action, and the checks on request values. The functions that read a required
 * value either return it or refuse, so their callers go on without testing it again. The boxes for
 * added and updated rows are filled-in cases of the general message box.
 */
#include "admin/common/page.h"

#include "core/validators.h"
#include "platform/code_page.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {

// Uses the address without SafeLink, so callers can pass "javascript:history.back()".
Html LinkTo(std::string_view url, const Html& caption) {
  return Markup("<a href='{}'>{}</a>", url, caption);
}

Html OutsideLink(std::string_view url, const Html& caption) {
  return Markup("<a href='{}' target=_blank>{}</a>", SafeLink(url), caption);
}

// The question stands in a script string within an attribute, hence InHandler. On cancel, confirm
// returns false and the browser does not follow the link.
Html ConfirmedLink(std::string_view url, const Html& caption, std::string_view question) {
  return Markup("<a href='{}' onclick=\"return confirm('{}')\">{}</a>", url, InHandler(question),
                caption);
}

// An empty name leaves the attribute out, and a submit button without a name posts nothing of its
// own.
Html FilterForm(std::string_view list_url, const Html& fields, FilterFormNames names) {
  const auto name = [](std::string_view value) {
    return value.empty() ? Html() : Markup(" name='{}'", value);
  };
  return Markup(
      "<form{} action='{}' method=post style='float:left'>{} <input type=submit{} value='查 "
      "询'></form>",
      name(names.form), list_url, fields, name(names.button));
}

void WriteLocationBar(RequestContext& ctx, std::string_view path, const std::vector<Link>& links,
                      const Html& tools) {
  Html right = tools;
  for (const Link& link : links) right.Append("&nbsp;[{}]&nbsp;", LinkTo(link.url, link.caption));
  ctx.Write("<table border=0 cellspacing=1 align=center class=navi><tr><th>当前位置：{}</th></tr>",
            path);
  // Without tools and links the second row is left out.
  if (!right.empty()) ctx.Write("<tr><td align=right>{}</td></tr>", right);
  ctx.Write("</table><br>");
}

void WriteMessageBox(RequestContext& ctx, const Html& headline, const std::vector<Link>& links) {
  ctx.Write(
      "<table border=0 cellspacing=1 align=center class=Msg>"
      "<tr><td><span class=red><b>{}</b></span>",
      headline);
  for (const Link& link : links) {
    // Both functions take the same arguments, so the choice falls between the functions
    // themselves.
    ctx.Write("<li>{}", (link.new_window ? OutsideLink : LinkTo)(link.url, link.caption));
  }
  ctx.Write("</td></tr></table>");
}

void WriteNoteBox(RequestContext& ctx, std::string_view heading, const std::vector<Html>& notes) {
  ctx.Write(
      "<br><table border=0 cellspacing=1 align=center class=Msg>"
      "<tr><td><span class=blue><b>{}</b></span>",
      heading);
  for (const Html& note : notes) ctx.Write("<li>{}", note);
  ctx.Write("</td></tr></table>");
}

void WriteAddedBox(RequestContext& ctx, const std::string& list_url) {
  WriteMessageBox(
      ctx, "新增成功！",
      {{"返回继续新增", MakeUrl(list_url, {{"action", "add"}})}, {kBackToList, list_url}});
}

void WriteUpdatedBox(RequestContext& ctx, const std::string& list_url, std::int64_t id) {
  WriteMessageBox(ctx, "更新成功！",
                  {{"返回重新修改", MakeUrl(list_url, {{"action", "edit"}, {"id", id}})},
                   {kBackToList, list_url}});
}

// The first match wins; `otherwise` runs when no name matches.
void RunAction(RequestContext& ctx, std::initializer_list<Action> actions,
               void (*otherwise)(RequestContext&)) {
  for (const Action& action : actions) {
    if (action.name == ctx.AdminAction) return action.run(ctx);
  }
  otherwise(ctx);
}

// Nothing ticked and a list that cannot be parsed are told apart by their messages.
IdList ReadSelection(RequestContext& ctx, const char* none_message, const char* malformed_message) {
  return OrRefuse(ParseIdList(RequireText(ctx, "selectdel", none_message)), malformed_message);
}

IdList RequireIds(RequestContext& ctx, std::string_view name, const char* none_message) {
  const std::string list = RequireText(ctx, name, none_message);
  IdList ids = UsableIds(list);
  // UsableIds drops bad items silently, so the counts show whether there were any: "3,x,5" splits
  // into three items but gives two ids, and is refused.
  if (ids.size() != Split(list, ",").size()) Refuse();
  return ids;
}

// Skips what it cannot use, so the result may be empty. Duplicates stay in.
IdList UsableIds(std::string_view list) {
  IdList ids;
  for (const std::string& item : Split(list, ",")) {
    const std::optional<std::int64_t> id = ParseInteger(item);
    // The digit test keeps out signed numbers such as "-3". It trims the item first, so "3, 5"
    // gives both ids.
    if (id && IsDigitString(Trim(item))) ids.push_back(*id);
  }
  return ids;
}

// Unlike UsableIds, this does not trim the text before the digit test.
std::int64_t RequireId(RequestContext& ctx, std::string_view name, const char* message) {
  const std::string text = ctx.Param(name);
  return OrRefuse(IsDigitString(text) ? ParseInteger(text) : std::nullopt, message);
}

// Any text other than "0" or "1" means no filter, which callers must keep apart from false.
std::optional<bool> ReadFlagFilter(RequestContext& ctx, std::string_view name) {
  const std::string text = ctx.Param(name);
  if (text != "0" && text != "1") return std::nullopt;
  return text == "1";
}

std::string RequireText(RequestContext& ctx, std::string_view name, const char* empty_message) {
  std::string text = ctx.Param(name);
  if (text.empty()) Refuse(empty_message);
  return text;
}

// A text exactly `most` wide still passes.
void RequireWidth(std::string_view text, std::int64_t most, const char* message) {
  if (GetTextWidth(text) > most) Refuse(message);
}

}  // namespace kestrune
