#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/text.h"

namespace kestrune {
namespace {

// Both directions as flat tables: every page passes through them, and iconv needs a lock or a
// descriptor per thread.
struct Tables {
  Tables() {
    iconv_t converter = iconv_open("UTF-16LE", "GBK");
    if (reinterpret_cast<std::intptr_t>(converter) == -1) {
      throw std::runtime_error("iconv cannot convert code page 936");
    }
    codes.fill('?');
    for (unsigned code = 0; code <= 0xFEFE; code = code == 0x80 ? 0x8140 : code + 1) {
      char in[] = {static_cast<char>(code >> 8), static_cast<char>(code)};
      unsigned char out[2];
      std::size_t in_left = code > 0xFF ? 2 : 1;
      std::size_t out_left = sizeof out;
      char* in_next = in + 2 - in_left;
      char* out_next = reinterpret_cast<char*>(out);
      if (iconv(converter, &in_next, &in_left, &out_next, &out_left) != 0) continue;
      characters[code] = static_cast<char16_t>(out[0] | out[1] << 8);
      codes[characters[code]] = static_cast<std::uint16_t>(code);
    }
    iconv_close(converter);
  }

  std::array<char16_t, 0x10000> characters{};  // by code; 0 where there is none
  std::array<std::uint16_t, 0x10000> codes;    // by character
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

// Decodes the character at `offset` and moves past it; 0 for a malformed byte.
char32_t NextGbkCharacter(std::string_view bytes, std::size_t& offset) {
  const Tables& tables = GetTables();
  const auto lead = static_cast<unsigned char>(bytes[offset++]);
  if (lead <= 0x80 || offset == bytes.size()) return tables.characters[lead];
  const auto trail = static_cast<unsigned char>(bytes[offset]);
  const char32_t character = tables.characters[lead << 8 | trail];
  if (character != 0 || trail >= 0x80) ++offset;
  return character;
}

int WidthOf(char32_t character) { return GbkCode(character) > 0xFF ? 2 : 1; }

}  // namespace

std::uint16_t GbkCode(char32_t character) {
  return character > 0xFFFF ? '?' : GetTables().codes[character];
}

std::string ToGbk(std::string_view utf8) {
  std::string bytes(utf8.size(), '\0');  // no character grows
  char* out = bytes.data();
  for (std::size_t offset = 0; offset < utf8.size();) {
    // Pages are mostly markup: pass ASCII through a word at a time.
    if (std::uint64_t word = 0; offset + sizeof word <= utf8.size()) {
      std::memcpy(&word, utf8.data() + offset, sizeof word);
      if ((word & 0x8080808080808080) == 0) {
        std::memcpy(out, &word, sizeof word);
        out += sizeof word;
        offset += sizeof word;
        continue;
      }
    }
    while (offset < utf8.size() && (utf8[offset] & 0x80) == 0) *out++ = utf8[offset++];
    if (offset == utf8.size()) break;
    const std::uint16_t code = GbkCode(NextCharacter(utf8, offset));
    if (code > 0xFF) *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

std::string FromGbk(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t offset = 0; offset < bytes.size();) {
    const char32_t character = NextGbkCharacter(bytes, offset);
    AppendCharacter(text, character != 0 ? character : U'?');
  }
  return text;
}

bool IsValidGbk(std::string_view bytes) {
  for (std::size_t offset = 0; offset < bytes.size();) {
    if (NextGbkCharacter(bytes, offset) == 0) return false;
  }
  return true;
}

std::int64_t GetTextWidth(std::string_view text) {
  std::int64_t width = 0;
  for (std::size_t offset = 0; offset < text.size();) width += WidthOf(NextCharacter(text, offset));
  return width;
}

std::string_view TruncateToWidth(std::string_view text, std::int64_t width) {
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    width -= WidthOf(NextCharacter(text, offset));
    if (width < 0) return text.substr(0, start);
  }
  return text;
}

}  // namespace kestrune
