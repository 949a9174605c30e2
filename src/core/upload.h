// The parser of multipart/form-data bodies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/request.h"

namespace kestrune {

// One file part. All names are the client's: never use them as a path unchecked.
struct UploadFile {
  std::int64_t FileSize() const { return std::ssize(Data); }

  // Replaces the file at the physical path and tells whether that worked.
  [[nodiscard]] bool SaveToFile(const std::string& path) const;

  std::string FormName;
  std::string FileName;  // after the last backslash
  std::string FilePath;  // up to and including it
  std::string FileExt;   // after the last dot, as sent; the whole name when it has none
  std::string FileType;
  std::string_view Data;  // points into the body
};

class Upload {
 public:
  enum Error { kNone = -1, kNoData = 1, kTooLarge = 2 };

  // Splits the body, which must outlive this object. A `max_size` of 0 or less sets no limit. A
  // body that is broken or cut short counts as no data: nothing of it is offered.
  Error GetData(std::string_view body, std::int64_t max_size);

  std::string Form(std::string_view name) const { return form_.Get(name); }

  // The first file part of that name, or null.
  const UploadFile* File(std::string_view name) const;

 private:
  bool ReadParts(std::string_view body);
  bool AddPart(const std::string& head, std::string_view data);

  FieldList form_;
  std::vector<UploadFile> files_;
};

}  // namespace kestrune
