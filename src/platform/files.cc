/*
 * Reads and writes whole files through system calls. ReplaceFile has CreateNewFile write a
 * randomly named draft beside the target, then renames it over the target. IsDatabaseFile reads
 * content only after checking the name and the companion log.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/random.h"

namespace kestrune {
namespace {

bool WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    // An interrupted write is tried again, and a partial one goes on with the bytes that remain.
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path, std::size_t most) {
  struct stat info {};
  // Checked before opening, since opening a named pipe would wait for a writer.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return std::nullopt;
  fstat(fileno(file), &info);  // the file may have been replaced meanwhile
  std::string bytes(std::min(most, static_cast<std::size_t>(info.st_size)), '\0');
  const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!complete) return std::nullopt;
  return bytes;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, int mode) {
  // Without a slash, npos + 1 wraps to 0 and the draft lands in the current directory. It must
  // share the target's directory because rename cannot cross file systems.
  const std::string draft = path.substr(0, path.rfind('/') + 1) + "." + SecureRandom().Token();
  if (CreateNewFile(draft, bytes, mode) != Creation::kCreated) return false;
  if (std::rename(draft.c_str(), path.c_str()) == 0) return true;
  unlink(draft.c_str());
  return false;
}

Creation CreateNewFile(const std::string& path, std::string_view bytes, int mode) {
  // O_EXCL joins the check and the creation, so of several callers racing for a name just one gets
  // it.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (file < 0) return errno == EEXIST ? Creation::kNameTaken : Creation::kFailed;
  const bool written = WriteAll(file, bytes);
  // Closes first, so the descriptor is released even after a failed write; close itself can report
  // a late write error.
  if (close(file) == 0 && written) return Creation::kCreated;
  unlink(path.c_str());
  return Creation::kFailed;
}

bool IsSqliteJournalName(const std::string& path) {
  return path.ends_with("-wal") || path.ends_with("-shm") || path.ends_with("-journal");
}

bool IsDatabaseFile(const std::string& path) {
  if (IsSqliteJournalName(path)) return true;
  // A database in use must not be opened here: closing any descriptor of a file drops all of the
  // process's locks on it. Its write-ahead log gives it away.
  if (access((path + "-wal").c_str(), F_OK) == 0) return true;
  return ReadFile(path, 15) == "SQLite format 3";
}

}  // namespace kestrune
