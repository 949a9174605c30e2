/*
 * Runs patterns over UTF-8 text through PCRE2. FindAll does the searching: it walks from left to
 * right, turns the bounds of each match into views and returns the whole list. Replace and
 * ReplaceEach build on that list, joining the text between matches with the replacements. The
 * match data and the work budget belong to one FindAll call, so threads that share a Regex share
 * just the compiled code. PCRE2 hands the budget to SpendWork while it matches, and
 * ThrowSearchError turns an overrun into RegexLimitExceeded.
 */
#include "platform/regex.h"

// This must come before pcre2.h, where it makes names such as pcre2_match mean the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <new>

namespace kestrune {
namespace {

// PCRE2_AUTO_CALLOUT makes PCRE2 call SpendWork as it passes the items of a pattern; without it
// the budget would not be charged for them.
constexpr std::uint32_t kSyntax = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS |
                                  PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY |
                                  PCRE2_NEVER_BACKSLASH_C | PCRE2_AUTO_CALLOUT;
constexpr std::uint32_t kMatchLimit = 20'000'000;
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;
constexpr std::size_t kBaseWork = 30'000'000;
constexpr std::size_t kWorkPerByte = 32;

template <auto Free>
struct Deleter {
  void operator()(auto* object) const { Free(object); }
};

// PCRE2 starts its match limit afresh at every starting position and doesn't count the characters
// that one repeat runs over, so it lets a quadratic search of a long line go on for hours. The
// budget counts each step and the distance moved, over a whole FindAll.
struct WorkBudget {
  std::size_t left;
  std::size_t position = 0;
};

int SpendWork(pcre2_callout_block* step, void* data) {
  auto& budget = *static_cast<WorkBudget*>(data);
  const std::size_t now = step->current_position;
  // A move forward costs its distance plus one, a move back just one: from 10 to 25 takes 16, then
  // back to 12 takes 1. The negative return makes pcre2_match give up with that code.
  const std::size_t cost = 1 + (now > budget.position ? now - budget.position : 0);
  if (cost > budget.left) return PCRE2_ERROR_MATCHLIMIT;
  budget.left -= cost;
  budget.position = now;
  return 0;
}

PCRE2_SPTR Bytes(std::string_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string ErrorText(int code) {
  PCRE2_UCHAR text[256] = {};
  pcre2_get_error_message(code, text, sizeof text);
  return reinterpret_cast<const char*>(text);
}

[[noreturn]] void ThrowSearchError(int code) {
  if (code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT ||
      code == PCRE2_ERROR_HEAPLIMIT) {
    throw RegexLimitExceeded(ErrorText(code));
  }
  throw RegexError(ErrorText(code));
}

RegexMatch ReadMatch(std::string_view text, pcre2_match_data* data) {
  const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data);
  const auto part = [&](std::size_t i) {
    const PCRE2_SIZE begin = bounds[2 * i];
    // An unset group has no usable offset, and substr would throw on it.
    return begin == PCRE2_UNSET ? std::string_view()
                                : text.substr(begin, bounds[2 * i + 1] - begin);
  };
  RegexMatch match{bounds[0], part(0), {}};
  for (std::size_t i = 1; i < pcre2_get_ovector_count(data); ++i) match.groups.push_back(part(i));
  return match;
}

std::size_t AfterCharacter(std::string_view text, std::size_t offset) {
  // Steps over the UTF-8 continuation bytes too, so the next search starts on a character. At the
  // end of the text the result is size + 1, which ends the loop in FindAll.
  do {
    ++offset;
  } while (offset < text.size() && (text[offset] & 0xC0) == 0x80);
  return offset;
}

std::string Expand(std::string_view replacement, const RegexMatch& match) {
  std::string result;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    // A "$" that starts no known sequence is copied as it is: with two groups "$3" stays "$3",
    // while "$10" is group 1 followed by "0". Inserted text is not scanned again.
    const char key =
        replacement[i] == '$' && i + 1 < replacement.size() ? replacement[i + 1] : '\0';
    if (key == '$') {
      result += '$';
    } else if (key == '&') {
      result += match.value;
    } else if (key >= '1' && key <= '9' && key - '1' < std::ssize(match.groups)) {
      result += match.groups[key - '1'];
    } else {
      result += replacement[i];
      continue;
    }
    ++i;
  }
  return result;
}

}  // namespace

struct Regex::Program {
  std::unique_ptr<pcre2_code, Deleter<pcre2_code_free>> code;
};

Regex::Regex(std::string_view pattern) {
  const std::uint32_t options = kSyntax | PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  auto program = std::make_shared<Program>();
  program->code.reset(
      pcre2_compile(Bytes(pattern), pattern.size(), options, &error, &error_offset, nullptr));
  if (!program->code) throw InvalidRegex(ErrorText(error));
  program_ = std::move(program);
}

std::vector<RegexMatch> Regex::FindAll(std::string_view text) const {
  const std::unique_ptr<pcre2_match_data, Deleter<pcre2_match_data_free>> data(
      pcre2_match_data_create_from_pattern(program_->code.get(), nullptr));
  const std::unique_ptr<pcre2_match_context, Deleter<pcre2_match_context_free>> limits(
      pcre2_match_context_create(nullptr));
  if (!data || !limits) throw std::bad_alloc();
  // A text of 1,000,000 bytes gets 30,000,000 + 32,000,000 = 62,000,000 units for all its searches
  // together.
  WorkBudget budget{kBaseWork + kWorkPerByte * text.size()};
  pcre2_set_callout(limits.get(), SpendWork, &budget);
  pcre2_set_match_limit(limits.get(), kMatchLimit);
  pcre2_set_heap_limit(limits.get(), kHeapLimitKib);

  std::vector<RegexMatch> matches;
  for (std::size_t from = 0; from <= text.size();) {
    // The first search has checked the whole text.
    const std::uint32_t options = matches.empty() ? 0 : PCRE2_NO_UTF_CHECK;
    // The whole text goes in with a start offset, not a shortened view, so that lookbehinds and
    // "^" still see what comes before.
    const int result = pcre2_match(program_->code.get(), Bytes(text), text.size(), from, options,
                                   data.get(), limits.get());
    if (result == PCRE2_ERROR_NOMATCH) break;
    if (result < 0) ThrowSearchError(result);
    const RegexMatch& match = matches.emplace_back(ReadMatch(text, data.get()));
    // An empty match must push the start on by a character, or the same match would be found
    // forever. "a*" in "baac" matches at 0 (empty), 1 ("aa"), 3 and 4 (both empty).
    from = match.value.empty() ? AfterCharacter(text, match.offset)
                               : match.offset + match.value.size();
  }
  return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  return ReplaceEach(text, [&](const RegexMatch& match) { return Expand(replacement, match); });
}

std::string Regex::ReplaceEach(std::string_view text,
                               const std::function<std::string(const RegexMatch&)>& replace) const {
  std::string result;
  std::size_t copied = 0;
  for (const RegexMatch& match : FindAll(text)) {
    // Replacing those four matches in "baac" by "-" gives "-b--c-".
    result += text.substr(copied, match.offset - copied);
    result += replace(match);
    copied = match.offset + match.value.size();
  }
  result += text.substr(copied);
  return result;
}

std::string ReplaceByRegex(std::string_view text, std::string_view pattern,
                           std::string_view replacement) {
  return Regex(pattern).Replace(text, replacement);
}

}  // namespace kestrune
