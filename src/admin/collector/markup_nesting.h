// Markup read ahead of the parser: how deep a browser's tree of it could grow, found in one pass
// without building it, and its drawings and formulas set apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// A count, never below the depth of the elements that a browser's parser holds open at any point
// while it reads the markup, of the elements that could be open at once. An element counts as
// open until an end tag or a following start tag surely closes it; an inline format that a block
// closes still counts, since the parser opens it again in what follows. Stops counting once it
// passes `most`. Takes time linear in the length of the markup.
std::size_t NestingBound(std::string_view html, std::size_t most);

// The markup with every start and end tag of svg and math, in any letter case, renamed to applet,
// and an end tag after each tag that closes itself within them. Inside svg and math the parser
// follows rules of their own, and on some tag soup there its own checks fail and end the whole
// program, not just the request. An applet, long obsolete, runs nowhere; the parser reads what it
// holds as HTML, closed off from what surrounds it, and the cleaner drops it with all it holds, as
// it drops svg and math. Text that only looks like such a tag, in an attribute or a comment, is
// renamed as well: a tag missed here could end the program, while one renamed needlessly changes
// a word of a quotation.
std::string WithoutForeignContent(std::string_view html);

}  // namespace kestrune
