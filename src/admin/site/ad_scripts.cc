/*
 * Turns the rows of Kestrune_AD into script files that write an advertisement into the page.
 * WriteAdScripts reads the upload settings once, has AdMarkup build the HTML that suits the row's
 * type, wraps it in a document write and stores it under the row's call code. A row that fails is
 * noted and the loop goes on.
 */
#include "admin/site/ad_scripts.h"

#include "admin/site/flash_object.h"
#include "core/output.h"
#include "platform/site_files.h"

namespace kestrune {
namespace {

Html Linked(const DbRow& ad, const Html& content) {
  return Markup("<a href='{}' target='_blank'>{}</a>", ad.Text("d_url"), content);
}

Html AdMarkup(const UploadSettings& settings, const DbRow& ad) {
  const std::string text = ad.Text("d_text");
  switch (ad.Int("d_type")) {
    case kPictureAd:
      return Linked(ad, Markup("<img border=0 src='{}' width='{}' height='{}'{}>", ad.Text("d_src"),
                               ad.Int("d_width"), ad.Int("d_height"),
                               text.empty() ? Html() : Markup(" alt='{}'", text)));
    case kFlashAd:
      return FlashObject(settings, ad.Text("d_src"), ad.Int("d_width"), ad.Int("d_height"));
    case kTextAd:
      return ad.Text("d_url").empty() ? ad.StoredHtml("d_text")
                                      : Linked(ad, ad.StoredHtml("d_text"));
    // An unknown type yields empty markup, so its script is still written but shows nothing.
    default:
      return {};
  }
}

}  // namespace

bool IsUsableAdCode(std::string_view code) {
  // "top.left" passes and "a/b" does not.
  return code.find_first_of("/\\") == std::string_view::npos;
}

std::vector<std::string> WriteAdScripts(RequestContext& ctx) {
  const UploadSettings settings = UploadSettings::Read(ctx.server.settings);
  std::vector<std::string> failed;
  for (const DbRow& ad : ctx.db().Query("select * from Kestrune_AD order by d_id")) {
    const std::string code = ad.Text("d_code");
    const std::string script = WrapInDocumentWrite(AdMarkup(settings, ad));
    // The code is tested first, so a refused one reaches no file path. If rows 3 and 7 share a
    // code, 7 is written last and its script remains.
    if (!IsUsableAdCode(code) || !ctx.files().WriteTextFile("js/ad/" + code + ".js", script)) {
      failed.push_back(code);
    }
  }
  return failed;
}

}  // namespace kestrune
