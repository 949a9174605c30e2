#include "core/upload.h"

#include <optional>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;
constexpr std::size_t kLongestDelimiter = 200;

std::optional<std::string> Between(std::string_view head, std::string_view opening, char closing) {
  const std::size_t found = FindIgnoreCase(head, opening);
  if (found == kNowhere) return std::nullopt;
  const std::string_view rest = head.substr(found + opening.size());
  return std::string(rest.substr(0, rest.find(closing)));
}

std::optional<std::string> Parameter(std::string_view head, const std::string& name) {
  const std::optional<std::string> spaced = Between(head, " " + name + "=\"", '"');
  return spaced ? spaced : Between(head, ";" + name + "=\"", '"');
}

}  // namespace

bool UploadFile::SaveToFile(const std::string& path) const { return ReplaceFile(path, Data); }

Upload::Error Upload::GetData(std::string_view body, std::int64_t max_size) {
  if (max_size > 0 && std::ssize(body) > max_size) return kTooLarge;
  if (ReadParts(body)) return kNone;
  *this = {};
  return kNoData;
}

const UploadFile* Upload::File(std::string_view name) const {
  for (const UploadFile& file : files_) {
    if (EqualsIgnoreCase(file.FormName, name)) return &file;
  }
  return nullptr;
}

bool Upload::ReadParts(std::string_view body) {
  const std::size_t first_line = body.find("\r\n");
  if (!body.starts_with("--") || first_line > kLongestDelimiter) return false;
  const std::string delimiter = "\r\n" + std::string(body.substr(0, first_line));
  body.remove_prefix(first_line);
  while (!body.starts_with("--")) {
    const std::size_t end = body.find(delimiter);
    const std::string_view part = body.substr(0, end);
    const std::size_t blank_line = part.find("\r\n\r\n");
    if (end == kNowhere || blank_line == kNowhere) return false;
    // Decoded before it is cut: the second byte of a character may be a backslash.
    if (!AddPart(FromGbk(part.substr(0, blank_line)), part.substr(blank_line + 4))) return false;
    body.remove_prefix(end + delimiter.size());
  }
  return true;
}

bool Upload::AddPart(const std::string& head, std::string_view data) {
  const std::optional<std::string> name = Parameter(head, "name");
  if (!name) return false;
  const std::optional<std::string> sent = Parameter(head, "filename");
  if (!sent) {
    form_.Add(*name, FromGbk(data));
    return true;
  }
  files_.push_back({.FormName = *name,
                    .FileName = AfterLast(*sent, '\\'),
                    .FilePath = sent->substr(0, sent->rfind('\\') + 1),
                    .FileExt = AfterLast(*sent, '.'),
                    .FileType = Between(head, "\nContent-Type: ", '\r').value_or(""),
                    .Data = data});
  return true;
}

}  // namespace kestrune
