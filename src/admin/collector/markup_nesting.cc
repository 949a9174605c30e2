#include "admin/collector/markup_nesting.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace kestrune {
namespace {

using Tags = std::initializer_list<std::string_view>;

bool OneOf(std::string_view tag, Tags tags) { return std::ranges::find(tags, tag) != tags.end(); }

bool IsHeading(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}

// Opened again by the parser after a block closed them.
bool IsFormatting(std::string_view tag) {
  return OneOf(tag, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike",
                     "strong", "tt", "u"});
}

// Never open. Inside svg or math only the tags that leave it are.
bool IsVoid(std::string_view tag, bool foreign) {
  if (foreign) return OneOf(tag, {"br", "embed", "hr", "img", "meta"});
  return OneOf(tag,
               {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image",
                "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Their text is read as text up to their own end tag.
bool IsRawText(std::string_view tag) {
  return OneOf(tag,
               {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

// Elements whose end clears the formats opened inside them.
bool IsMarker(std::string_view tag) {
  return OneOf(tag, {"td", "th", "caption", "object", "applet", "marquee", "template"});
}

bool ClosesParagraph(std::string_view tag) {
  return IsHeading(tag) ||
         OneOf(tag,
               {"address", "article", "aside",   "blockquote", "center",     "details", "dialog",
                "dir",     "div",     "dl",      "fieldset",   "figcaption", "figure",  "footer",
                "form",    "header",  "hgroup",  "main",       "menu",       "nav",     "ol",
                "p",       "section", "summary", "ul",         "pre",        "listing", "xmp",
                "li",      "dd",      "dt",      "plaintext"});
}

// Opened where they stand, without first opening again the formats that a block closed.
bool KeepsFormatsWaiting(std::string_view tag) {
  return IsHeading(tag) || ClosesParagraph(tag) ||
         OneOf(tag, {"table",    "hr",    "textarea", "iframe",  "noembed",  "caption", "col",
                     "colgroup", "frame", "head",     "tbody",   "td",       "tfoot",   "th",
                     "thead",    "tr",    "body",     "html",    "frameset", "title",   "style",
                     "script",   "base",  "basefont", "bgsound", "link",     "meta",    "param",
                     "source",   "track", "noframes"});
}

// What stops the search for an element that an end tag or a start tag closes.
bool BoundsScope(std::string_view tag) {
  return IsMarker(tag) || OneOf(tag, {"html", "table", "mi", "mo", "mn", "ms", "mtext",
                                      "annotation-xml", "foreignobject", "desc", "title"});
}
bool BoundsButtonScope(std::string_view tag) { return BoundsScope(tag) || tag == "button"; }
bool BoundsListScope(std::string_view tag) { return BoundsScope(tag) || OneOf(tag, {"ol", "ul"}); }
bool BoundsTableScope(std::string_view tag) { return OneOf(tag, {"html", "table", "template"}); }
bool BoundsSelectScope(std::string_view tag) { return !OneOf(tag, {"option", "optgroup"}); }

bool IsSpecial(std::string_view tag) {
  return IsHeading(tag) || BoundsScope(tag) ||
         OneOf(
             tag,
             {"address",    "area",       "article", "aside",    "base",     "basefont", "bgsound",
              "blockquote", "body",       "br",      "button",   "center",   "col",      "colgroup",
              "dd",         "details",    "dir",     "div",      "dl",       "dt",       "embed",
              "fieldset",   "figcaption", "figure",  "footer",   "form",     "frame",    "frameset",
              "head",       "header",     "hgroup",  "hr",       "iframe",   "img",      "input",
              "isindex",    "li",         "link",    "listing",  "main",     "menu",     "menuitem",
              "meta",       "nav",        "noembed", "noframes", "noscript", "ol",       "p",
              "param",      "plaintext",  "pre",     "script",   "section",  "select",   "source",
              "style",      "summary",    "tbody",   "textarea", "tfoot",    "thead",    "tr",
              "track",      "ul",         "wbr",     "xmp"});
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Tag {
  std::string name;
  std::string_view attributes;  // as written, the format's identity
  bool closing = false;
  bool self_closing = false;
};

class Nesting {
 public:
  void Start(const Tag& tag) {
    const bool foreign = foreign_ > 0;
    const std::string& name = tag.name;
    if ((name == "isindex" || name == "template") && !foreign) {
      // The one obsolete and rebuilt by the parser out of several elements, the other holding
      // rows, cells and columns in any order: neither belongs in an article, nor is worth
      // following.
      deepest_ = std::numeric_limits<std::size_t>::max();
      return;
    }
    if (!foreign && in_select()) {
      // A select takes only its options and scripts; a few tags close it, the rest are left out.
      const bool in_table = InTable();
      if (OneOf(name, {"select", "input", "keygen", "textarea"}) ||
          (in_table &&
           OneOf(name, {"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"}))) {
        Close({"select"}, [](std::string_view) { return false; });
        if (name == "select") return;
      } else if (!OneOf(name, {"option", "optgroup", "script"})) {
        return;
      }
    }
    const bool reopens = !foreign && !KeepsFormatsWaiting(name);
    if (IsVoid(name, foreign)) {
      if (reopens) Reopen();
      return;
    }
    if (!foreign) {
      if (name == "form") {
        if (form_open_) return;  // a form inside a form is left out
        form_open_ = true;
      }
      if (name == "li") Close({"li"}, [](std::string_view t) { return IsListItemStop(t); });
      if (name == "dd" || name == "dt") {
        Close({"dd", "dt"}, [](std::string_view t) { return IsListItemStop(t); });
      }
      if (ClosesParagraph(name)) Close({"p"}, BoundsButtonScope);
      if ((name == "option" || name == "optgroup") && !open_.empty() &&
          open_.back().name == "option") {
        Pop();
      }
      if (name == "td" || name == "th") CloseInTable({"td", "th"});
      if (name == "tr") CloseInTable({"tr"});
      if (name == "tbody" || name == "thead" || name == "tfoot") {
        CloseInTable({"tbody", "thead", "tfoot"});
      }
      if (name == "a") EndFormat("a");
    }
    if (reopens) Reopen();
    open_.push_back({name, IsFormatting(name) ? Key(tag) : std::string(), reopened_.size()});
    if (IsMarker(name)) markers_.push_back(reopened_.size());
    if (name == "select" || name == "template") contexts_.push_back(name == "select");
    if (name == "svg" || name == "math") ++foreign_;
    deepest_ = std::max(deepest_, open_.size() + reopened_.size());
  }

  void End(const Tag& tag) {
    const std::string& name = tag.name;
    if (name == "br" || name == "body" || name == "html") return;
    if (!foreign() && in_select()) {
      const bool closes_table_part =
          OneOf(name, {"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"}) &&
          InTableScope(name);
      if (InTable() && closes_table_part) {
        Close({"select"}, [](std::string_view) { return false; });
      } else if (!OneOf(name, {"select", "option", "optgroup", "script"})) {
        return;
      }
    }
    if (IsFormatting(name)) return EndFormat(name);
    if (name == "p") {
      Close({"p"}, BoundsButtonScope);
    } else if (name == "li") {
      Close({"li"}, BoundsListScope);
    } else if (name == "form") {
      form_open_ = false;
      for (std::size_t i = open_.size(); i-- > 0;) {
        if (open_[i].name == "form") {
          open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
        if (BoundsScope(open_[i].name)) break;
      }
    } else if (name == "select") {
      Close({"select"}, BoundsSelectScope);
    } else if (name == "table") {
      Close({"table"}, BoundsTableScope);
    } else if (OneOf(name, {"tbody", "thead", "tfoot", "tr", "td", "th", "caption", "colgroup"})) {
      CloseInTable({name});
    } else if (IsHeading(name)) {
      Close({"h1", "h2", "h3", "h4", "h5", "h6"}, BoundsScope);
    } else if (OneOf(name, {"address",    "article", "aside",  "blockquote", "button", "center",
                            "details",    "dialog",  "dir",    "div",        "dl",     "fieldset",
                            "figcaption", "figure",  "footer", "header",     "hgroup", "listing",
                            "main",       "menu",    "nav",    "ol",         "pre",    "section",
                            "summary",    "ul",      "applet", "marquee",    "object", "dd",
                            "dt"})) {
      Close({name}, BoundsScope);
    } else {
      Close({name}, IsSpecial);
    }
  }

  // Text opens again the formats that wait, as most start tags do.
  void Text() {
    if (foreign_ == 0) Reopen();
  }

  std::size_t deepest() const { return deepest_; }
  bool foreign() const { return foreign_ > 0; }
  // A select holds no raw text but a script's, unless a template in it begins a new context.
  bool in_select() const { return !contexts_.empty() && contexts_.back(); }

  bool InTableScope(std::string_view name) const {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].name == name) return true;
      if (BoundsTableScope(open_[i].name)) return false;
    }
    return false;
  }

  // Whether the innermost select stands in a table.
  bool InTable() const {
    std::size_t i = open_.size();
    while (i-- > 0 && open_[i].name != "select") {
    }
    while (i-- > 0 && open_[i].name != "table") {
    }
    return i != static_cast<std::size_t>(-1);
  }

 private:
  struct Open {
    std::string name;
    std::string key;           // of a format
    std::size_t reopened = 0;  // how many formats waited to be reopened when it was opened
  };

  static bool IsListItemStop(std::string_view tag) {
    return IsSpecial(tag) && !OneOf(tag, {"address", "div", "p"});
  }

  static std::string Key(const Tag& tag) { return tag.name + " " + std::string(tag.attributes); }

  // Closes the innermost open element named in `targets` with all that was opened inside it,
  // unless an element that `stops` names lies in between.
  template <typename Stops>
  bool Close(std::initializer_list<std::string_view> targets, Stops stops) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (OneOf(open_[i].name, targets)) {
        while (open_.size() > i) Pop();
        return true;
      }
      if (stops(open_[i].name)) return false;
    }
    return false;
  }

  // The cells, rows and row groups of a table close only inside one.
  void CloseInTable(std::initializer_list<std::string_view> targets) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (BoundsTableScope(open_[i].name) && !OneOf(open_[i].name, targets)) return;
      if (OneOf(open_[i].name, targets)) {
        const bool in_table = std::any_of(open_.begin(), open_.begin() + static_cast<long>(i),
                                          [](const Open& e) { return e.name == "table"; });
        if (in_table) {
          while (open_.size() > i) Pop();
        }
        return;
      }
    }
  }

  // A format closes with the formats opened inside it; any other element in between keeps it.
  void EndFormat(const std::string& name) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].name == name) {
        while (open_.size() > i + 1) Pop();
        open_.pop_back();
        return;
      }
      if (!IsFormatting(open_[i].name)) break;
    }
    for (std::size_t i = reopened_.size(); i-- > 0;) {
      if (reopened_[i].starts_with(name + " ")) {
        Forget(i);
        return;
      }
    }
  }

  // A format closed by something else waits to be opened again; of the same one, written alike,
  // three at most.
  void Pop() {
    Open top = std::move(open_.back());
    open_.pop_back();
    if (top.name == "svg" || top.name == "math") --foreign_;
    if (top.name == "select" || top.name == "template") contexts_.pop_back();
    if (IsMarker(top.name)) {
      markers_.pop_back();
      while (reopened_.size() > top.reopened) Forget(reopened_.size() - 1);
    }
    if (!top.key.empty() && ++alike_[top.key] <= 3) {
      reopened_.push_back(std::move(top.key));
    } else if (!top.key.empty()) {
      --alike_[top.key];
    }
  }

  // The formats that wait since the innermost cell or object was opened.
  void Reopen() {
    const std::size_t first = markers_.empty() ? 0 : markers_.back();
    while (reopened_.size() > first) {
      std::string key = reopened_[first];
      Forget(first);
      std::string name = key.substr(0, key.find(' '));
      open_.push_back({std::move(name), std::move(key), reopened_.size()});
    }
  }

  void Forget(std::size_t i) {
    if (--alike_[reopened_[i]] == 0) alike_.erase(reopened_[i]);
    reopened_.erase(reopened_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  std::vector<Open> open_;
  std::vector<std::string> reopened_;
  std::vector<std::size_t> markers_;  // of the open cells and objects, what waited before them
  std::vector<bool> contexts_;        // of the open selects (true) and templates
  std::map<std::string, int> alike_;
  int foreign_ = 0;
  bool form_open_ = false;
  std::size_t deepest_ = 0;
};

// The end of the tag whose name ends at `at`; reads its attributes, quotes included, into `tag`.
std::size_t ReadAttributes(std::string_view html, std::size_t at, Tag& tag) {
  const std::size_t first = at;
  while (at < html.size()) {
    const char c = html[at];
    if (IsSpace(c)) {
      ++at;
    } else if (c == '>') {
      tag.attributes = html.substr(first, at - first);
      return at + 1;
    } else if (c == '/') {
      ++at;
      if (at < html.size() && html[at] == '>') tag.self_closing = true;
    } else {
      ++at;  // the name's first character may be "="
      while (at < html.size() && !IsSpace(html[at]) && html[at] != '/' && html[at] != '>' &&
             html[at] != '=') {
        ++at;
      }
      while (at < html.size() && IsSpace(html[at])) ++at;
      if (at >= html.size() || html[at] != '=') continue;
      ++at;
      while (at < html.size() && IsSpace(html[at])) ++at;
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        const std::size_t close = html.find(html[at], at + 1);
        at = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (at < html.size() && !IsSpace(html[at]) && html[at] != '>') ++at;
      }
    }
  }
  return std::string_view::npos;  // a tag cut off by the end of the text is none
}

std::size_t EndOfComment(std::string_view html, std::size_t at) {
  std::size_t end = html.find('>', at);
  if (html.substr(at, 4) == "<!--") {
    if (html.substr(at + 4, 1) == ">") return at + 5;
    if (html.substr(at + 4, 2) == "->") return at + 6;
    const std::size_t dashes = html.find("-->", at + 4);
    const std::size_t bang = html.find("--!>", at + 4);
    end = std::min(dashes == std::string_view::npos ? dashes : dashes + 2,
                   bang == std::string_view::npos ? bang : bang + 3);
  }
  return end == std::string_view::npos ? html.size() : end + 1;
}

bool EndsTagName(std::string_view html, std::size_t at) {
  return at >= html.size() || IsSpace(html[at]) || html[at] == '/' || html[at] == '>';
}

// A script ends at the first "</script" that no "<!--<script" before it has hidden.
std::size_t EndOfScript(std::string_view html, std::size_t at) {
  bool escaped = false;
  bool doubly = false;
  for (; at < html.size(); ++at) {
    const std::string_view rest = html.substr(at);
    if (!escaped && rest.starts_with("<!--")) {
      escaped = true;
      at += 3;
    } else if (escaped && rest.starts_with("-->")) {
      escaped = doubly = false;
      at += 2;
    } else if (escaped && StartsWithIgnoreCase(rest, "<script") && EndsTagName(html, at + 7)) {
      doubly = true;
    } else if (StartsWithIgnoreCase(rest, "</script") && EndsTagName(html, at + 8)) {
      if (!doubly) return at;
      doubly = false;
    }
  }
  return html.size();
}

// Where the raw text of `name` that starts at `at` ends: at its end tag, or at the end.
std::size_t EndOfRawText(std::string_view html, std::size_t at, std::string_view name) {
  if (name == "script") return EndOfScript(html, at);
  const std::string end = "</" + std::string(name);
  for (std::size_t found = FindIgnoreCase(html, end, at); found != std::string_view::npos;
       found = FindIgnoreCase(html, end, found + 1)) {
    if (EndsTagName(html, found + end.size())) return found;
  }
  return html.size();
}

// Inside svg and math, an end tag after each tag that closes itself, "<svg/>" and "<path/>": read
// as HTML, such a tag stays open, and the shapes of a drawing would nest one in another. An svg or
// math that is never closed is closed at once, rather than hold the rest of the article.
std::string WithEndTags(std::string_view html) {
  std::string out;
  std::size_t done = 0;                                   // what is copied to `out`
  std::vector<std::pair<std::size_t, std::string>> open;  // where in `out` each svg or math begins
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
    Tag tag;
    tag.closing = html.substr(at + 1, 1) == "/";
    const std::size_t name = at + (tag.closing ? 2 : 1);
    if (name >= html.size() || !IsLetter(html[name])) {
      ++at;
      continue;
    }
    std::size_t end = name;
    while (!EndsTagName(html, end)) ++end;
    tag.name = ToLower(html.substr(name, end - name));
    at = ReadAttributes(html, end, tag);
    if (at == std::string_view::npos) break;
    const bool foreign = tag.name == "svg" || tag.name == "math";
    if (tag.closing) {
      // An end tag closes the innermost of its name, with all opened inside it.
      for (std::size_t i = open.size(); foreign && i-- > 0;) {
        if (open[i].second == tag.name) {
          open.resize(i);
          break;
        }
      }
      continue;
    }
    if (foreign || !open.empty()) {
      out.append(html.substr(done, at - done));
      done = at;
      if (tag.self_closing && !IsVoid(tag.name, false)) {
        out += "</" + tag.name + ">";
        continue;  // "<title/>" holds no text
      }
      if (foreign) open.emplace_back(out.size(), tag.name);
    }
    if (IsRawText(tag.name)) at = EndOfRawText(html, at, tag.name);
  }
  out.append(html.substr(done));
  for (std::size_t i = open.size(); i-- > 0;) {
    out.insert(open[i].first, "</" + open[i].second + ">");
  }
  return out;
}

}  // namespace

std::string WithoutForeignContent(std::string_view html) {
  const std::string closed = WithEndTags(html);
  std::string out;
  out.reserve(closed.size());
  std::size_t done = 0;  // what is copied to `out`
  for (std::size_t at = closed.find('<'); at != std::string::npos; at = closed.find('<', at + 1)) {
    const std::size_t name = at + (closed.substr(at + 1, 1) == "/" ? 2 : 1);
    for (const std::string_view foreign : {"svg", "math"}) {
      if (StartsWithIgnoreCase(std::string_view(closed).substr(name), foreign) &&
          EndsTagName(closed, name + foreign.size())) {
        out.append(closed, done, name - done).append("applet");
        done = name + foreign.size();
      }
    }
  }
  return out.append(closed, done);
}

std::size_t NestingBound(std::string_view html, std::size_t most) {
  Nesting nesting;
  std::size_t at = 0;
  std::size_t text = 0;  // where the text since the last tag begins
  while ((at = html.find('<', at)) != std::string_view::npos && nesting.deepest() <= most) {
    if (!std::ranges::all_of(html.substr(text, at - text), IsSpace)) nesting.Text();
    text = at;
    const char next = at + 1 < html.size() ? html[at + 1] : '\0';
    if (next == '!' || next == '?') {
      at = text = EndOfComment(html, at);
      continue;
    }
    Tag tag;
    tag.closing = next == '/';
    std::size_t name = at + (tag.closing ? 2 : 1);
    if (name >= html.size() || !IsLetter(html[name])) {
      // "</>" is nothing; "</" before anything else but a letter begins a comment.
      if (!tag.closing) nesting.Text();  // a "<" that begins no tag is text
      at = text = tag.closing ? EndOfComment(html, at) : at + 1;
      continue;
    }
    std::size_t end = name;
    while (end < html.size() && !IsSpace(html[end]) && html[end] != '/' && html[end] != '>') ++end;
    tag.name = ToLower(html.substr(name, end - name));
    at = ReadAttributes(html, end, tag);
    if (at == std::string_view::npos) break;
    text = at;
    if (tag.closing) {
      nesting.End(tag);
      continue;
    }
    nesting.Start(tag);
    if (!nesting.foreign() && IsRawText(tag.name) &&
        (!nesting.in_select() || tag.name == "script")) {
      at = text = EndOfRawText(html, at, tag.name);
    }
  }
  return nesting.deepest();
}

}  // namespace kestrune
