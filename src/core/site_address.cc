#include "core/site_address.h"

#include "host/settings.h"

namespace kestrune {

std::string GetSiteBaseUrl(const RequestContext& ctx) {
  const PublicAddress& address = ctx.server.settings.public_address;
  const std::string script = ctx.request.ServerVariable("SCRIPT_NAME");
  return (address.https ? "https://" : "http://") + address.authority() +
         script.substr(0, script.rfind('/') + 1);
}

}  // namespace kestrune
