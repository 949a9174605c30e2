#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

// A source of randomness. Safe to share between threads.
class Random {
 public:
  virtual ~Random() = default;

  // A number from 0 to bound - 1.
  virtual std::uint64_t Below(std::uint64_t bound) = 0;

  // `length` characters drawn from the ASCII `alphabet`.
  std::string Text(std::size_t length, std::string_view alphabet);

  // 128 bits as 32 hexadecimal digits.
  std::string Token() { return Text(32, "0123456789abcdef"); }
};

// Fit for secrets. Throws when the system has no randomness to give.
class SecureRandom : public Random {
 public:
  std::uint64_t Below(std::uint64_t bound) override;
};

}  // namespace kestrune
