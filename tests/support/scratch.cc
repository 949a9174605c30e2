/*
 * Gives each test a folder and a database under a random name, and removes them in the
 * destructors. The environment is asked for a PostgreSQL server at each step: with one, the
 * database is created and dropped there, and without one only a SQLite path is handed out.
 */
#include "support/scratch.h"

#include <fmt/core.h>

#include <filesystem>
#include <fstream>

#include "platform/random.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// In memory where possible: the tests commit thousands of times, and each commit is synced.
fs::path DefaultParent() {
  // The folder is checked first because space() throws for a path that does not exist. It needs
  // more than 1 << 30 bytes free, which is 1 GiB.
  return fs::is_directory("/dev/shm") && fs::space("/dev/shm").available > (1 << 30)
             ? fs::path("/dev/shm")
             : fs::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& parent) {
  path_ = fs::canonical(parent.empty() ? DefaultParent() : fs::path(parent)) /
          ("kestrune-" + SecureRandom().Token());
  fs::create_directory(path_);
}

ScratchFolder::~ScratchFolder() { fs::remove_all(path_); }

std::string ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
  const fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed before its path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::optional<DbAddress> TestPostgres() {
  const char* server = std::getenv("KESTRUNE_TEST_POSTGRES");
  const char* password = std::getenv("KESTRUNE_TEST_POSTGRES_PASSWORD");
  if (!server) return std::nullopt;
  return DbAddress{DbEngine::kPostgres, "postgres", server, "kestrune", password ? password : ""};
}

ScratchDatabase::ScratchDatabase() : name_("shop_" + SecureRandom().Token()) {
  if (const auto server = TestPostgres()) {
    ConnectToPostgres(*server)->Run("create database " + name_, {});
  }
}

ScratchDatabase::~ScratchDatabase() {
  if (const auto server = TestPostgres()) {
    // Without force PostgreSQL refuses to drop a database while a session is still connected to
    // it.
    ConnectToPostgres(*server)->Run("drop database " + name_ + " with (force)", {});
  }
}

std::string ScratchDatabase::Properties() const {
  const std::optional<DbAddress> server = TestPostgres();
  if (!server) return fmt::format("DbType = '0'\ndbpath = 'data/{}.db'\n", name_);
  return fmt::format("DbType = '1'\ndbpath = '{}'\nDBServer = '{}'\nDBUser = '{}'\nDBPwd = '{}'\n",
                     name_, server->server, server->user, server->password);
}

}  // namespace kestrune
