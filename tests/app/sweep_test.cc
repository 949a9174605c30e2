// Hostile values through every field of every storefront page and action, of the other host pages
// and of every console module, as guest, member and administrator: nothing fails, and nothing a
// value carries is ever shown as markup, neither in the answer nor later on the pages that show
// what was stored.
//
// The surface comes from the shop's own tables: the page names of the shipped scheme, the
// storefront's actions, the host pages of the settings and the console's modules. The fields of
// each are those its pages link to and hold in their forms, and those a request asks for
// (FieldNameRecorder).

#include <fmt/format.h>

#include <chrono>
#include <deque>
#include <map>
#include <set>

#include "app/routes.h"
#include "host/request.h"
#include "host/settings.h"
#include "host/web_host.h"
#include "platform/code_page.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "platform/url.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

using FieldMap = std::map<std::string, std::string>;  // names in lower case, values URL-encoded

// The fields as a query, but for those that the address holds.
std::string EncodeFields(const FieldMap& fields) {
  std::string query;
  for (const auto& [name, value] : fields) {
    if (name == "t" || name == "m" || name == "action") continue;
    if (!query.empty()) query += "&";
    query += UrlEncode(name) + "=" + value;
  }
  return query;
}

constexpr std::string_view kBoundary = "sweep-boundary";

// Swept at one address.
constexpr std::size_t kMostFields = 60;

// The fields as multipart form data; those in `files` are files whose names are their values.
std::string MultipartBody(const FieldMap& fields, const std::set<std::string>& files) {
  std::string body;
  for (const auto& [name, value] : fields) {
    body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", kBoundary, name);
    if (files.contains(name)) {
      const std::string file = FormDecode(value) == "1" ? "a.gif" : FormDecode(value);
      body += fmt::format("; filename=\"{}\"\r\nContent-Type: image/gif\r\n\r\nGIF89a;\r\n", file);
    } else {
      body += "\r\n\r\n" + FormDecode(value) + "\r\n";
    }
  }
  return body + fmt::format("--{}--\r\n", kBoundary);
}

class OfflineHttp : public HttpClient {
 public:
  FetchResult Fetch(const FetchRequest&) override { return {.error = "no network here"}; }
};

// What each module does by `action`, beside what it shows without one. The modules choose by plain
// comparisons, so this is the one list that is kept by hand.
const std::map<std::string_view, std::vector<std::string_view>>& ModuleActions() {
  static const std::vector<std::string_view> kClasses = {"add",   "save",    "edit", "update",
                                                         "up",    "down",    "move", "savemove",
                                                         "reset", "reorder", "del",  "empty"};
  static const std::vector<std::string_view> kKeywords = {
      "add", "modi", "addsave", "modisave", "up", "down", "del", "settype0", "settype1"};
  static const std::vector<std::string_view> kComments = {
      "reply", "save", "delone", "del", "check", "uncheck", "checkall", "empty", "desc"};
  static const std::vector<std::string_view> kSchemeTexts = {"add", "save", "edit", "update",
                                                             "del"};
  static const std::map<std::string_view, std::vector<std::string_view>> actions = {
      {"admin_login", {"check", "out"}},
      {"admin_manager", {"add", "save", "edit", "del", "set"}},
      {"admin_changepassword", {"save"}},
      {"admin_loginlog", {"del"}},
      {"admin_set", {"save"}},
      {"admin_template", {"add", "save", "edit", "update", "del", "set"}},
      {"admin_templatepage", kSchemeTexts},
      {"admin_templateblock", kSchemeTexts},
      // Restoring would put the sample back over the sweep's own rows.
      {"admin_database", {"backup", "compact", "spacesize"}},
      {"admin_class", kClasses},
      {"admin_keyword", kKeywords},
      {"admin_productadd", {"save"}},
      {"admin_product",
       {"edit", "update", "del", "delall", "moveall", "savemove", "checkall", "movesome",
        "copysome", "recommendsome", "setflag", "stockedit", "stocksave"}},
      {"admin_productvirtual", {"add", "save", "edit", "update", "del"}},
      {"admin_manufacturer",
       {"add", "save", "edit", "update", "del", "up", "down", "recommend", "unrecommend"}},
      {"admin_gift", {"add", "save", "edit", "update", "del"}},
      {"admin_selectproduct", {"select"}},
      {"admin_selectclass", {"select"}},
      {"admin_order", {"send", "resend", "view", "setflag", "del", "detail"}},
      {"admin_user", {"del", "edit", "update", "check", "lock", "unlock"}},
      {"admin_userlevel", {"add", "save", "edit", "del", "up", "down"}},
      {"admin_remit", {"del", "check"}},
      {"admin_wbadd", {"save"}},
      {"admin_prepayadd", {"save"}},
      {"admin_wblog", {"del"}},
      {"admin_prepaylog", {"del"}},
      {"admin_pay", {"del", "edit", "save"}},
      {"admin_send", {"del", "edit", "save"}},
      {"admin_friendlink",
       {"add", "save", "edit", "update", "del", "up", "down", "check", "uncheck"}},
      {"admin_navimenu",
       {"down", "up", "add", "save", "edit", "update", "del", "empty", "import", "select", "js"}},
      {"admin_ad", {"add", "addsave", "modi", "modisave", "del", "js"}},
      {"admin_announce", {"add", "save", "edit", "update", "del", "setnew", "setold"}},
      {"admin_help", {"add", "save", "edit", "update", "del", "up", "down"}},
      {"admin_comment", kComments},
      {"admin_feedback", {"del", "save", "edit"}},
      {"admin_onlinemsg", {"del", "send", "save", "edit", "update"}},
      {"admin_favorite", {"del"}},
      {"admin_uploadfile", {"del", "delall", "delfolder", "empty"}},
      {"uploadfile", {"save"}},
      {"admin_statsellsummary", {"month", "day"}},
      {"admin_articleclass",
       {"add", "save", "edit", "update", "up", "down", "move", "savemove", "reset", "reorder",
        "del", "empty", "settemplate"}},
      {"admin_articleadd", {"save"}},
      {"admin_article",
       {"edit",           "update",   "del",          "delall", "moveall",  "savemove",
        "check",          "uncheck",  "checkall",     "settop", "unsettop", "setrecommend",
        "unsetrecommend", "recycle",  "delrecycle",   "empty",  "reback",   "rebackall",
        "movesome",       "copysome", "recommendsome"}},
      {"admin_articlekeyword", kKeywords},
      {"admin_articlecomment", kComments},
      {"admin_articlecollectset",
       {"preview", "copy", "del", "addsave", "modisave", "add", "modi", "test"}},
      {"admin_articlecollect",
       {"gettingcontent", "gettinglist", "checknew", "dochecknew", "getchecked", "getcheckedhtml1",
        "getcheckedhtml0", "getcheckedtitle", "getcheckedhtml1title", "getcheckedhtml0title",
        "getcheckedlist0", "set0", "set3", "del", "delall"}},
  };
  return actions;
}

// Fields whose stored HTML is meant to reach the page as markup.
bool HoldsStoredHtml(std::string_view m, std::string_view name) {
  static const std::set<std::pair<std::string_view, std::string_view>> kMarkup = {
      {"admin_templatepage", "d_content"},
      {"admin_templateblock", "d_content"},
  };
  return kMarkup.contains({m, name});
}

// Where a request goes and with what, before a hostile value replaces one field.
struct Surface {
  enum Role { kGuest, kMember, kAdmin } role;
  std::string address;  // "?t=...", "?m=...&action=..." or "/PayOk.asp?..."
  std::string m;        // the console module, or empty on the storefront
  FieldMap base;
};

struct Finding {
  std::string where;
  std::string what;
};

std::string HtmlDecode(std::string text) {
  for (const auto& [entity, character] :
       std::initializer_list<std::pair<const char*, const char*>>{{"&lt;", "<"},
                                                                  {"&gt;", ">"},
                                                                  {"&quot;", "\""},
                                                                  {"&#39;", "'"},
                                                                  {"&#039;", "'"},
                                                                  {"&amp;", "&"}}) {
    text = ReplaceAll(text, entity, character);
  }
  return text;
}

// The fields of a query string as sent, names in lower case.
FieldMap SplitQuery(std::string_view query) {
  FieldMap fields;
  for (const std::string& pair : Split(query, "&")) {
    const std::size_t equals = pair.find('=');
    std::string name = ToLower(FromGbk(FormDecode(pair.substr(0, equals))));
    if (name.empty()) continue;
    fields.emplace(std::move(name), equals == std::string::npos ? "" : pair.substr(equals + 1));
  }
  return fields;
}

// "t:productdetail:" or "m:admin_help:edit" for the address of a link, or empty.
std::string KeyOf(const FieldMap& fields) {
  const auto action = fields.find("action");
  const std::string tail = ":" + (action == fields.end() ? "" : ToLower(action->second));
  if (auto t = fields.find("t"); t != fields.end()) return "t:" + ToLower(t->second) + tail;
  if (auto m = fields.find("m"); m != fields.end()) return "m:" + ToLower(m->second) + tail;
  return {};
}

std::string PathOf(std::string_view address) {
  return std::string(address.substr(0, address.find('?')));
}

// The same for an address, which may name a host page of its own: "payok.asp:" or, for a
// relative address, `page`'s.
std::string KeyOfPage(std::string_view path, const FieldMap& fields, std::string_view page = "") {
  std::string name = ToLower(AfterLast(path, '/'));
  if (name.empty()) name = page;
  if (name.empty() || name == "index.asp" || name == "admin.asp") return KeyOf(fields);
  return name + ":" + KeyOf(fields);
}

std::string KeyOfAddress(std::string_view address, std::string_view page = "") {
  const std::size_t mark = std::min(address.find('?'), address.size());
  return KeyOfPage(address.substr(0, mark),
                   SplitQuery(address.substr(std::min(mark + 1, address.size()))), page);
}

std::string Attribute(std::string_view tag, std::string_view name) {
  const Regex pattern(std::string("\\s") + std::string(name) +
                      "\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"|([^\\s>]*))");
  const std::vector<RegexMatch> found = pattern.FindAll(tag);
  if (found.empty()) return {};
  for (std::string_view group : found[0].groups) {
    if (!group.empty()) return HtmlDecode(std::string(group));
  }
  return {};
}

class Sweep : public ShopTest {
 protected:
  Sweep() : ShopTest({.with_sample = true, .http = &offline_}) {
    shop.AddMember("sweeper");
    for (const DbRow& page : shop.db().Query(Sql("select d_name from Kestrune_TemplatePage"))) {
      page_names_.insert(ToLower(page.Text("d_name")));
    }
    AddMemberRows();
  }

  // What the sample lacks: an order, a favourite, a remittance, a message and logins, made as
  // members and administrators make them and carrying hostile text, so that the console's lists
  // have rows to act on.
  void AddMemberRows() {
    Browser member = BrowserFor(Surface::kMember);
    const std::string product =
        std::to_string(shop.db().Int("select min(d_id) from Kestrune_Product"));
    member.Get("?t=memberfavoadd&productid=" + product);
    member.Get("?t=cartaddsave&productid=" + product);
    member.Post("?t=orderok", {{"o_rname", HostileText("", "o_rname")},
                               {"o_raddress", HostileText("", "o_raddress")},
                               {"o_rpostcode", "100000"},
                               {"o_remail", "z@example.com"},
                               {"o_rtel", "123"},
                               {"o_payid", "1-1"},
                               {"o_deliverid", 1},
                               {"o_invoiceflag", 0},
                               {"o_memo", HostileText("", "o_memo")}});
    member.Post("?t=memberremit&action=save", {{"d_type", HostileText("", "d_type")},
                                               {"d_amount", "100"},
                                               {"d_truename", HostileText("", "d_truename")}});
    member.Post("?t=membermsgsend&action=save", {{"d_title", HostileText("", "d_title")},
                                                 {"d_content", HostileText("", "d_content")}});
    Browser login = BrowserFor(Surface::kGuest);
    login.Post("admin.asp?m=admin_login&action=check",
               {{"usercode", "admin"}, {"password", kTestPassword}});
    member.Post("?t=logincheck", {{"username", "sweeper"}, {"password", kTestPassword}});
    EXPECT_EQ(shop.Count("Kestrune_LoginLog"), 1);
    EXPECT_EQ(shop.Count("Kestrune_Order"), 1);
    EXPECT_EQ(shop.Count("Kestrune_Favorite"), 1);
    EXPECT_EQ(shop.Count("Kestrune_Remit"), 1);
  }

  // Every request also says, as a proxy would, that it comes from a hostile address.
  Browser BrowserFor(Surface::Role role) {
    Browser browser = role == Surface::kAdmin    ? shop.Admin()
                      : role == Surface::kMember ? shop.Member("sweeper")
                                                 : shop.Visitor();
    browser.headers.Set("X-Forwarded-For", HostileText("", "x-forwarded-for"));
    return browser;
  }

  // Sends the fields in the query and the form alike, so that whichever a page reads holds them.
  Answer Send(Browser& browser, const Surface& surface, const FieldMap& fields,
              std::set<std::string>* asked = nullptr) {
    const std::string query = EncodeFields(fields);
    const std::string address = surface.address + (query.empty() ? "" : "&" + query);
    const auto files = file_fields_.find(KeyOfAddress(surface.address));
    const FieldNameRecorder recorder;
    const Answer answer =
        files == file_fields_.end()
            ? browser.PostBody(address, "application/x-www-form-urlencoded", query)
            : browser.PostBody(address, "multipart/form-data; boundary=" + std::string(kBoundary),
                               MultipartBody(fields, files->second));
    ++requests_;
    if (asked) asked->insert(recorder.names().begin(), recorder.names().end());
    Learn(answer.text, surface);
    Check(answer, surface.address);
    return answer;
  }

  // Takes note of the links and forms of a page: their fields give later requests working values.
  void Learn(const std::string& text, const Surface& surface) {
    const std::string page = ToLower(AfterLast(PathOf(surface.address), '/'));
    // Links, and addresses in scripts that open pop-ups.
    static const Regex kLinks(
        "(?:(?:href|action|src)\\s*=\\s*['\"]?|['\"])([^'\"\\s>()]*\\?[^'\"\\s>]*)");
    for (const RegexMatch& link : kLinks.FindAll(text)) {
      const std::string address = HtmlDecode(std::string(link.groups[0]));
      const std::string key = KeyOfAddress(address, page);
      if (key.empty()) continue;
      for (const auto& [name, value] : SplitQuery(address.substr(address.find('?') + 1))) {
        known_[key].emplace(name, value);
      }
    }
    static const Regex kInputs("<(input|select|textarea)\\b([^>]*)>");
    const std::string lower = ToLower(text);
    for (std::size_t open = lower.find("<form"); open != std::string::npos;
         open = lower.find("<form", open + 1)) {
      const std::size_t opened = lower.find('>', open);
      if (opened == std::string::npos) break;
      const std::size_t close = std::min(lower.find("</form>", opened), lower.size());
      const std::string_view head(text.data() + open + 5, opened - open - 5);
      const std::string_view inside(text.data() + opened + 1, close - opened - 1);
      std::string address = Attribute(head, "action");
      if (!Contains(address, "?")) address += "?";
      FieldMap target = SplitQuery(address.substr(address.find('?') + 1));
      std::set<std::string> files;
      for (const RegexMatch& input : kInputs.FindAll(inside)) {
        const std::string name = ToLower(Attribute(input.groups[1], "name"));
        if (name.empty()) continue;
        if (ToLower(Attribute(input.groups[1], "type")) == "file") files.insert(name);
        std::string value = Attribute(input.groups[1], "value");
        if (value.empty()) value = "1";
        target.emplace(name, UrlEncode(value));
      }
      const std::string key = KeyOfPage(PathOf(address), target, page);
      if (key.empty()) continue;
      for (const auto& [name, value] : target) known_[key].emplace(name, value);
      if (Contains(ToLower(Attribute(head, "enctype")), "multipart")) {
        file_fields_[key].insert(files.begin(), files.end());
      }
    }
    static const Regex kEditors("scrivelane\\.htm\\?id=(\\w+)");
    for (const RegexMatch& editor : kEditors.FindAll(text)) {
      if (!surface.m.empty()) {
        stored_html_.insert({surface.m, ToLower(std::string(editor.groups[0]))});
      }
    }
  }

  // A hostile value that shows as markup leaves its mark, with the serial of the field it went in.
  void Check(const Answer& answer, const std::string& where) {
    // Sweeping the schemes can leave the storefront without a scheme or page, which it says.
    const bool lacks_template =
        (answer.status == 500 || answer.status == 503) &&
        (answer.Has("提示：没有设为当前使用的模板方案") || answer.Has("提示：当前模板方案“"));
    if (answer.status >= 500 && !lacks_template) {
      findings_.push_back({where, fmt::format("status {}", answer.status)});
    }
    for (const auto& [name, value] : answer.headers) {
      if (name == "Set-Cookie" && value.starts_with("x=")) {
        findings_.push_back({where, "a header was split"});
      }
    }
    for (std::string_view mark : {"<script>x(", "\" onmouseover=\"x(", "';x("}) {
      for (std::size_t at = answer.text.find(mark); at != std::string::npos;
           at = answer.text.find(mark, at + 1)) {
        if (at > 0 && answer.text[at - 1] == '\\') continue;
        const int serial = std::atoi(answer.text.c_str() + at + mark.size());
        const auto& [m, name] = fields_by_serial_.at(serial);
        if (stored_html_.contains({m, name}) || HoldsStoredHtml(m, name)) continue;
        findings_.push_back(
            {where, fmt::format("{} of {} {} shown raw", std::string(mark), m, name)});
      }
    }
    // A value that starts an attribute of its own: outside quotes inside a tag.
    constexpr std::string_view kHandler = "onmouseover=x(";
    for (std::size_t at = answer.text.find(kHandler); at != std::string::npos;
         at = answer.text.find(kHandler, at + 1)) {
      const std::size_t tag = answer.text.rfind('<', at);
      const std::size_t closed = answer.text.rfind('>', at);
      if (tag == std::string::npos || (closed != std::string::npos && closed > tag)) continue;
      char quote = 0;
      for (std::size_t i = tag; i < at; ++i) {
        const char c = answer.text[i];
        if (quote ? c == quote : c == '\'' || c == '"') quote = quote ? 0 : c;
      }
      if (quote) continue;
      const int serial = std::atoi(answer.text.c_str() + at + kHandler.size());
      const auto& [m, name] = fields_by_serial_.at(serial);
      if (stored_html_.contains({m, name}) || HoldsStoredHtml(m, name)) continue;
      findings_.push_back({where, fmt::format("{} {} adds an attribute", m, name)});
    }
    // A link or frame that runs the value as a script. Browsers no longer run a picture's.
    static const Regex kScriptLinks(
        "(?:(?:href|action)|<(?:i?frame|script|embed)\\b[^>]*\\ssrc)\\s*=\\s*['\"]?\\s*"
        "javascript:x\\((\\d+)");
    for (const RegexMatch& link : kScriptLinks.FindAll(answer.text)) {
      const auto& [m, name] = fields_by_serial_.at(std::stoi(std::string(link.groups[0])));
      if (stored_html_.contains({m, name}) || HoldsStoredHtml(m, name)) continue;
      findings_.push_back({where, fmt::format("a link of {} {} runs a script", m, name)});
    }
  }

  int Serial(const std::string& m, const std::string& name) {
    const auto [entry, added] =
        serials_.emplace(std::pair(m, name), static_cast<int>(fields_by_serial_.size()));
    if (added) fields_by_serial_.push_back(entry->first);
    return entry->second;
  }

  std::string HostileText(const std::string& m, const std::string& name) {
    return fmt::format("'\"><script>x({})</script>", Serial(m, name));
  }

  std::vector<std::string> HostileValues(const std::string& m, const std::string& name) {
    const std::string serial = std::to_string(Serial(m, name));
    std::vector<std::string> values;
    for (const std::string& text : {"'\"><script>x(" + serial + ")</script>",
                                    "\" onmouseover=\"x(" + serial + ")\" a=\"",
                                    "';x(" + serial + ");'",
                                    "javascript:x(" + serial + ")",
                                    "1 onmouseover=x(" + serial + ")",
                                    std::string("../../kestrune.toml"),
                                    std::string("..\\data\\kestrune.db"),
                                    std::string("1' or '1'='1"),
                                    std::string("99999999999999999999999"),
                                    std::string("9223372036854775808"),
                                    std::string("-9223372036854775808"),
                                    std::string("2147483648"),
                                    std::string("-1"),
                                    std::string("+1"),
                                    std::string("１"),
                                    std::string("NaN"),
                                    std::string("2024-02-30 25:61"),
                                    std::string("1e308"),
                                    std::string("0.5"),
                                    std::string("1,x,2"),
                                    std::string("%_"),
                                    std::string("a\r\nSet-Cookie: x=1"),
                                    std::string(5000, '9'),
                                    std::string()}) {
      values.push_back(UrlEncode(text));
    }
    values.push_back("%81%27%FF");  // no code page 936 text
    return values;
  }

  // Each field the surface's pages or its requests name, with each hostile value in turn.
  void SweepSurface(Browser& browser, Surface surface) {
    const std::string key = KeyOfAddress(surface.address);
    for (const auto& [name, value] : known_[key]) surface.base.emplace(name, value);
    std::set<std::string> names;
    for (const auto& [name, value] : surface.base) names.insert(name);
    Send(browser, surface, surface.base, &names);

    std::set<std::string> swept = {"t", "m", "action"};
    for (int round = 0; round < 3; ++round) {
      std::set<std::string> more;
      for (const std::string& name : names) {
        if (!swept.insert(name).second) continue;
        for (const std::string& value : HostileValues(surface.m, name)) {
          FieldMap fields = surface.base;
          fields[name] = value;
          Send(browser, surface, fields, &more);
        }
      }
      // A field found only now gets a plain value, so that the checks before the next one pass.
      names.clear();
      for (const std::string& name : more) {
        // Pages that read one field per row of a list can ask for thousands.
        if (swept.contains(name) || swept.size() + names.size() >= kMostFields) continue;
        surface.base.emplace(name, "1");
        names.insert(name);
      }
    }
  }

  // What was stored is shown encoded: the console's lists, the storefront's pages and the pages
  // that these link to.
  void ShowStored(const std::vector<Surface>& storefront, const std::vector<std::string>& modules) {
    Browser administrator = shop.Admin();
    for (const std::string& m : modules) {
      if (m != "admin_login") Crawl(administrator, Surface::kAdmin, m, {"?m=" + m}, 60);
    }
    for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
      std::vector<std::string> pages;
      for (const Surface& surface : storefront) {
        if (surface.role != role || StorefrontActions().contains(surface.address.substr(3)) ||
            Contains(surface.address, "&action=")) {
          continue;
        }
        std::string address = surface.address;
        for (const auto& [name, value] : known_[KeyOfAddress(address)]) {
          if (name != "t" && name != "action") address += "&" + UrlEncode(name) + "=" + value;
        }
        pages.push_back(address);
      }
      Browser browser = BrowserFor(role);
      Crawl(browser, role, "", pages, 400);
    }
  }

  // Follows the links that only show things from `start`, lists before single rows, to `most`
  // pages: within the module `m`, or on the storefront when it is empty.
  void Crawl(Browser& browser, Surface::Role role, const std::string& m,
             const std::vector<std::string>& start, std::size_t most) {
    static const Regex kLinks("href\\s*=\\s*['\"]?[^'\"\\s>?]*(\\?[^'\"\\s>#]*)");
    static const std::set<std::string> kShowing = {"edit", "modi", "detail"};
    std::set<std::string> seen(start.begin(), start.end());
    std::deque<std::string> lists(start.begin(), start.end());
    std::deque<std::string> rows;
    for (std::size_t count = 0; count < most && (!lists.empty() || !rows.empty()); ++count) {
      std::deque<std::string>& next = lists.empty() ? rows : lists;
      const Answer answer = Send(browser, {role, next.front(), m}, {});
      next.pop_front();
      for (const RegexMatch& link : kLinks.FindAll(answer.text)) {
        const std::string address = HtmlDecode(std::string(link.groups[0]));
        const FieldMap fields = SplitQuery(address.substr(1));
        const bool inside = m.empty() ? fields.contains("t") && !fields.contains("m") &&
                                            !StorefrontActions().contains(fields.at("t"))
                                      : fields.contains("m") && fields.at("m") == m;
        const auto action = fields.find("action");
        if (!inside || !seen.insert(address).second) continue;
        if (action == fields.end() || action->second.empty()) {
          lists.push_back(address);
        } else if (kShowing.contains(action->second)) {
          rows.push_back(address);
        }
      }
    }
  }

  // Every page type that has a procedure has a page in the shipped scheme, and every module that
  // the action table names exists.
  void CheckTables() {
    std::set<std::string> types;
    for (const DbRow& page : shop.db().Query(Sql("select d_type from Kestrune_TemplatePage"))) {
      types.insert(ToLower(page.Text("d_type")));
    }
    for (const auto& [type, procedure] : PageProcedures()) {
      EXPECT_TRUE(types.contains(std::string(type))) << type;
    }
    for (const auto& [m, actions] : ModuleActions()) {
      EXPECT_TRUE(std::ranges::any_of(AdminModules(), [&](auto& module) { return module.m == m; }))
          << m;
    }
  }

  // Storefront pages and actions, each asked for once as it is, so that their links are known;
  // then what the pages do by `action`, as their forms and links show.
  std::vector<Surface> DiscoverStorefront() {
    std::vector<Surface> storefront;
    for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
      for (const std::string& name : page_names_) storefront.push_back({role, "?t=" + name});
      for (const auto& [name, action] : StorefrontActions()) {
        storefront.push_back({role, "?t=" + std::string(name)});
      }
    }
    for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
      Browser browser = BrowserFor(role);
      for (const Surface& surface : storefront) {
        if (surface.role == role) Send(browser, surface, {});
      }
    }
    for (const auto& [key, fields] : std::map(known_)) {
      if (!key.starts_with("t:") || key.ends_with(":")) continue;
      const std::vector<std::string> parts = Split(key, ":");
      for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
        storefront.push_back({role, "?t=" + parts[1] + "&action=" + parts[2]});
      }
    }
    return storefront;
  }

  void SweepStorefront(std::vector<Surface>& storefront) {
    // One browser for each role keeps its cart from page to page.
    std::map<Surface::Role, Browser> visitors;
    for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
      visitors.emplace(role, BrowserFor(role));
    }
    for (const Surface& surface : storefront) {
      SweepSurface(visitors.at(surface.role), surface);
      if (surface.address != "?t=logout") continue;
      visitors.erase(surface.role);
      visitors.emplace(surface.role, BrowserFor(surface.role));
    }

    // The other host pages: the payment return and the editor's upload service, whose style the
    // shipped editor names and whose actions the service chooses by plain comparisons.
    known_["upload.asp:"].emplace("style", "coolblue");
    for (const HostPage& page : shop.host().server().settings.pages) {
      if (page.path == "index.asp" || page.path == "admin.asp") continue;
      for (const std::string_view action : {"", "save", "remote"}) {
        if (!action.empty() && page.entry != "IScrivelane") continue;
        for (Surface::Role role : {Surface::kGuest, Surface::kMember, Surface::kAdmin}) {
          Browser browser = BrowserFor(role);
          const Surface surface = {role, "/" + page.path + "?action=" + std::string(action)};
          Send(browser, surface, {});
          SweepSurface(browser, surface);
          storefront.push_back(surface);
        }
      }
    }
  }

  // The modules' pages and actions, each asked for once so that their links are known.
  std::vector<Surface> DiscoverConsole(const std::vector<std::string>& modules) {
    std::vector<Surface> console;
    for (const std::string& m : modules) {
      std::vector<std::string_view> actions = {""};
      if (auto found = ModuleActions().find(m); found != ModuleActions().end()) {
        actions.insert(actions.end(), found->second.begin(), found->second.end());
      }
      for (std::string_view action : actions) {
        console.push_back({Surface::kAdmin,
                           "?m=" + m + (action.empty() ? "" : "&action=" + std::string(action)),
                           m});
      }
    }
    Browser administrator = BrowserFor(Surface::kAdmin);
    for (const Surface& surface : console) Send(administrator, surface, {});
    return console;
  }

  void SweepConsole(const std::vector<Surface>& console) {
    for (const Surface& surface : console) {
      Browser administrator = BrowserFor(Surface::kAdmin);
      SweepSurface(administrator, surface);
    }
    // Guests and members reach no module, whatever they send.
    for (Surface::Role role : {Surface::kGuest, Surface::kMember}) {
      for (Surface surface : console) {
        surface.role = role;
        Browser browser = BrowserFor(role);
        FieldMap fields;
        for (const auto& [name, value] : known_[KeyOfAddress(surface.address)]) {
          fields[name] = HostileValues(surface.m, name).front();
        }
        EXPECT_FALSE(Send(browser, surface, fields).Has("m=admin_menu")) << surface.address;
      }
    }
  }

  void Report(std::string_view part) {
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_);
    std::cerr << fmt::format("{}: {} requests, {} fields, {:.1f}s\n", part, requests_,
                             fields_by_serial_.size(), seconds.count());
    for (const Finding& finding : findings_) ADD_FAILURE() << finding.where << ": " << finding.what;
  }

  static inline OfflineHttp offline_;
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  std::set<std::string> page_names_;
  std::map<std::string, FieldMap> known_;
  std::map<std::string, std::set<std::string>> file_fields_;  // of forms that send files
  std::set<std::pair<std::string, std::string>> stored_html_;
  std::map<std::pair<std::string, std::string>, int> serials_;
  std::vector<std::pair<std::string, std::string>> fields_by_serial_;
  std::vector<Finding> findings_;
  int requests_ = 0;
};

TEST_F(Sweep, OnTheStorefront) {
  CheckTables();
  std::vector<Surface> storefront = DiscoverStorefront();
  SweepStorefront(storefront);
  // What visitors left is shown on the storefront and in every module.
  std::vector<std::string> modules;
  for (const AdminModule& module : AdminModules()) modules.emplace_back(module.m);
  ShowStored(storefront, modules);
  Report("storefront");
}

// Settings, schemes, administrators and logging out come last, in that order, so that the
// storefront shows the settings before the schemes change and the rest runs with every right.
TEST_F(Sweep, InTheConsole) {
  std::vector<std::vector<std::string>> groups(4);
  for (const AdminModule& module : AdminModules()) {
    const std::string m(module.m);
    const int group = m == "admin_set"                             ? 1
                      : m.starts_with("admin_template")            ? 2
                      : m == "admin_manager" || m == "admin_login" ? 3
                                                                   : 0;
    groups[group].push_back(m);
  }
  const std::vector<Surface> storefront = DiscoverStorefront();
  for (const std::vector<std::string>& modules : groups) {
    SweepConsole(DiscoverConsole(modules));
    ShowStored(storefront, modules);
  }
  Report("console");
}

}  // namespace
}  // namespace kestrune
