#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace kestrune {

// A whole SQLite file, for maintenance. All work goes through the engine and its locks, so other
// connections may be using the file, and a failure leaves it as it was. Failures throw DbError.
class SqliteFile {
 public:
  // The file must exist. Unlike a shop's connection, opening changes nothing in it.
  explicit SqliteFile(const std::string& path);

  // The first value of the statement's first row; empty without a row.
  std::string Scalar(const std::string& statement);

  bool IsIntact() { return Scalar("pragma integrity_check(1)") == "ok"; }

  // Makes the database at `path` a copy of this one as it is at one moment. A missing file is
  // created, for its owner's eyes only.
  void CopyTo(const std::string& path);

  // Gives the unused space back to the file system.
  void Compact();

 private:
  void Require(bool succeeded) const;
  void ReplaceWith(SqliteFile& source);

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace kestrune
