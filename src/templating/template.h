#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "templating/label_text.h"

namespace kestrune {

class Template;

// <!--Begin:name(key:value;key:value)--> inner template <!--End:name-->
struct BlockTag {
  LabelText before;      // the text between the previous tag and this one
  std::string name;      // lower case
  LabelText parameters;  // lower case
  LabelText whole;       // as written, for a tag that turns out to be unknown
  std::unique_ptr<const Template> inner;
};

// A template text, parsed once. Parsing never fails: what is no complete tag is text. Immutable, so
// all requests can share it.
class Template {
 public:
  explicit Template(std::string_view text);

  const std::vector<BlockTag>& tags() const { return tags_; }
  const LabelText& after_tags() const { return after_tags_; }

  // All of it as text with labels, its tags not recognised.
  const LabelText& flat() const { return flat_; }

  // The first tag of that name at any depth, or null.
  const BlockTag* FindTag(std::string_view name) const;

 private:
  struct Source;  // the whole text and what was found in it once

  // `text` lies within the source's text.
  Template(const Source& source, std::string_view text, int depth);

  LabelText flat_;
  std::vector<BlockTag> tags_;
  LabelText after_tags_;
};

// The value of `key` in "col:4; num:10"; empty when absent.
std::string ReadBlockParam(std::string_view parameters, std::string_view key);

// The same from the page's first tag of that name, with labels unsubstituted.
std::string ReadPageBlockParam(const Template& page, std::string_view block, std::string_view key);

}  // namespace kestrune
