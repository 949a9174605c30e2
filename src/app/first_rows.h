// What a new database starts with.
#pragma once

#include <string>

#include "platform/database.h"

namespace kestrune {

struct FirstRows {
  std::string starter_folder;  // the installed copy of site/
  bool with_sample = false;
  std::string admin_password;
  std::string secret;
  DateTime now;
};

// Creates the tables and fills them: the fixed rows, the template scheme, the administrator
// "admin" with every right and, if asked, the sample shop. Part of the caller's transaction.
void CreateShopTables(Database& db, const FirstRows& rows);

}  // namespace kestrune
