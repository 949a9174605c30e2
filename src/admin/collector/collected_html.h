// What remains of another site's markup once it is published as one of our articles. Both forms
// are parsed as a browser would parse them, so letter case, stray end tags and tags that span lines
// change nothing.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrune {

// The markup is too deeply built to be parsed safely.
class UnreadableMarkup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The markup without anything that runs: no scripts, styles, frames, plug-in objects or forms,
// no event attributes, and no address of another scheme than http, https or mailto. Relative
// addresses are made absolute against `page_url`, the page the markup was cut from, so that none
// leads into this shop. Pictures, links and layout stay. Throws UnreadableMarkup.
std::string CleanCollectedHtml(std::string_view html, std::string_view page_url);

// The markup's text, encoded for HTML, with one "<BR>" wherever paragraphs and line breaks were
// and single spaces for runs of white space. Scripts and styles leave nothing. Throws
// UnreadableMarkup.
std::string CollectedText(std::string_view html);

}  // namespace kestrune
