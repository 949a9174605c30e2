// Operations on UTF-8 text. Letter case always means ASCII letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Removes spaces, and only spaces, from both ends.
std::string Trim(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool Contains(std::string_view text, std::string_view part);

// The offset of `part` at or after `from`, or npos.
std::size_t FindIgnoreCase(std::string_view text, std::string_view part, std::size_t from = 0);

// The pieces between separators, empty ones included. The empty text has no pieces.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Drops every occurrence of the given ASCII characters.
std::string RemoveCharacters(std::string_view text, std::string_view characters);

// What follows the last `separator`; the whole text when there is none.
std::string AfterLast(std::string_view text, char separator);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at `offset` and moves past it. A malformed byte gives
// kReplacementCharacter.
char32_t NextCharacter(std::string_view text, std::size_t& offset);
void AppendCharacter(std::string& text, char32_t character);

std::size_t CountCharacters(std::string_view text);
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace kestrune
