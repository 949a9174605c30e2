#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary.h"
#include "platform/html.h"

namespace kestrune {

// A text with its labels found once: {key}, {key:20} to cut to a display width, or {key:yyyy-mm-dd}
// to format a date. A label whose key the dictionary lacks stays as written, and what a label
// brings in is not searched again. Immutable.
class LabelText {
 public:
  // With the prefix "$" it finds block includes, {$name}, instead.
  explicit LabelText(std::string text = "", std::string_view prefix = "");

  const std::string& text() const { return text_; }

  // Appends the text as markup, with plain values encoded.
  void Render(const Dictionary& values, Html& out) const;

  // The text with raw values: for block parameters, which are no markup.
  std::string Substitute(const Dictionary& values) const;

 private:
  // Where a label lies, so that thousands of them cost no string each.
  struct Label {
    std::size_t begin;     // of its brace
    std::size_t end;       // after its closing brace
    std::size_t key;       // where its key begins, in lower_ as in text_
    std::size_t key_size;  // the key ends at the colon or the closing brace
    std::size_t hash;
    std::size_t date_size;  // of the date pattern after the colon; 0 for none
    std::optional<std::int64_t> width;
  };

  void FindLabelAt(std::size_t brace, std::size_t stop, std::string_view prefix);
  void Expand(const Dictionary& values, bool encode, Html& out) const;

  std::string text_;
  std::string lower_;          // the text in lower case, once it has a label
  std::vector<Label> labels_;  // may overlap: in "{color:{key}}" either can be the label
};

}  // namespace kestrune
