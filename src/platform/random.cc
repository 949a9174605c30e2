#include "platform/random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace kestrune {

std::string Random::Text(std::size_t length, std::string_view alphabet) {
  std::string text(length, ' ');
  for (char& c : text) c = alphabet[Below(alphabet.size())];
  return text;
}

std::uint64_t SecureRandom::Below(std::uint64_t bound) {
  const std::uint64_t biased = -bound % bound;  // draws below this would favour small results
  std::uint64_t draw = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&draw), sizeof draw) != 1) {
      throw std::runtime_error("no random bytes available");
    }
  } while (draw < biased);
  return draw % bound;
}

}  // namespace kestrune
