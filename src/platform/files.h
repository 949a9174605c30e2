// Whole-file input and output by physical path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The file's first `most` bytes; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::size_t most = std::string::npos);

// Creates or replaces the file in one step: a reader sees the old content or the new, never a part.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes, int mode = 0644);

enum class Creation { kCreated, kNameTaken, kFailed };

// Creates the file unless the name is taken. A failure leaves no file.
[[nodiscard]] Creation CreateNewFile(const std::string& path, std::string_view bytes,
                                     int mode = 0644);

// Whether the name is of the kind that SQLite gives to the journals beside a database.
bool IsSqliteJournalName(const std::string& path);

// Whether the file is an SQLite database or one of its journals, judged by content and companions.
bool IsDatabaseFile(const std::string& path);

}  // namespace kestrune
