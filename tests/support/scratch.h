// Places for a test to work in, which vanish with it.
#pragma once

#include <optional>
#include <string>

#include "platform/db_connection.h"

namespace kestrune {

class ScratchFolder {
 public:
  // Inside `parent`, or when it is empty in the usual place.
  explicit ScratchFolder(const std::string& parent = "");
  ScratchFolder(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& path() const { return path_; }

  // Creates the file with its folders and returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::string path_;
};

// The maintenance database of the server that KESTRUNE_TEST_POSTGRES names. When there is one, test
// shops live on that server instead of in SQLite files.
std::optional<DbAddress> TestPostgres();

// An empty database on the engine under test.
class ScratchDatabase {
 public:
  ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ~ScratchDatabase();

  const std::string& name() const { return name_; }

  // The lines of the settings that point a host page here.
  std::string Properties() const;

 private:
  std::string name_;
};

}  // namespace kestrune
