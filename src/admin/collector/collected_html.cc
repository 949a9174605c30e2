#include "admin/collector/collected_html.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "admin/collector/markup_nesting.h"
#include "admin/collector/remote_pages.h"
#include "platform/html.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// The walks below recurse once per level of the tree, a few hundred bytes of stack each, and the
// parser looks through the open elements at each tag, so the nesting is bounded well below what a
// request's stack holds, and found before the parse. Articles nest a few dozen levels; a page of
// unclosed tags nests as deep as it has tags.
constexpr std::size_t kDeepestNesting = 1000;

using ParsedHtml = std::unique_ptr<GumboOutput, void (*)(GumboOutput*)>;

const GumboVector* ChildrenOf(const GumboNode& node) {
  switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
      return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      return &node.v.element.children;
    default:
      return nullptr;
  }
}

// Measured without recursion, so that any tree can be measured.
std::size_t Depth(const GumboNode& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const GumboNode*, std::size_t>> pending = {{&root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    if (const GumboVector* children = ChildrenOf(*node)) {
      for (unsigned i = 0; i < children->length; ++i) {
        pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
      }
    }
  }
  return deepest;
}

// The parsed markup, with the text it was parsed from, to which its nodes point.
struct Parsed {
  std::string html;
  ParsedHtml output{nullptr, nullptr};
};

std::unique_ptr<Parsed> Parse(std::string_view source) {
  auto parsed = std::make_unique<Parsed>();
  const std::string& html = parsed->html = WithoutForeignContent(source);
  if (NestingBound(html, kDeepestNesting) > kDeepestNesting) {
    throw UnreadableMarkup("nested too deeply");
  }
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = GUMBO_TAG_DIV;
  options.max_errors = 0;
  parsed->output =
      ParsedHtml(gumbo_parse_with_options(&options, html.data(), html.size()),
                 [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); });
  if (Depth(*parsed->output->document) > kDeepestNesting) {
    throw UnreadableMarkup("nested too deeply");
  }
  return parsed;
}

// Elements that go with everything inside them.
bool IsDropped(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_HEAD:
      return true;
    default:
      return false;
  }
}

// Elements whose tags go while their content stays.
bool IsUnwrapped(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_UNKNOWN:
      return true;
    default:
      return false;
  }
}

bool IsVoid(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

bool IsAddressAttribute(std::string_view name) {
  for (const char* address : {"href", "src", "action", "background", "lowsrc", "dynsrc", "data",
                              "poster", "cite", "longdesc", "usemap", "codebase", "pluginspage"}) {
    if (name == address) return true;
  }
  return false;
}

// A browser skips white space and control characters in an address, "java\tscript:" included.
std::string Compact(std::string_view address) {
  std::string compact;
  for (const char c : address) {
    if (static_cast<unsigned char>(c) > ' ') compact += c;
  }
  return compact;
}

// The scheme of an address in lower case; empty for a relative one.
std::string SchemeOf(const std::string& compact) {
  const std::size_t colon = compact.find(':');
  const std::size_t path = compact.find_first_of("/?#");
  if (colon == std::string::npos || (path != std::string::npos && path < colon)) return {};
  return ToLower(compact.substr(0, colon));
}

// The address as the article keeps it, or nothing. A relative address is taken from the page the
// markup came from: left as it stood it would lead into this shop, its console included, with the
// reader's session.
std::optional<std::string> KeptAddress(std::string_view address, std::string_view page_url) {
  const std::string compact = Compact(address);
  const std::string scheme = SchemeOf(compact);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return std::string(address);
  if (!scheme.empty()) return std::nullopt;
  if (compact.empty() || compact.starts_with("#")) return std::string(address);
  // As a browser reads it: without the control characters and blanks at either end, and without
  // tabs and line breaks anywhere.
  std::string read;
  for (const char c : address) {
    if (c != '\t' && c != '\n' && c != '\r') read += c;
  }
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!read.empty() && blank(read.back())) read.pop_back();
  const auto first = std::ranges::find_if_not(read, blank);
  std::string resolved = ResolveLinkUrl(page_url, std::string(first, read.end()));
  if (resolved.empty()) return std::nullopt;
  return resolved;
}

bool IsWellFormedName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The attribute's value as the article keeps it, or nothing. Styles go when they could fetch
// something (url(), image-set() and their escaped spellings), and so do picture sets, whose
// addresses are not examined one by one, and the addresses that a followed link reports to.
std::optional<std::string> KeptValue(const GumboAttribute& attribute, std::string_view page_url) {
  const std::string_view name = attribute.name;
  const std::string_view value = attribute.value;
  if (!IsWellFormedName(name) || name.starts_with("on") || name == "srcdoc" ||
      name == "formaction" || name == "srcset" || name == "ping") {
    return std::nullopt;
  }
  if (name == "style" && value.find_first_of("(\\") != std::string_view::npos) return std::nullopt;
  if (IsAddressAttribute(name)) return KeptAddress(value, page_url);
  return std::string(value);
}

struct Cleaner {
  std::string_view page_url;
  std::string& out;

  void AppendChildren(const GumboVector& children) {
    for (unsigned i = 0; i < children.length; ++i) {
      Append(*static_cast<const GumboNode*>(children.data[i]));
    }
  }

  void Append(const GumboNode& node) {
    switch (node.type) {
      case GUMBO_NODE_DOCUMENT:
        return AppendChildren(node.v.document.children);
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        out += Html(std::string_view(node.v.text.text)).markup();
        return;
      case GUMBO_NODE_COMMENT:
        return;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE:
        break;
    }
    const GumboElement& element = node.v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML || IsDropped(element.tag)) return;
    if (IsUnwrapped(element.tag)) return AppendChildren(element.children);

    const std::string name = gumbo_normalized_tagname(element.tag);
    out += "<" + name;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto& attribute = *static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (const std::optional<std::string> value = KeptValue(attribute, page_url)) {
        out += " " + std::string(attribute.name) + "=\"" + Html(*value).markup() + "\"";
      }
    }
    out += ">";
    if (IsVoid(element.tag)) return;
    AppendChildren(element.children);
    out += "</" + name + ">";
  }
};

bool IsLineBreak(GumboTag tag) { return tag == GUMBO_TAG_P || tag == GUMBO_TAG_BR; }

// Line breaks of the text as "\n"; each run of other white space as it stood.
void AppendText(const GumboNode& node, std::string& out) {
  if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
      node.type == GUMBO_NODE_CDATA) {
    // The source's own line ends join what they separate.
    out += ReplaceAll(ReplaceAll(node.v.text.text, "\r\n", ""), "\n", " ");
    return;
  }
  const GumboVector* children = nullptr;
  if (node.type == GUMBO_NODE_DOCUMENT) children = &node.v.document.children;
  if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
    const GumboTag tag = node.v.element.tag;
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT ||
        tag == GUMBO_TAG_TEMPLATE) {
      return;
    }
    children = &node.v.element.children;
  }
  if (children == nullptr) return;
  const bool breaks = node.type == GUMBO_NODE_ELEMENT && IsLineBreak(node.v.element.tag);
  if (breaks) out += "\n";
  for (unsigned i = 0; i < children->length; ++i) {
    AppendText(*static_cast<const GumboNode*>(children->data[i]), out);
  }
  if (breaks && node.v.element.tag == GUMBO_TAG_P) out += "\n";
}

}  // namespace

std::string CleanCollectedHtml(std::string_view html, std::string_view page_url) {
  const auto parsed = Parse(html);
  std::string out;
  Cleaner{page_url, out}.AppendChildren(parsed->output->root->v.element.children);
  return out;
}

std::string CollectedText(std::string_view html) {
  const auto parsed = Parse(html);
  const GumboVector& children = parsed->output->root->v.element.children;
  std::string text;
  for (unsigned i = 0; i < children.length; ++i) {
    AppendText(*static_cast<const GumboNode*>(children.data[i]), text);
  }
  std::vector<std::string> lines;
  for (const std::string& line : Split(text, "\n")) {
    lines.push_back(Html(ReplaceByRegex(line, R"(\s+)", " ")).markup());
  }
  return ReplaceByRegex(Join(lines, "<BR>"), "(<BR>)+", "<BR>");
}

}  // namespace kestrune
