// Upload bodies as any client may send them. A body is taken whole or not at all, and every file
// part points into the body it came from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/upload.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  Upload upload;
  const Upload::Error error = upload.GetData(body, 0);
  Require(error == Upload::kNone || error == Upload::kNoData, "an unexpected error");

  for (const char* name : {"file1", "FILE1", "a", "filename", ""}) {
    upload.Form(name);
    const UploadFile* file = upload.File(name);
    if (!file) continue;
    Require(error == Upload::kNone, "a file offered from a refused body");
    Require(
        file->Data.empty() || (file->Data.data() >= body.data() &&
                               file->Data.data() + file->Data.size() <= body.data() + body.size()),
        "file data outside the body");
    Require(file->FileName.find('\\') == std::string_view::npos, "a backslash in the file name");
  }

  Upload limited;
  Require(limited.GetData(body, 16) == (size > 16 ? Upload::kTooLarge : error),
          "the size limit decided wrongly");
  return 0;
}
