// What this program can do, under the component identifiers that shopkeepers know the jobs by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// What does the component's job here, with its version. Nothing when this program has no such
// ability. Identifiers ignore letter case.
std::optional<std::string> ProbeComponent(std::string_view identifier);

}  // namespace kestrune
