/*
 * Text helpers that work on bytes where UTF-8 allows it and decode where characters matter. Case
 * changes touch ASCII letters alone, so the bytes of longer characters pass through whole.
 * ReplaceAll is Split followed by Join, and counting and cutting both step through the text with
 * NextCharacter, so they agree on what one character is.
 */
#include "platform/text.h"

#include <algorithm>

namespace kestrune {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

}  // namespace

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, SameLetter);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix compares as unequal.
  return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::size_t FindIgnoreCase(std::string_view text, std::string_view part, std::size_t from) {
  // Without this check the start iterator would lie past the end.
  if (from > text.size()) return std::string_view::npos;
  const auto* const found =
      std::search(text.begin() + from, text.end(), part.begin(), part.end(), SameLetter);
  // An empty part is found at `from`, even at the very end, where the iterator alone would look
  // like a failure.
  if (found == text.end() && !part.empty()) return std::string_view::npos;
  return static_cast<std::size_t>(found - text.begin());
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  // An empty separator would be found at 0 forever, so the text stays in one piece. "a,,b" gives
  // "a", "" and "b"; "a," gives "a" and "".
  while (!separator.empty()) {
    const std::size_t end = text.find(separator);
    if (end == std::string_view::npos) break;
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string result;
  for (const std::string& piece : pieces) {
    // Comparing addresses tells the first piece from a later one with equal text.
    if (&piece != pieces.data()) result += separator;
    result += piece;
  }
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // What is put in is not searched again: "aaa" with "aa" replaced by "b" gives "ba". An empty
  // `from` changes nothing.
  return Join(Split(text, from), to);
}

std::string RemoveCharacters(std::string_view text, std::string_view characters) {
  std::string result(text);
  std::erase_if(result, [&](char c) { return characters.find(c) != std::string_view::npos; });
  return result;
}

std::string AfterLast(std::string_view text, char separator) {
  // Without a separator rfind gives npos, and npos + 1 wraps to 0.
  return std::string(text.substr(text.rfind(separator) + 1));
}

char32_t NextCharacter(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset++]);
  if (lead < 0x80) return lead;
  const std::size_t trail_count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // Bytes below 0xC2 are stray continuation bytes or leads of overlong pairs; those above 0xF4 lie
  // beyond Unicode. The offset has moved by one byte only, so decoding resumes at the very next
  // byte.
  if (lead < 0xC2 || lead > 0xF4 || offset + trail_count > text.size()) {
    return kReplacementCharacter;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. E2 82 AC starts as 0x2, becomes
  // 0x82 and ends as 0x20AC.
  char32_t character = lead & (0x3F >> trail_count);
  for (std::size_t i = 0; i < trail_count; ++i) {
    const auto trail = static_cast<unsigned char>(text[offset + i]);
    if ((trail & 0xC0) != 0x80) return kReplacementCharacter;
    character = (character << 6) | (trail & 0x3F);
  }
  // An overlong form would smuggle markup characters past the encoders.
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[trail_count]) return kReplacementCharacter;
  offset += trail_count;
  return character;
}

void AppendCharacter(std::string& text, char32_t character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
    return;
  }
  const int trail_count = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
  // The low byte of the shifted constant is the lead's marker: 0xC0, 0xE0 or 0xF0. For 0x20AC it
  // is 0xE0, and with the top bits 0x2 the lead is 0xE2.
  text += static_cast<char>((0xFF80 >> trail_count) | (character >> (6 * trail_count)));
  for (int i = trail_count - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | ((character >> (6 * i)) & 0x3F));
  }
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  // A malformed byte counts as one character.
  for (std::size_t offset = 0; offset < text.size(); ++count) NextCharacter(text, offset);
  return count;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t offset = 0;
  // The cut falls between characters as NextCharacter sees them; a text with fewer than `count` is
  // returned whole.
  for (; count > 0 && offset < text.size(); --count) NextCharacter(text, offset);
  return std::string(text.substr(0, offset));
}

}  // namespace kestrune
