// Answers that are scripts. Messages and targets are plain text and are escaped here.
#pragma once

#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// These end the response. A page that declines a request calls Refuse, which leads to the first.
[[noreturn]] void AlertAndGoBack(RequestContext& ctx, std::string_view message);
[[noreturn]] void AlertAndClose(RequestContext& ctx, std::string_view message);
[[noreturn]] void AlertAndReloadOpener(RequestContext& ctx, std::string_view message);

// After these the response goes on.
void WriteAlertScript(RequestContext& ctx, std::string_view message);
void WriteRedirectScript(RequestContext& ctx, std::string_view url);
void WriteAlertAndRedirect(RequestContext& ctx, std::string_view message, std::string_view url);

// The text of a script file that writes the markup into the page, line by line.
std::string WrapInDocumentWrite(const Html& html);

// The content of a double-quoted string in a script file.
std::string EscapeJsString(std::string_view text);

}  // namespace kestrune
