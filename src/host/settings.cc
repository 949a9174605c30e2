/*
 * Reads the TOML file into Settings and refuses to go on with anything doubtful. Load takes the
 * server table first, then each page row, which falls back on the shop table and is checked
 * against the pages before it. The helpers throw std::runtime_error, and Load puts the file's path
 * in front of the message.
 */
#include "host/settings.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/number.h"
#include "platform/site_files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// A mistyped name would otherwise be ignored, and the shop would run on a default.
void AllowOnly(const TomlNode& table, const std::string& names) {
  const std::vector<std::string> known = Split(names, " ");
  for (const TomlNode& entry : table.children) {
    if (std::ranges::count(known, entry.name) == 0) {
      throw std::runtime_error(fmt::format("unknown setting {}.{}", table.name, entry.name));
    }
  }
}

// Reads a limit given in units and stores it multiplied out. The value already in limit is the
// default, so it must be set beforehand: 32768 header bytes with a unit of 1024 are offered as 32
// and come back as 32768. The range is checked before the cast and the multiplication, which keeps
// both from overflowing.
template <typename Number>
void ReadLimit(const TomlNode& node, Number unit, Number& limit) {
  constexpr std::int64_t kMost = 1000000;
  const std::int64_t number = node.Int(static_cast<std::int64_t>(limit / unit));
  if (number < 1 || number > kMost) {
    throw std::runtime_error(fmt::format("{} must be between 1 and {}", node.name, kMost));
  }
  limit = static_cast<Number>(number) * unit;
}

void ReadServer(const TomlNode& server, const std::string& listen_address, Settings& settings) {
  AllowOnly(server,
            "public_address max_header_kb max_body_mb idle_seconds max_connections "
            "fetch_seconds session_minutes max_sessions");
  // Without a setting, the site is taken to be reached over plain http at the address it listens
  // on.
  settings.public_address =
      PublicAddress::Parse(server["public_address"].Text("http://" + listen_address));
  ReadLimit<std::size_t>(server["max_header_kb"], 1 << 10, settings.limits.header_bytes);
  ReadLimit<std::size_t>(server["max_body_mb"], 1 << 20, settings.limits.body_bytes);
  ReadLimit<int>(server["idle_seconds"], 1, settings.limits.idle_seconds);
  ReadLimit<std::size_t>(server["max_connections"], 1, settings.limits.connections);
  ReadLimit<int>(server["fetch_seconds"], 1, settings.fetch_seconds);
  ReadLimit<int>(server["session_minutes"], 1, settings.session_minutes);
  ReadLimit<std::size_t>(server["max_sessions"], 1, settings.most_sessions);
}

HostPage ReadPage(const TomlNode& page, const TomlNode& shop) {
  const std::string shared = "ID DbType dbpath DBUser DBPwd DBServer";
  // The shop table may hold only the shared names, so entry and Template can be given only in a
  // page's own row.
  AllowOnly(shop, shared);
  AllowOnly(page, "path entry Template " + shared);
  // A page's own value goes before the shop's.
  const auto property = [&](std::string_view name) { return page[name].Text(shop[name].Text()); };
  // A path that Normalize refuses becomes empty and is reported like a missing one.
  const std::string path = SiteFiles::Normalize(page["path"].Text()).value_or("");
  if (path.empty()) throw std::runtime_error("every [[page]] needs a path inside the site");
  // Designated initializers must follow the order in which HostPage declares its members.
  return {.path = path,
          .entry = property("entry"),
          .Template = property("Template"),
          .ID = property("ID"),
          .DbType = property("DbType"),
          .dbpath = property("dbpath"),
          .DBUser = property("DBUser"),
          .DBPwd = property("DBPwd"),
          .DBServer = property("DBServer")};
}

void CheckAgainstEarlier(const HostPage& page, const std::vector<HostPage>& earlier_pages) {
  for (const HostPage& earlier : earlier_pages) {
    // Letter case is ignored, so /Shop.asp and /shop.asp count as one path.
    if (EqualsIgnoreCase(earlier.path, page.path)) {
      throw std::runtime_error("two pages have the path " + page.path);
    }
    // Logins and caches are kept by ID, so they would leak from one database into the other.
    if (earlier.ID == page.ID && std::tie(earlier.DbType, earlier.dbpath, earlier.DBServer) !=
                                     std::tie(page.DbType, page.dbpath, page.DBServer)) {
      throw std::runtime_error(
          fmt::format("{} and {} have one ID but different databases", earlier.path, page.path));
    }
  }
}

}  // namespace

PublicAddress PublicAddress::Parse(std::string_view url) {
  PublicAddress address;
  address.https = url.starts_with("https://");
  address.port = address.https ? 443 : 80;
  if (address.https || url.starts_with("http://")) address.name = url.substr(url.find("//") + 2);
  if (address.name.ends_with('/')) address.name.pop_back();
  // Only a colon after the closing bracket starts a port, so "[::1]" keeps its colons and
  // "[::1]:8080" gives port 8080.
  if (Contains(AfterLast(address.name, ']'), ":")) {
    // Text that is no positive number becomes 0, which is rejected below.
    address.port = static_cast<int>(ParsePositiveInt(AfterLast(address.name, ':'), 0));
    address.name.erase(address.name.rfind(':'));
  }
  // One trailing slash is already gone here, so a slash that remains means a path, which is not
  // accepted.
  if (address.name.empty() || address.name.find_first_of("/?#@ ") != std::string::npos ||
      address.port == 0 || address.port > 65535) {
    throw std::runtime_error("public_address must look like https://shop.example");
  }
  return address;
}

// Leaves out the scheme's default port, as browsers do in Origin, so that Request::IsForeign can
// compare the two as text: https with port 443 gives "shop.example", with port 8443
// "shop.example:8443".
std::string PublicAddress::authority() const {
  return port == (https ? 443 : 80) ? name : fmt::format("{}:{}", name, port);
}

Settings Settings::Load(const std::string& path, const std::string& listen_address) {
  Settings settings;
  settings.document = TomlNode::ReadFile(path);
  try {
    ReadServer(settings.document["server"], listen_address, settings);
    for (const TomlNode& row : settings.document["page"].children) {
      HostPage page = ReadPage(row, settings.document["shop"]);
      // Comparing each page with those already accepted covers every pair once.
      CheckAgainstEarlier(page, settings.pages);
      settings.pages.push_back(std::move(page));
    }
    if (settings.pages.empty()) throw std::runtime_error("there is no [[page]]");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
  return settings;
}

}  // namespace kestrune
