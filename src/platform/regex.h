#ifndef KESTRUNE_PLATFORM_REGEX_H_
#define KESTRUNE_PLATFORM_REGEX_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pattern is not a regular expression.
class InvalidRegex : public RegexError {
 public:
  using RegexError::RegexError;
};

// A search was given up because it needed too much work or memory.
class RegexLimitExceeded : public RegexError {
 public:
  using RegexError::RegexError;
};

// One match. The views point into the searched text.
struct RegexMatch {
  std::size_t offset = 0;  // in bytes
  std::string_view value;
  // One entry per group of the pattern, the first group at index 0. A group that took no part in
  // the match is empty.
  std::vector<std::string_view> groups;
};

// A compiled pattern in ECMAScript-like syntax over UTF-8 text: "." is any character but the line
// feed, "$" is the very end, \d, \s and \w are ASCII classes, and letters match in either case.
//
// Patterns may be typed by users and texts may come from other sites, so every search has a work
// budget that grows only linearly with the text; a search beyond it throws RegexLimitExceeded.
// Text that is not UTF-8 throws RegexError. A Regex is immutable and may be shared by threads.
class Regex {
 public:
  // Throws InvalidRegex.
  explicit Regex(std::string_view pattern);

  // The matches that don't overlap, from left to right.
  std::vector<RegexMatch> FindAll(std::string_view text) const;

  // Replaces every match. In `replacement`, $1 to $9 stand for the groups, $& for the match and $$
  // for a dollar sign; anything else stands for itself.
  std::string Replace(std::string_view text, std::string_view replacement) const;

  // Replaces every match by what `replace` answers for it. The search is over before the first
  // call, and what is put in is never searched.
  std::string ReplaceEach(std::string_view text,
                          const std::function<std::string(const RegexMatch&)>& replace) const;

 private:
  struct Program;
  std::shared_ptr<const Program> program_;
};

// Replaces every match of `pattern`, ignoring case; see Regex::Replace.
std::string ReplaceByRegex(std::string_view text, std::string_view pattern,
                           std::string_view replacement);

}  // namespace kestrune

#endif  // KESTRUNE_PLATFORM_REGEX_H_
