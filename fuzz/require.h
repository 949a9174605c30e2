// The rule that a fuzz target holds the code to: a broken one aborts, which libFuzzer reports as a
// finding, with the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrune {

inline void Require(bool holds, const char* what, std::string_view detail = "") {
  if (holds) return;
  if (detail.empty()) {
    std::fprintf(stderr, "broken: %s\n", what);
  } else {
    std::fprintf(stderr, "broken: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
  }
  std::abort();
}

}  // namespace kestrune
