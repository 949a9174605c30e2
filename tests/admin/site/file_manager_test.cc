/*
 * Checks the admin pages that list, delete and clean up uploaded files, on real files in the test
 * shop's folder. The tests create small files, request the page and look at what is left on disk.
 * Symbolic links out of the upload folder show that deletion stays inside it. The clean-up is
 * given database rows that refer to files in many spellings and must remove just the files nobody
 * refers to.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

class FileManager : public ShopTest {
 protected:
  // Each file holds the three bytes "abc", which is the "3B" shown in the listing.
  void Add(const std::string& path) { shop.folder().Write("UploadFile/" + path, "abc"); }
  // The path is joined without being normalised, so "../admin/admin.js" reaches a file beside the
  // upload folder.
  fs::path PathOf(const std::string& path) { return shop.folder().path() + "/UploadFile/" + path; }
  bool Exists(const std::string& path) { return fs::exists(PathOf(path)); }
  Answer Get(const std::string& query) { return admin.Get("?m=admin_uploadfile&" + query); }
};

TEST_F(FileManager, ListsAFolderPageByPage) {
  // Twenty numbered files and one with special characters need two pages.
  for (int i = 10; i < 30; ++i) Add("Product/" + std::to_string(i) + ".jpg");
  Add("Product/茶'<b>#.jpg");
  Add("Product/2024/a.swf");
  Add("Product/2024/notes.zip");

  // Page 9 does not exist. It shows 29.jpg, which page 2 lacks, so a number past the end does not
  // lead to the last page. The folder is found although its name is given in lower case.
  const std::string first = Get("dir=product&page=9").text;
  EXPECT_THAT(first, HasSubstr("文件名：29.jpg<br>文件大小：3B"));
  EXPECT_THAT(first, HasSubstr("foldername=2024"));
  const std::string second = Get("dir=product&page=2").text;
  EXPECT_THAT(second, Not(HasSubstr("29.jpg")));
  EXPECT_THAT(second, HasSubstr("value='茶&#39;&lt;b&gt;#.jpg'"));
  // In the address, the quote, the angle brackets and # are percent-encoded. An unencoded # would
  // cut the address off there; fetching it below shows that it leads back to the file.
  const std::string url = "uploadfile/Product/%E8%8C%B6%27%3Cb%3E%23.jpg";
  EXPECT_THAT(second, HasSubstr("src='" + url + "'"));
  EXPECT_EQ(visitor.Get("/" + url).text, "abc");
  const std::string movies = Get("dir=product/2024").text;
  EXPECT_THAT(movies, HasSubstr("<EMBED src='uploadfile/Product/2024/a.swf'"));
  EXPECT_THAT(movies, AllOf(HasSubstr(">ZIP</span>"),
                            Not(HasSubstr("<img src='uploadfile/Product/2024/notes"))));
}

TEST_F(FileManager, DeletesOnlyInsideTheNamedFolder) {
  for (const char* path : {"top.jpg", "AD/a.jpg", "AD/b.jpg", "AD/old/c.jpg"}) Add(path);
  // The target is relative to the link's own folder, so it leads to the admin folder next to
  // UploadFile.
  fs::create_directory_symlink("../admin", PathOf("link"));

  // Covers a parent step, a missing folder, a trailing slash, an absolute path, an encoded
  // backslash, a symbolic link and a plain file. Folder deletion is tried with each as well; its
  // answer is not read, but the files must still be there below.
  for (const std::string dir :
       {"..", "gone", "ad/", "ad/..", "/ad", "ad%5Cold", "link", "top.jpg"}) {
    EXPECT_EQ(Get("action=delall&dir=" + dir).alert(), "无效的目录！") << dir;
    Get("action=delfolder&foldername=AD&dir=" + dir);
  }
  for (const std::string name : {"", ".", "..", "link", "AD/old"})
    Get("action=delfolder&foldername=" + name);
  // Of the three names only a.jpg is a plain name in the folder; those with a path in them must be
  // passed over.
  admin.Post(
      "?m=admin_uploadfile&dir=ad&action=del",
      {{"delfilename", "a.jpg"}, {"delfilename", "../top.jpg"}, {"delfilename", "old/c.jpg"}});
  EXPECT_FALSE(Exists("AD/a.jpg"));
  for (const char* path : {"top.jpg", "AD/b.jpg", "link/admin.js"})
    EXPECT_TRUE(Exists(path)) << path;

  // Deleting everything in a folder takes its files but not its subfolders, so old/c.jpg survives
  // until its folder is deleted by name.
  EXPECT_EQ(Get("action=delall&dir=ad").redirect(), "?m=admin_uploadfile");
  EXPECT_FALSE(Exists("AD/b.jpg"));
  EXPECT_TRUE(Exists("AD/old/c.jpg"));
  Get("action=delfolder&dir=ad&foldername=old");
  EXPECT_FALSE(Exists("AD/old"));
}

TEST_F(FileManager, TheCleanUpKeepsWhateverIsReferredTo) {
  // The rows below refer to these in other ways: another letter case, %20 for a space, &amp;,
  // backslashes, a full address with a query. Nothing refers to help/unused.gif, yet it must stay.
  const std::vector<std::string> kept = {
      "Product/Big.JPG",   "Product/2024/listed.jpg", "Product/in text.jpg",
      "Product/茶&.jpg",   "Article/logo.gif",        "AD/banner.gif",
      "Level/in-help.gif", "help/unused.gif",         "Link/footer.gif"};
  // Near misses. The _ in b_g.jpg is a wildcard in an SQL LIKE pattern and would match big.jpg;
  // the other two share a file name with a kept file but lie in a different folder.
  const std::vector<std::string> unused = {"Product/b_g.jpg", "Product/2024/big.jpg",
                                           "Link/logo.gif"};
  for (const std::string& path : kept) Add(path);
  for (const std::string& path : unused) Add(path);
  fs::create_directory_symlink("../../admin", PathOf("Product/link"));
  fs::create_directory_symlink("../admin", PathOf("NaviMenu"));
  // d_uploadfiles joins several paths with "|". The gone.jpg it lists does not exist, which must
  // not disturb the clean-up.
  shop.AddProduct(
      "a", Yuan(1),
      {{"d_bigpiclink", "UploadFile/Product/big.jpg"},
       {"d_uploadfiles", "/uploadfile/product/gone.jpg|/uploadfile/product/2024/listed.jpg"},
       {"d_content",
        "<img src='/uploadfile/product/in%20text.jpg'>"
        "<img src=\"UploadFile\\Product\\茶&amp;.jpg\">"}});
  shop.db().Insert("Kestrune_Link", {{"d_logo", "/UploadFile/Article/logo.gif"}});
  shop.db().Insert("Kestrune_AD", {{"d_src", "https://shop.example/UploadFile/AD/banner.gif?v=2"}});
  shop.db().Insert("Kestrune_Help", {{"d_content", "<img src=uploadfile/level/in-help.gif>"}});
  shop.db().Execute("update Kestrune_Config set d_copyright = ?",
                    "<img src='UploadFile/Link/footer.gif'> 版权所有");

  // Without flag=1 the page only asks for confirmation; the next request does the deleting.
  EXPECT_THAT(Get("action=empty").text, HasSubstr("确定清理"));
  EXPECT_THAT(Get("action=empty&flag=1").text,
              HasSubstr("总共清理：3个文件，其中商品上传文件<font color=red>2</font>个！"));

  for (const std::string& path : kept) EXPECT_TRUE(Exists(path)) << path;
  for (const std::string& path : unused) EXPECT_FALSE(Exists(path)) << path;
  // Two links lead to the admin folder, so a clean-up that followed them would have removed this
  // file as unused.
  EXPECT_TRUE(Exists("../admin/admin.js"));
}

// The file cannot be deleted until the guard goes: its folder is closed to writing and, since that
// does not stop the superuser, the file itself is marked unchangeable where the file system can.
class Undeletable {
 public:
  explicit Undeletable(fs::path file) : file_(std::move(file)) {
    // On POSIX systems, removing a file needs write permission on its folder, not on the file
    // itself.
    fs::permissions(file_.parent_path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SetImmutable(true);
  }
  // Undoes both locks, so that the folder can be removed again after the test.
  ~Undeletable() {
    SetImmutable(false);
    fs::permissions(file_.parent_path(), fs::perms::owner_write, fs::perm_options::add);
  }
  // For an ordinary user the folder's permissions are enough. The superuser passes over them, so
  // the lock then holds only if the immutable flag was really set.
  bool holds() const { return geteuid() != 0 || immutable_; }

 private:
  void SetImmutable(bool on) {
    if (geteuid() != 0) return;
    const int fd = open(file_.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // The flags are read first and one bit is changed, so the file's other flags are kept. If a
      // call fails, immutable_ stays or becomes false and holds() reports it.
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
    }
    close(fd);
  }

  fs::path file_;
  bool immutable_ = false;
};

TEST_F(FileManager, TheCleanUpNamesTheFilesItCouldNotDelete) {
  Add("Product/gone.jpg");
  Add("Product/locked/stays.jpg");
  // Must come after the file is written, since the folder is closed to writing from here on. The
  // lock lasts until the end of the test.
  const Undeletable lock(PathOf("Product/locked/stays.jpg"));
  if (!lock.holds()) GTEST_SKIP() << "this file system deletes whatever the superuser asks";
  const std::string page = Get("action=empty&flag=1").text;
  // The total counts deleted files only: one gone, and the locked one named separately below.
  EXPECT_THAT(page, HasSubstr("总共清理：1个文件，其中商品上传文件<font color=red>1</font>个！"));
  EXPECT_THAT(page, HasSubstr("以下无用文件未能删除：<br>uploadfile/Product/locked/stays.jpg<br>"));
  EXPECT_FALSE(Exists("Product/gone.jpg"));
  EXPECT_TRUE(Exists("Product/locked/stays.jpg"));
}

}  // namespace
}  // namespace kestrune
