/*
 * Answers a request with small scripts: an alert, then a step back, a closed window, a reloaded
 * opener or a redirect. The three functions that end the response share AlertAndEnd and differ in
 * the notice and the statements they pass. The Write functions leave ending the response to the
 * caller.
 */
#include "core/output.h"

#include "platform/text.h"

namespace kestrune {
namespace {

// Only the message is passed through InScript here. The notice and the statements come from the
// callers above as fixed text.
[[noreturn]] void AlertAndEnd(RequestContext& ctx, std::string_view message,
                              std::string_view notice, const Html& statements) {
  ctx.Write("<script language=javascript>alert('{}\\n\\n{}');{}</script>", InScript(message),
            notice, statements);
  ctx.response.End();
}

constexpr char kClosingNotice[] = "系统将自动自动关闭本页面...";

}  // namespace

void AlertAndGoBack(RequestContext& ctx, std::string_view message) {
  AlertAndEnd(ctx, message, "系统将自动返回前一页面...", Markup("history.back();"));
}

void AlertAndClose(RequestContext& ctx, std::string_view message) {
  AlertAndEnd(ctx, message, kClosingNotice, Markup("self.close();"));
}

void AlertAndReloadOpener(RequestContext& ctx, std::string_view message) {
  AlertAndEnd(ctx, message, kClosingNotice,
              Markup("opener.location=opener.location.href;self.close();"));
}

void WriteAlertScript(RequestContext& ctx, std::string_view message) {
  ctx.Write("<script language=javascript>alert('{}')</script>", InScript(message));
}

void WriteRedirectScript(RequestContext& ctx, std::string_view url) {
  ctx.Write("<script language=javascript>location.href='{}'</script>", InScript(url));
}

// The order matters: alert() holds up the page, so the second script moves on once the visitor has
// dismissed the message.
void WriteAlertAndRedirect(RequestContext& ctx, std::string_view message, std::string_view url) {
  WriteAlertScript(ctx, message);
  WriteRedirectScript(ctx, url);
}

// Two lines of markup become two document.write calls. A lone CR or LF does not split a line and
// is escaped within it.
std::string WrapInDocumentWrite(const Html& html) {
  std::string script;
  for (const std::string& line : Split(html.markup(), "\r\n")) {
    script += "document.write(\"" + EscapeJsString(line) + "\");\r\n";
  }
  return script;
}

std::string EscapeJsString(std::string_view text) {
  // Backslashes go first. Done after the quotes, the step would double the backslash just put
  // before a quote, and that quote would end the string.
  std::string escaped = ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "\"", "\\\"");
  // A lone CR or LF would end the string just as the pair does.
  for (const char* line_break : {"\r\n", "\r", "\n"})
    escaped = ReplaceAll(escaped, line_break, "\\n");
  return escaped;
}

}  // namespace kestrune
