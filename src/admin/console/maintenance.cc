/*
 * Backs up, restores and compacts SQLite database files, and reports the space that the site uses.
 * AdminDataBase finds the requested operation in a table, checks the right that belongs to it and
 * runs it inside the page's frame. The three file jobs share RunFileJob, which first shows a form
 * and does the work once that form comes back with save=1. The rules for paths and the copying
 * itself lie in database_files. A shop that keeps its data on a PostgreSQL server is only referred
 * to the tools of that server.
 */
#include "admin/console/maintenance.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/console/database_files.h"
#include "core/admin_frame.h"
#include "platform/number.h"
#include "platform/site_files.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr char kModuleUrl[] = "?m=admin_database";
constexpr char kCurrentPathLabel[] = "当前数据库路径(相对路径)：";
constexpr char kBackupPathLabel[] = "备份数据库目录(相对路径)：";
constexpr char kPathHint[] = "注意：所有路径都是相对与程序空间根目录的相对路径";
constexpr char kNotOurDatabase[] = "提示：备份的文件并非合法的数据库。";
constexpr char kLeftToTheServer[] =
    "本店的数据保存在 PostgreSQL 服务器上，备份、恢复、压缩和空间统计请使用数据库服务器自带的工具"
    "（pg_dump、pg_restore、vacuumdb、psql）。";

bool UsesFile(RequestContext& ctx) { return ctx.db().address().engine == DbEngine::kSqlite; }

// With an error code the call does not throw, so a path that cannot be examined counts as no file.
bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string ActionUrl(RequestContext& ctx) {
  return MakeUrl(kModuleUrl, {{"action", ctx.AdminAction}});
}

Html Row(std::string_view label, const Html& content) {
  return Markup("<tr><td width='25%'>{}</td><td>{}</td></tr>", label, content);
}

Html PathRow(std::string_view label, std::string_view name, std::string_view path,
             std::string_view note = "") {
  return Row(label, Markup("{} <span class=gray>{}</span>", TextInput(name, path, 35), note));
}

Html Panel(std::string_view title, const Html& rows) {
  return Markup(
      "<table cellspacing=1 class=form align=center><tr><th colspan=2>{}</th></tr>{}</table>",
      title, rows);
}

// The rows end with the form's button.
void WriteForm(RequestContext& ctx, std::string_view title, const Html& rows,
               const std::vector<Html>& hints) {
  // The address already has a query, so the mark is joined to it with an ampersand. Without
  // save=1, RunFileJob would show the form again instead of doing the work.
  ctx.Write(
      "<form method=post action='{}&amp;save=1'>{}</form><br>"
      "<table border=0 cellspacing=1 align=center class=Msg><tr><td><b class=blue>提示：</b>",
      ActionUrl(ctx), Panel(title, rows));
  for (const Html& hint : hints) ctx.Write("<li>{}", hint);
  ctx.Write("</td></tr></table>");
}

Html ButtonRow(std::string_view button) { return Row("", SubmitButton(button)); }

void WriteBackupForm(RequestContext& ctx) {
  WriteForm(
      ctx, "备份数据库",
      PathRow(kCurrentPathLabel, "DBpath", ctx.properties.dbpath) +
          PathRow(kBackupPathLabel, "bkfolder", "DataBackup", "如目录不存在，程序将自动创建") +
          PathRow("备份数据库名称(填写名称)：", "bkDBname", "Kestrune_Backup.mdb",
                  "如备份目录有该文件，将覆盖，如没有，将自动创建") +
          ButtonRow("确定"),
      {Markup("在上面填写本程序的数据库路径全名，本程序的默认数据库文件为{}，"
              "<b>请一定不能用默认名称命名备份数据库</b>",
              ctx.properties.dbpath),
       "您可以用这个功能来备份您的法规数据，以保证您的数据安全！", kPathHint});
}

// A missing source comes back as a message with a link for another try, while a bad path or an
// unsound file is refused outright.
std::string Backup(RequestContext& ctx) {
  const std::string source = MapDatabasePath(ctx, ctx.Param("DBpath"));
  if (!IsFile(source)) return "找不到您所需要备份的文件。";
  if (!IsSoundShopDatabase(source)) Refuse(kNotOurDatabase);

  // Either slash is accepted from the form: "Data\Old" becomes "Data/Old".
  const std::string folder = ReplaceAll(ctx.Param("bkfolder"), "\\", "/");
  const std::string name = RequireText(ctx, "bkDBname", kBadDatabasePath);
  // The name must be a single path component, so that the file lands in the chosen folder:
  // "x/y.mdb", "c:x" and "a..b" are all refused. The folder is judged below, as part of the whole
  // target path.
  if (name.find_first_of("\\/:") != std::string::npos || Contains(name, "..")) {
    Refuse(kBadDatabasePath);
  }
  const std::string target = MapDatabasePath(ctx, folder + "/" + name);
  // That would be a restore, which takes another right.
  if (IsOwnDatabase(ctx, target)) Refuse(kBadDatabasePath);

  CopyDatabase(ctx, source, target);
  return "备份数据库成功，您备份的数据库路径为" + folder + "\\" + name;
}

void WriteRestoreForm(RequestContext& ctx) {
  // The field names are the ones that Restore reads. Here DBpath is the backup to read and
  // backpath the file to replace, whereas in the backup form DBpath is the file to copy from.
  WriteForm(ctx, "恢复数据库",
            PathRow(kBackupPathLabel, "DBpath", "DataBackup/Kestrune_Backup.mdb") +
                PathRow(kCurrentPathLabel, "backpath", ctx.properties.dbpath) + ButtonRow("确定"),
            {"填写您当前使用的数据库路径，如不想覆盖当前文件，可自行命名（注意路径是否正确），"
             "然后修改config文件，如果目标文件名和当前使用数据库名一致的话，不需修改config文件",
             "在上面填写本程序的数据库路径全名，本程序的默认备份数据库文件为"
             "DataBackup\\Kestrune_Backup.mdb，请按照您的备份文件自行修改",
             "您可以用这个功能来恢复您的法规数据，以保证您的数据安全！", kPathHint});
}

std::string Restore(RequestContext& ctx) {
  const std::string source =
      MapDatabasePath(ctx, RequireText(ctx, "DBpath", "提示：请输入您要恢复成的数据库全名"));
  const std::string target = MapDatabasePath(ctx, ctx.Param("backpath"));
  if (!IsFile(source)) return "备份目录下并无您的备份文件！";
  // This has to come before the copy, since the target may be the very file that the shop runs on.
  // In that case CopyDatabase also upgrades its tables, seals its cards and clears the caches.
  if (!IsSoundShopDatabase(source)) Refuse(kNotOurDatabase);

  CopyDatabase(ctx, source, target);
  return "成功恢复数据！";
}

void WriteCompactForm(RequestContext& ctx) {
  // The button stands beside the path, as there is nothing else to fill in.
  WriteForm(ctx, "压缩数据库",
            Row("压缩数据库：", TextInput("dbpath", "Databackup/Kestrune_Backup.mdb", 35) +
                                    Markup(" ") + SubmitButton("开始压缩")),
            {"输入数据库所在相对路径,并且输入数据库名称",
             Markup("正在使用中的数据库（{}）也可以压缩，压缩期间下单等写入操作会稍作等待",
                    ctx.properties.dbpath)});
}

std::string Compact(RequestContext& ctx) {
  const std::string path = MapDatabasePath(ctx, RequireText(ctx, "dbpath", kBadDatabasePath));
  // The file test comes first, so that only a regular file is opened as a database. A missing file
  // and an unsound one get the same answer.
  if (!IsFile(path) || !IsSoundShopDatabase(path)) return "数据库名称或路径不正确. 请重试!";

  CompactDatabase(ctx, path);
  return "你的数据库，已经压缩成功!";
}

// A form, and with `save` the work that it asks for, which returns what to say.
void RunFileJob(RequestContext& ctx, const std::string& verb, void (*write_form)(RequestContext&),
                std::string (*work)(RequestContext&)) {
  // This precedes the look at save, so a shop without a database file sees neither the form nor
  // the work.
  if (!UsesFile(ctx)) return WriteMessageBox(ctx, kLeftToTheServer, {});
  if (ctx.Param("save") != "1") return write_form(ctx);
  std::string message;
  try {
    // Copying and compacting report failure as DbError and leave their target as it was, so the
    // administrator can try again. Line feeds in the reason become spaces to keep the log entry on
    // one line.
    message = work(ctx);
  } catch (const DbError& error) {
    // The reason names files and the engine's own words: it is for the server's log.
    fmt::print(stderr, "kestrune: {} of a database file failed: {}\n",
               ctx.request.QueryString("action"), ReplaceAll(error.what(), "\n", " "));
    Refuse("提示：" + verb + "数据库失败！");
  }
  // The link carries no save mark, so it leads back to the form and does not repeat the work.
  WriteMessageBox(ctx, message, {{"返回继续" + verb, ActionUrl(ctx)}});
}

void AdminDataBaseBackup(RequestContext& ctx) { RunFileJob(ctx, "备份", WriteBackupForm, Backup); }

void AdminDataBaseRestore(RequestContext& ctx) {
  RunFileJob(ctx, "恢复", WriteRestoreForm, Restore);
}

void AdminDataBaseCompact(RequestContext& ctx) {
  RunFileJob(ctx, "压缩", WriteCompactForm, Compact);
}

// A file that has just been deleted counts as empty.
std::uintmax_t FileSize(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  // On failure file_size yields the largest value of its type, which would ruin any sum it was
  // added to.
  return error ? 0 : size;
}

std::uintmax_t FolderSize(const fs::path& folder) {
  std::uintmax_t size = 0;
  std::error_code error;
  // Both the constructor and increment report through the error code, where a plain ++ could
  // throw. Folders without read permission are skipped; any other error ends the walk, and the sum
  // so far is returned.
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    size += FileSize(it->path());
  }
  return size;
}

Html FormatSpaceSize(std::uintmax_t bytes) {
  constexpr double kStep = 1024;
  // Each unit is used only above 1, so exactly 1024 bytes still read "1024 Byte". 1,572,864 bytes
  // make 1536 kilobytes and 1.5 megabytes and read "1.50 MB"; 1536 megabytes read "1.50 GB".
  const double kilobytes = static_cast<double>(bytes) / kStep;
  const double megabytes = kilobytes / kStep;
  if (kilobytes <= 1) return Markup("{}&nbsp;Byte", bytes);
  if (megabytes <= 1) return Markup("{}&nbsp;KB", FormatNumber(kilobytes));
  if (megabytes <= kStep) return Markup("{}&nbsp;MB", fmt::format("{:.2f}", megabytes));
  return Markup("{}&nbsp;GB", fmt::format("{:.2f}", megabytes / kStep));
}

void AdminDataBaseSpaceSize(RequestContext& ctx) {
  // The latest changes lie in the write-ahead log beside the file.
  const std::string& file = ctx.db().address().name;
  // The address holds a file path only on SQLite, so the sizes are taken only then. Without a log
  // beside the file, its part is 0.
  const Html database = UsesFile(ctx) ? FormatSpaceSize(FileSize(file) + FileSize(file + "-wal"))
                                      : Html(kLeftToTheServer);
  ctx.Write(
      Panel("空间占用", Row("所有文件大小：", FormatSpaceSize(FolderSize(ctx.files().root()))) +
                            Row("数据库大小：", database)));
}

// One row of the table below: the requested action, the right it takes, the text of its location
// bar and its handler.
struct Operation {
  std::string_view action;
  std::string_view right;
  std::string_view location;
  void (*run)(RequestContext&);
};

constexpr Operation kOperations[] = {
    {"backup", "XT_Manage_Backup", "数据管理>>备份数据库", AdminDataBaseBackup},
    {"restore", "XT_Manage_Restore", "数据管理>>恢复数据库", AdminDataBaseRestore},
    {"compact", "XT_Manage_Compact", "数据管理>>压缩数据库", AdminDataBaseCompact},
    {"spacesize", "XT_Manage_SpaceSize", "数据管理>>系统空间占用", AdminDataBaseSpaceSize}};

}  // namespace

void AdminDataBase(RequestContext& ctx) {
  // The search compares the action field of each row. A miss yields the end of the table, which
  // must be refused before the pointer is used.
  const Operation* operation = std::ranges::find(kOperations, ctx.AdminAction, &Operation::action);
  if (operation == std::end(kOperations)) Refuse();
  // Checked before the page is begun and the handler runs, so seeing a form takes the same right
  // as doing its work.
  CheckAdminRight(ctx, operation->right);
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, operation->location);
  operation->run(ctx);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
