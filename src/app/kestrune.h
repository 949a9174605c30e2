#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/request_context.h"
#include "host/settings.h"

namespace kestrune {

// The shop as a component. The host makes one for each request, starts the page, sets the
// properties, calls one entry method and ends the page.
class Kestrune {
 public:
  using EntryMethod = void (Kestrune::*)();

  static constexpr std::string_view Version = "V2006.03B060101";

  // Null for a name that is no entry method.
  static EntryMethod FindEntryMethod(std::string_view name);

  void OnStartPage(const ScriptingContext& host) { host_.emplace(host); }
  void OnEndPage() { host_.reset(); }

  void ICommon();       // a storefront request
  void ICommonAdmin();  // a console request
  void IScrivelane();   // an upload of the rich-text editor

  ComponentProperties properties;

 private:
  std::optional<ScriptingContext> host_;
};

// What the page's row of the settings gives the component. Any DbType but "1" is "0".
ComponentProperties PropertiesOf(const HostPage& page);

// Takes a new component through one request.
void RunHostPage(const HostPage& page, const ScriptingContext& host);

}  // namespace kestrune
