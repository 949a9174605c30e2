/*
 * Turns a site folder into a shop that can serve. With a settings file present, OpenShop goes
 * straight to OpenWithSettings; without one it demands an empty or missing folder, writes the
 * starter settings there first and clears the folder again if a later step throws.
 * OpenWithSettings checks the settings, builds the host, refreshes the program's files and then
 * prepares the database of each configured page in turn. PrepareDatabase does its work inside one
 * transaction, which is committed only after the files that belong to a new database are in place.
 */
#include "app/shop.h"

#include <fmt/core.h>

#include <filesystem>

#include "admin/site/upload_settings.h"
#include "app/first_rows.h"
#include "app/kestrune.h"
#include "core/card_cipher.h"
#include "core/schema.h"
#include "platform/files.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// kKeep leaves a file that exists as it is, whatever it holds, so the shop's own edits survive.
// kReplace rewrites a file whose content differs.
enum class Existing { kKeep, kReplace };

// Copies regular files to the same relative name under the site, so source/a/b.css becomes
// a/b.css. Folders are made only on the way to a file. Files written before a failure stay in
// place.
void CopyTree(const fs::path& source, const SiteFiles& site, Existing existing) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const fs::path name = entry.path().lexically_relative(source);
    const std::string target = site.MapPath(name.native()).value_or("");
    const std::string content = ReadFile(entry.path()).value();
    if (existing == Existing::kKeep ? fs::exists(target) : ReadFile(target) == content) continue;
    if (!site.MakeSiteFolderPath(name.parent_path().native()) || !ReplaceFile(target, content)) {
      throw std::runtime_error(fmt::format("cannot write {}/{}", site.root(), name.native()));
    }
  }
}

// Returns whether the database was empty and has been given its tables.
bool PrepareDatabase(const Server& server, const DbAddress& address, const FirstRows& rows) {
  // For SQLite the name is a file path, so the file and its folder can be made here. With another
  // engine the connection must succeed as it is.
  if (address.engine == DbEngine::kSqlite && !fs::exists(address.name)) {
    fs::create_directories(fs::path(address.name).parent_path());
    // An empty file is an empty database. Made here so that only its owner can read it.
    if (CreateNewFile(address.name, "", 0600) == Creation::kFailed) {
      throw DbError("cannot create the file");
    }
  }
  Database db(server.databases.For(address), ShopSchema());
  Transaction tx(db);
  // The state table marks a database that already belongs to a shop. Without it the database
  // counts as empty and gets the tables.
  if (db.connection().HasTable(kStateTable)) {
    const std::string version = ReadState(db, kSchemaVersionState);
    if (version != kSchemaVersion && !UpgradeShopTables(db, version)) {
      throw DbError(
          fmt::format("its version is {}, this program's is {}", version, kSchemaVersion));
    }
    SealStoredCards(db, server.services.random);
    tx.Commit();
    return false;
  }
  CreateShopTables(db, rows);
  SealStoredCards(db, server.services.random);
  // Before the commit: a start that is cut short here is simply done again.
  if (rows.with_sample) {  // first, so that its files take the place of the plain shop's
    CopyTree(rows.starter_folder + "/sample/public", server.files, Existing::kKeep);
  }
  CopyTree(rows.starter_folder + "/public", server.files, Existing::kKeep);
  tx.Commit();
  return true;
}

// Looks up the entry name of each page at the start, so that a misspelt one stops the program and
// does not wait for a request to that page.
Settings LoadSettings(const fs::path& file, const std::string& listen_address) {
  Settings settings = Settings::Load(file, listen_address);
  for (const HostPage& page : settings.pages) {
    if (Kestrune::FindEntryMethod(page.entry)) continue;
    throw std::runtime_error(
        fmt::format("{}: {} has the unknown entry \"{}\"", file.native(), page.path, page.entry));
  }
  UploadSettings::Read(settings);  // a mistake shows now, not at the first upload
  return settings;
}

Shop OpenWithSettings(const ShopOptions& options, const Services& services, const fs::path& file) {
  Shop shop;
  shop.host = std::make_unique<WebHost>(
      options.site_folder, LoadSettings(file, options.listen_address), services, RunHostPage);
  const Server& server = shop.host->server();
  // Done at each start, so a change made by hand to one of these files is lost.
  CopyTree(FindStarterFolder() + "/program", server.files, Existing::kReplace);

  // One password serves every database created by this start. The alphabet leaves out i, l, o, 0
  // and 1, which are easily misread when the password is copied by hand.
  const bool draw = options.admin_password.empty();
  const std::string password =
      draw ? services.random.Text(16, "abcdefghjkmnpqrstuvwxyz23456789") : options.admin_password;
  for (const HostPage& page : server.settings.pages) {
    std::string failure;
    try {
      const FirstRows rows = {FindStarterFolder(), options.with_sample, password,
                              services.random.Token(), services.clock.Now()};
      const DbAddress address = LocateDatabase(PropertiesOf(page), server.files);
      // PrepareDatabase stands first because it must run even when a password was given. Of two
      // pages that share a database, the second finds the tables and gets false.
      if (PrepareDatabase(server, address, rows) && draw) shop.drawn_password = password;
      continue;
    } catch (const DbError& error) {
      failure = fmt::format("cannot open the database {}: {}", page.dbpath, error.what());
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // The databases made before this one keep the drawn password, which no later start shows.
    if (!shop.drawn_password.empty()) {
      failure += fmt::format(
          " (the databases already made have the administrator admin, with the "
          "password {})",
          shop.drawn_password);
    }
    throw std::runtime_error(failure);
  }
  return shop;
}

}  // namespace

Shop OpenShop(const ShopOptions& options, const Services& services) {
  const fs::path folder = options.site_folder;
  const fs::path settings_file = folder / kSettingsFileName;
  if (fs::exists(settings_file)) return OpenWithSettings(options, services, settings_file);

  // True only if the folder was made here. The cleanup below then removes it too; a folder that
  // was there before is emptied but kept.
  const bool made_folder = fs::create_directories(folder);
  // This check is what allows the cleanup to delete everything in the folder: whatever it finds
  // there was added after this point.
  if (!fs::is_empty(folder)) {
    throw std::runtime_error(
        fmt::format("{} is not empty, and has no {}", folder.native(), kSettingsFileName));
  }
  try {
    const std::string text = ReadFile(FindStarterFolder() + "/" + kSettingsFileName).value();
    if (!ReplaceFile(settings_file, text, 0600)) {
      throw std::runtime_error("cannot write " + settings_file.native());
    }
    return OpenWithSettings(options, services, settings_file);
  } catch (...) {
    for (const fs::path& entry : fs::directory_iterator(folder)) fs::remove_all(entry);
    if (made_folder) fs::remove(folder);
    throw;
  }
}

std::string FindStarterFolder() {
  // On Linux this link leads to the running binary. A program in /opt/shop/bin looks for
  // share/kestrune in /opt/shop/bin first and then in /opt/shop.
  const fs::path program_folder = fs::read_symlink("/proc/self/exe").parent_path();
  for (const fs::path& prefix : {program_folder, program_folder.parent_path()}) {
    if (fs::exists(prefix / "share/kestrune")) return prefix / "share/kestrune";
  }
  throw std::runtime_error("share/kestrune is missing beside " + program_folder.native());
}

}  // namespace kestrune
