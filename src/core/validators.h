// Tests and cleaning of request values. They are the shop's rules for what it accepts, not its
// defence: SqlText and Html are that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sql_text.h"

namespace kestrune {

// ASCII digits only, and no leading zero.
bool IsDigitString(std::string_view text);

// Trims, then drops single quotes, double quotes and semicolons.
std::string SafeRequestText(std::string_view text);

// Free of blanks and of all ASCII punctuation but "_", "." and "@".
bool IsSafeName(std::string_view text);

bool IsValidEmail(std::string_view text);

// Reads "3, 5,8". Nothing unless there is at least one item and each, trimmed, is a digit string.
std::optional<IdList> ParseIdList(std::string_view text);

}  // namespace kestrune
