#include "admin/site/remote_pictures.h"

#include <map>

#include "platform/http_client.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// What was copied, as the editor takes it: every entry of each list follows a "|".
struct CopiedFiles {
  std::string client_names;
  std::string saved_names;
  std::string saved_urls;
};

Regex RemotePicturePattern(const std::string& extensions) {
  return Regex(R"(https?://(?:[\w-]+\.)+(?:net|com|cn|org|cc|tv|\d{1,3})[^\s"'>]*/[^\s"'>]+\.(?:)" +
               extensions + ")");
}

// The name of the copy.
std::optional<std::string> FetchRemoteFile(RequestContext& ctx, const FileRule& rule,
                                           const EditorFolder& folder, std::string_view address) {
  const FetchResult answer =
      ctx.http().Fetch({.url = ReplaceAll(address, "&amp;", "&"),
                        .max_bytes = static_cast<std::size_t>(rule.limit_kb) * 1024});
  if (!answer.ok()) return std::nullopt;
  return folder.Store(answer.body, AfterLast(address, '.'));
}

// One pass over whole addresses, so that a.jpg is never replaced inside a.jpg.gif.
std::string SaveRemoteImages(RequestContext& ctx, const FileRule& rule, const EditorFolder& folder,
                             const std::string& html, CopiedFiles& copied) {
  std::map<std::string, std::optional<std::string>> names;  // by lower-case address
  return RemotePicturePattern(rule.extensions).ReplaceEach(html, [&](const RegexMatch& address) {
    const auto [entry, is_new] = names.try_emplace(ToLower(address.value));
    std::optional<std::string>& name = entry->second;
    if (is_new) name = FetchRemoteFile(ctx, rule, folder, address.value);
    if (is_new && name) {
      copied.client_names += "|" + AfterLast(address.value, '/');
      copied.saved_names += "|" + *name;
      copied.saved_urls += "|" + folder.UrlOf(*name);
    }
    return name ? folder.UrlOf(*name) : std::string(address.value);
  });
}

}  // namespace

void CaptureRemoteImages(RequestContext& ctx, const FileRule& rule, const EditorFolder& folder) {
  std::string html = Join(ctx.request.form().All("Scrivelane_UploadText"), "");
  CopiedFiles copied;
  if (!rule.extensions.empty()) html = SaveRemoteImages(ctx, rule, folder, html, copied);

  ctx.Write(
      "<HTML><HEAD><TITLE>Scrivelane</TITLE>"
      "<meta http-equiv='Content-Type' content='text/html; charset=gb2312'></head><body>"
      "<input type=hidden id=UploadText value=\"{}\"></body></html>"
      "<script language=javascript>parent.setHTML(UploadText.value);"
      "try{parent.addUploadFile('{}', '{}', '{}');} catch(e){} parent.remoteUploadOK();</script>",
      html, InScript(copied.client_names), InScript(copied.saved_names),
      InScript(copied.saved_urls), "{}");
}

}  // namespace kestrune
