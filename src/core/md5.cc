#include "core/md5.h"

#include <fmt/core.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/code_page.h"
#include "platform/text.h"

namespace kestrune {
namespace {

using Word = std::uint32_t;
using State = std::array<Word, 4>;

std::vector<Word> PaddedMessage(std::string_view text) {
  const std::size_t count = CountCharacters(text);
  std::vector<Word> words(16 * ((count + 8) / 64 + 1));
  const auto merge = [&](std::size_t position, Word code) {
    words[position / 4] |= code << (8 * (position % 4));
  };
  for (std::size_t offset = 0, position = 0; offset < text.size(); ++position) {
    merge(position,
          static_cast<Word>(static_cast<std::int16_t>(GbkCode(NextCharacter(text, offset)))));
  }
  merge(count, 0x80);
  words[words.size() - 2] = static_cast<Word>(count << 3);
  words[words.size() - 1] = static_cast<Word>(count >> 29);
  return words;
}

void Compress(State& state, const Word* block) {
  constexpr int kRotations[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  auto [a, b, c, d] = state;
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    const Word mixed[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
    const int index[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
    const auto constant = static_cast<Word>(std::fabs(std::sin(step + 1)) * 4294967296.0);
    const Word sum = a + mixed[round] + constant + block[index[round] % 16];
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[round][step % 4]);
  }
  state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

}  // namespace

std::string HashMd5(std::string_view text) {
  const std::vector<Word> words = PaddedMessage(text);
  State state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (std::size_t i = 0; i < words.size(); i += 16) Compress(state, &words[i]);
  std::string digits;
  for (const Word word : state) digits += fmt::format("{:08x}", __builtin_bswap32(word));
  return digits;
}

}  // namespace kestrune
