/*
 * Turns an empty database into a working shop inside the caller's transaction. CreateShopTables
 * makes the tables and then fills them from the starter folder: the rows of rows.toml, the
 * template scheme from its pages and blocks, the administrator, and the sample rows if asked for.
 * The steps build on each other: the administrator is given the codes that stand in
 * Kestrune_Function at that moment, so rows.toml has to be loaded before.
 */
#include "app/first_rows.h"

#include <fmt/core.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "core/md5.h"
#include "core/page_types.h"
#include "core/schema.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/toml_node.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostPasswordCharacters = 20;

// Row files give money in yuan and date-times in days before now.
Fields ReadFields(const DbTable& table, const TomlNode& row, DateTime now) {
  Fields fields;
  for (const TomlNode& field : row.children) {
    const ColumnType type = table.Column(field.name).type;
    // A date field of 3 becomes the moment three days before now, so the rows are equally recent
    // whenever the shop is created.
    fields.emplace_back(field.name, type == ColumnType::kMoney  ? Value(Money::Parse(field.Text()))
                                    : type == ColumnType::kDate ? Value(now.PlusDays(-field.Int(0)))
                                                                : field.value);
  }
  return fields;
}

// An array of tables inserts rows; a plain table changes the rows that are there.
void LoadRowFile(Database& db, const std::string& path, DateTime now) {
  for (const TomlNode& entry : TomlNode::ReadFile(path).children) {
    const DbTable& table = db.schema().Table(entry.name);
    if (!entry.is_array) {
      // The condition holds for each row, so the change reaches the whole table as filled so far;
      // such an entry has to come after the rows it is meant for.
      db.UpdateWhere(table, ReadFields(table, entry, now), Sql("1 = 1"));
      continue;
    }
    for (const TomlNode& row : entry.children) db.Insert(table, ReadFields(table, row, now));
    if (table.has_key()) db.connection().AdvanceKey(table.name());
  }
}

// A directory is listed in no fixed order; the set sorts the paths, so d_order does not depend on
// the file system.
std::set<fs::path> FilesIn(const fs::path& folder) {
  return {fs::directory_iterator(folder), fs::directory_iterator()};
}

// pages/NAME.html has the type NAME, or "none" when that is no type; NAME.TYPE.html names its own.
void LoadScheme(Database& db, const fs::path& folder) {
  const TomlNode about = TomlNode::ReadFile(folder / "scheme.toml");
  const std::int64_t id = db.Insert("Kestrune_Template", {{"d_name", about["name"].Text()},
                                                          {"d_dir", about["dir"].Text()},
                                                          {"d_desc", about["desc"].Text()},
                                                          {"d_selectedflag", 1}});
  for (int order = 0; const fs::path& file : FilesIn(folder / "pages")) {
    // stem() drops only the last extension: list.article.html gives the words list and article,
    // while default.html gives one word that is both front and back.
    const std::vector<std::string> words = Split(file.stem().native(), ".");
    db.Insert("Kestrune_TemplatePage",
              {{"d_templateid", id},
               {"d_name", words.front()},
               {"d_type", IsPageType(words.back()) ? words.back() : "none"},
               {"d_content", ReadFile(file).value()},
               {"d_order", ++order}});
  }
  for (int order = 0; const fs::path& file : FilesIn(folder / "blocks")) {
    const std::string name = file.stem();
    db.Insert("Kestrune_TemplateBlock", {{"d_templateid", id},
                                         {"d_type", name},
                                         {"d_desc", about["blocks"][name].Text()},
                                         {"d_content", ReadFile(file).value()},
                                         {"d_order", ++order}});
  }
}

void AddFirstAdministrator(Database& db, const FirstRows& rows) {
  // The console's password forms take at most 20 characters: a longer one could not be changed.
  if (CountCharacters(Trim(rows.admin_password)) > kMostPasswordCharacters) {
    throw std::runtime_error(
        fmt::format("KESTRUNE_ADMIN_PASSWORD has more than {} characters, the most that the "
                    "console's password forms take",
                    kMostPasswordCharacters));
  }
  // Trimmed as in the check above, so the stored hash is of the text whose length was counted.
  db.Insert("Kestrune_Admin", {{"d_name", "admin"},
                               {"d_password", HashMd5(Trim(rows.admin_password))},
                               {"d_addtime", rows.now}});
  db.Execute(
      "insert into Kestrune_ManagerFunction (d_adminname, d_functioncode)"
      " select 'admin', d_code from Kestrune_Function");
}

}  // namespace

void CreateShopTables(Database& db, const FirstRows& rows) {
  // Comes first because a later step can still throw, for instance over too long a password, and
  // the caller must then be able to roll back the steps before it.
  db.RequireTransaction();
  db.connection().PrepareForSchema();
  for (const DbTable& table : db.schema().tables) {
    for (const std::string& statement : table.CreateStatements(db.address().engine)) {
      db.connection().Run(statement, {});
    }
  }
  WriteState(db, kSchemaVersionState, kSchemaVersion);
  WriteState(db, kSecretState, rows.secret);
  LoadRowFile(db, rows.starter_folder + "/rows.toml", rows.now);
  LoadScheme(db, rows.starter_folder + "/scheme");
  AddFirstAdministrator(db, rows);
  if (rows.with_sample) LoadRowFile(db, rows.starter_folder + "/sample/rows.toml", rows.now);
}

}  // namespace kestrune
