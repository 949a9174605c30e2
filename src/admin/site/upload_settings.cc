/*
 * Reads the section [uploads] into UploadSettings, with one EditorStyle for each table below its
 * style entry. The structs start out with the built-in values, and a TableReader replaces those
 * that the table names, checking each number, word, colour and extension list on the way. The
 * reader notes the keys it is asked for, so RefuseOthers has to come after the last read of a
 * table. A bad value or an unknown key throws, and no settings are returned.
 */
#include "admin/site/upload_settings.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/text.h"

namespace kestrune {
namespace {

// Overwrites defaults with the entries of one table, and remembers which names it was asked for.
class TableReader {
 public:
  // The reader keeps a reference, so the table has to outlive it.
  explicit TableReader(const TomlNode& table) : table_(table) {}

  const TomlNode& Entry(const std::string& key) {
    // Noted even if the table lacks the entry, since asking is what makes a name known.
    known_.insert(key);
    return table_[key];
  }

  void Text(const std::string& key, std::string& text) { text = Entry(key).Text(text); }

  template <typename T>
  void Number(const std::string& key, T& target, std::int64_t least = 1,
              std::int64_t most = 1000000) {
    // The current value serves as the default and passes the same range check, so a built-in value
    // outside its range would fail without any entry. A bool or an enum is read as its number,
    // which needs a range that ends at its last value.
    const std::int64_t number = Entry(key).Int(static_cast<std::int64_t>(target));
    if (number < least || number > most) Fail(key, fmt::format("between {} and {}", least, most));
    target = static_cast<T>(number);
  }

  // `words` name the enumerators in their order.
  template <typename Enum>
  void Choice(const std::string& key, Enum& target, const std::vector<std::string>& words) {
    // The position of the word is the enumerator's value. For date_folder the word "month" is at
    // position 2, which is kMonth, so a new enumerator needs its word at the same place. The words
    // are matched with letter case.
    const auto found = std::ranges::find(words, Entry(key).Text(words[static_cast<int>(target)]));
    if (found == words.end()) Fail(key, "one of " + Join(words, ", "));
    target = static_cast<Enum>(found - words.begin());
  }

  void Color(const std::string& key, std::uint32_t& color) {
    // The default is written as six digits first, so it passes the check like a configured value:
    // 0xFFFFFF becomes "ffffff" and is read back as the same number. After the check the
    // conversion cannot fail.
    const std::string digits = ToLower(Entry(key).Text(fmt::format("{:06x}", color)));
    if (digits.size() != 6 || !RemoveCharacters(digits, "0123456789abcdef").empty()) {
      Fail(key, "six hexadecimal digits");
    }
    color = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
  }

  // The list ends up in file names, in scripts and in a pattern.
  void Extensions(const std::string& key, std::string& list) {
    Text(key, list);
    // The check works on a lower-case copy and the list keeps its own spelling. "gif|.jpg" fails
    // because of the dot.
    for (const std::string& extension : Split(ToLower(list), "|")) {
      const std::string others =
          RemoveCharacters(extension, "abcdefghijklmnopqrstuvwxyz0123456789");
      if (extension.empty() || !others.empty()) Fail(key, "a list like \"gif|jpg\"");
    }
  }

  // A mistyped name would otherwise be ignored, and the shop would run on a default.
  void RefuseOthers() const {
    for (const TomlNode& entry : table_.children) {
      if (known_.contains(entry.name)) continue;
      throw std::runtime_error(fmt::format("unknown setting {}.{}", table_.name, entry.name));
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& key, const std::string& expected) const {
    throw std::runtime_error(fmt::format("{}.{} must be {}", table_.name, key, expected));
  }

  const TomlNode& table_;
  std::set<std::string> known_;
};

EditorStyle ReadStyle(const TomlNode& table) {
  // The table's name becomes the style's name; the other members start from their built-in values.
  EditorStyle style = {.name = table.name};
  TableReader read(table);
  // The pairs hold references, so the loop writes straight into the style. The type "flash" reads
  // flash_extensions and flash_limit_kb.
  const std::pair<std::string, FileRule&> rules[] = {
      {"file", style.file},   {"flash", style.flash},   {"image", style.image},
      {"media", style.media}, {"remote", style.remote},
  };
  for (const auto& [type, rule] : rules) {
    read.Extensions(type + "_extensions", rule.extensions);
    read.Number(type + "_limit_kb", rule.limit_kb);
  }
  read.Choice("url_mode", style.url_mode, {"fixed", "root", "absolute"});
  read.Text("url_base", style.url_base);
  // Given as the enumerator's number, from 0 for kUploadClass to 3 for kThirdComponent.
  read.Number("back_end", style.back_end, 0, 3);
  read.Choice("date_folder", style.date_folder, {"none", "year", "month", "day"});
  read.Extensions("processed_extensions", style.processed_extensions);
  read.Number("thumbnails", style.thumbnails, 0, 1);
  read.Number("thumbnail_threshold", style.thumbnail_threshold);
  read.Number("thumbnail_side", style.thumbnail_side, 1, 10000);
  read.Choice("watermark", style.watermark, {"none", "text", "picture"});
  read.Number("watermark_min_width", style.watermark_min_width, 0);
  read.Text("watermark_text", style.watermark_text);
  read.Text("watermark_font", style.watermark_font.font);
  read.Number("watermark_size", style.watermark_font.size, 1, 1000);
  read.Color("watermark_color", style.watermark_font.color);
  read.Color("watermark_shadow_color", style.watermark_font.shadow_color);
  read.Number("watermark_shadow_offset", style.watermark_font.shadow_offset, -100, 100);
  read.Text("watermark_picture", style.watermark_picture);
  read.RefuseOthers();
  return style;
}

}  // namespace

bool IsListedExtension(std::string_view list, std::string_view extension) {
  // Whole entries are compared, so "jp" does not match "jpg". The extension is expected without
  // its dot.
  return std::ranges::count(Split(ToLower(list), "|"), ToLower(extension)) > 0;
}

UploadSettings UploadSettings::Read(const Settings& settings) {
  UploadSettings uploads;
  TableReader read(settings.document["uploads"]);
  read.Number("popup_limit_kb", uploads.popup_limit_kb);
  read.Text("flash_cab_address", uploads.flash_cab_address);
  read.Text("flash_download_page", uploads.flash_download_page);
  // Reading through Entry also makes "style" a known name, which RefuseOthers would otherwise
  // reject.
  for (const TomlNode& style : read.Entry("style").children) {
    uploads.styles.push_back(ReadStyle(style));
  }
  read.RefuseOthers();
  uploads.styles.emplace_back();  // last, so that a style of its name is found first
  return uploads;
}

const EditorStyle* UploadSettings::FindStyle(std::string_view name) const {
  for (const EditorStyle& style : styles) {
    // The first match wins. The pointer leads into the styles vector and holds as long as the
    // settings live and the vector is unchanged.
    if (EqualsIgnoreCase(style.name, name)) return &style;
  }
  return nullptr;
}

}  // namespace kestrune
