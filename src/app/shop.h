#pragma once

#include <memory>
#include <string>

#include "host/web_host.h"

namespace kestrune {

struct ShopOptions {
  std::string site_folder;
  std::string listen_address;  // the default of the public address
  bool with_sample = false;    // for a database that is created now
  std::string admin_password;  // likewise; empty draws one
};

struct Shop {
  std::unique_ptr<WebHost> host;
  std::string drawn_password;  // set when a database was created and no password was given
};

// Makes the site folder ready to serve. An empty or missing folder becomes a new shop, and an empty
// database gets its tables; an existing shop keeps its data and has the program's own files brought
// up to date. Throws with one line that says what is wrong, leaving no half-made shop behind.
Shop OpenShop(const ShopOptions& options, const Services& services);

// The installed copy of site/, found beside the running program.
std::string FindStarterFolder();

}  // namespace kestrune
