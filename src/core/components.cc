/*
 * Answers which component identifiers the program can stand in for, by scanning a small table that
 * pairs each with the version of the library doing the work, or with a fixed word.
 */
#include "core/components.h"

#include "platform/library_versions.h"
#include "platform/text.h"

namespace kestrune {

std::optional<std::string> ProbeComponent(std::string_view identifier) {
  // Built anew on each call, because the library versions are texts obtained at run time.
  const std::pair<std::string_view, std::string> provided[] = {
      {"Palomire.Kestrune", "内置"},
      {"Scripting.FileSystemObject", "内置"},
      {"Scripting.Dictionary", "内置"},
      {"ADODB.Stream", "内置"},
      {"ADODB.Connection", SqliteVersion() + ", " + PostgresClientVersion()},
      {"JRO.JetEngine", SqliteVersion()},
      {"CDONTS.NewMail", CurlVersion()},
      {"JMail.Message", CurlVersion()},
      {"JMail.SmtpMail", CurlVersion()},
      {"Microsoft.XMLHTTP", CurlVersion()},
      {"MSXML2.ServerXMLHTTP", CurlVersion()},
      {"Persits.Jpeg", GdVersion()},
  };
  for (const auto& [known, version] : provided) {
    if (EqualsIgnoreCase(known, identifier)) return version;
  }
  return std::nullopt;
}

}  // namespace kestrune
