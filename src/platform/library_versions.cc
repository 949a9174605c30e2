#include "platform/library_versions.h"

#include <curl/curl.h>
#include <fmt/core.h>
#include <gd.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace kestrune {

std::string SqliteVersion() { return fmt::format("SQLite {}", sqlite3_libversion()); }

std::string PostgresClientVersion() {
  return fmt::format("libpq {}.{}", PQlibVersion() / 10000, PQlibVersion() % 10000);
}

std::string CurlVersion() {
  return fmt::format("curl {}", curl_version_info(CURLVERSION_NOW)->version);
}

std::string GdVersion() { return fmt::format("gd {}", gdVersionString()); }

}  // namespace kestrune
