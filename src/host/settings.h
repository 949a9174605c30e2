#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/http_server.h"
#include "platform/toml_node.h"

namespace kestrune {

inline constexpr char kSettingsFileName[] = "kestrune.toml";

// An address at which the component runs, with the properties it is given there.
struct HostPage {
  std::string path;   // a site path: "index.asp"
  std::string entry;  // the entry method's name
  std::string Template;
  std::string ID;
  std::string DbType;
  std::string dbpath;
  std::string DBUser;
  std::string DBPwd;
  std::string DBServer;
};

// Where visitors reach the shop. Links in mails and for gateways are built on it, never on the
// Host header, which anyone can forge.
struct PublicAddress {
  // Reads "https://shop.example" or "http://127.0.0.1:8080". Throws std::runtime_error.
  static PublicAddress Parse(std::string_view url);

  // "shop.example", with the port unless it is the scheme's own.
  std::string authority() const;

  bool https = false;
  std::string name;
  int port = 80;
};

struct Settings {
  // Throws std::runtime_error with one line that says what is wrong.
  static Settings Load(const std::string& path, const std::string& listen_address);

  PublicAddress public_address;
  HttpLimits limits;
  int fetch_seconds = 30;  // the longest one fetch from another site may take
  int session_minutes = 30;
  std::size_t most_sessions = 100000;
  std::vector<HostPage> pages;

  // The whole document, for the sections that the component's own modules define.
  TomlNode document;
};

}  // namespace kestrune
