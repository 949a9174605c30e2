#include "admin/site/flash_object.h"

#include "platform/url.h"

namespace kestrune {

Html FlashObject(const UploadSettings& settings, std::string_view url, std::int64_t width,
                 std::int64_t height) {
  return Markup(
      "<OBJECT classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000' codebase='{}#version=5,0,0,0' "
      "WIDTH='{}' HEIGHT='{}'><PARAM NAME=movie VALUE='{}'><PARAM NAME=quality VALUE=high>"
      "<EMBED src='{}' quality=high WIDTH='{}' HEIGHT='{}' TYPE='application/x-shockwave-flash' "
      "PLUGINSPAGE='{}'></EMBED></OBJECT>",
      settings.flash_cab_address, width, height, SafeLink(url), SafeLink(url), width, height,
      settings.flash_download_page);
}

}  // namespace kestrune
