// How deep a browser's tree of some markup could grow, found in one pass without building it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrune {

// A count, never below the depth of the elements that a browser's parser holds open at any point
// while it reads the markup, of the elements that could be open at once. An element counts as
// open until an end tag or a following start tag surely closes it; an inline format that a block
// closes still counts, since the parser opens it again in what follows. Stops counting once it
// passes `most`. Takes time linear in the length of the markup.
std::size_t NestingBound(std::string_view html, std::size_t most);

}  // namespace kestrune
