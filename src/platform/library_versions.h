// The libraries that the running program has loaded, each as its name and version: "curl 7.88.1".
#pragma once

#include <string>

namespace kestrune {

std::string SqliteVersion();
std::string PostgresClientVersion();
std::string CurlVersion();
std::string GdVersion();

}  // namespace kestrune
