// The section [uploads] of the settings. The members' defaults are the built-in values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/settings.h"
#include "platform/image.h"

namespace kestrune {

// Whether the extension is in a list such as "gif|jpg", letter case ignored.
bool IsListedExtension(std::string_view list, std::string_view extension);

struct FileRule {
  std::string extensions;
  std::int64_t limit_kb = 10000;
};

// How the editor's upload service treats files. A request chooses its style by name.
struct EditorStyle {
  enum class UrlMode { kFixedBase, kRootRelative, kAbsolute };
  enum class BackEnd { kUploadClass, kPersitsUpload, kFileUp, kThirdComponent };
  enum class DateFolder { kNone, kYear, kMonth, kDay };
  enum class Watermark { kNone, kText, kPicture };

  std::string name = "coolblue";

  FileRule file = {"rar|zip|exe|doc|xls|chm|hlp"};
  FileRule flash = {"swf"};
  FileRule image = {"gif|jpg|jpeg|bmp"};
  FileRule media = {"rm|mp3|wav|mid|midi|ra|avi|mpg|mpeg|asf|asx|wma|mov"};
  FileRule remote = {"gif|jpg|jpeg|bmp"};

  UrlMode url_mode = UrlMode::kRootRelative;
  std::string url_base;
  BackEnd back_end = BackEnd::kUploadClass;
  DateFolder date_folder = DateFolder::kNone;

  std::string processed_extensions = "jpg|jpeg";  // the files that get thumbnails and watermarks
  bool thumbnails = false;
  std::int64_t thumbnail_threshold = 500;
  std::int64_t thumbnail_side = 300;

  Watermark watermark = Watermark::kNone;
  std::int64_t watermark_min_width = 300;
  std::string watermark_text = "版权所有...";
  TextStyle watermark_font = {"宋体", 12, 0x000000, 0xFFFFFF, 1};
  std::string watermark_picture;  // from the site's root with a leading "/", else from the service
};

struct UploadSettings {
  // Throws std::runtime_error with one line that says what is wrong.
  static UploadSettings Read(const Settings& settings);

  // Null when there is no such style. Letter case is ignored.
  const EditorStyle* FindStyle(std::string_view name) const;

  std::int64_t popup_limit_kb = 10000;
  std::string flash_cab_address;
  std::string flash_download_page;
  std::vector<EditorStyle> styles;  // the built-in one is always among them
};

}  // namespace kestrune
