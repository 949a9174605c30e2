/*
 * Maps site paths to disk paths in a scratch folder, with a second folder outside it as the place
 * that no path may reach, and then checks what the writers store and refuse.
 */
#include "platform/site_files.h"

#include <filesystem>

#include "platform/files.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

class SiteFilesTest : public ::testing::Test {
 protected:
  ScratchFolder outside;
  ScratchFolder site;
  SiteFiles files{site.path()};
};

TEST_F(SiteFilesTest, PathsIgnoreCaseAndStayInside) {
  const std::string photo = site.Write("UploadFile/Photo.JPG", "x");
  fs::create_directory_symlink(outside.path(), site.path() + "/door");
  // The target of this link does not exist, so testing for an existing file outside would not
  // notice it.
  fs::create_symlink(outside.path() + "/absent", site.path() + "/dangling");

  EXPECT_EQ(files.MapPath("\\uploadfile/./a/../photo.jpg"), photo);
  // The existing folder takes its spelling from the disk, and the part that does not exist yet
  // keeps the caller's.
  EXPECT_EQ(files.MapPath("UPLOADFILE/New/x"), site.path() + "/UploadFile/New/x");
  for (const char* path : {"..", "a/../../x", "..\\x", "door/x", "DOOR", "dangling"}) {
    EXPECT_EQ(files.MapPath(path), std::nullopt) << path;
  }
}

TEST_F(SiteFilesTest, WritersReportFailure) {
  EXPECT_TRUE(files.WriteTextFile("js\\ad/a.js", "中"));
  // Text is stored as GBK, here two bytes, and the missing folders were created on the way.
  EXPECT_EQ(ReadFile(site.path() + "/js/ad/a.js"), "\xD6\xD0");
  EXPECT_FALSE(files.WriteTextFile("js/ad/a.js/b.js", "a file is in the way"));
  EXPECT_FALSE(files.WriteTextFile("js/ad", "a folder is in the way"));
  EXPECT_FALSE(files.DeleteSiteFile("js/absent"));
  EXPECT_EQ(CreateNewFile(site.path() + "/js/ad/a.js", "new"), Creation::kNameTaken);
}

}  // namespace
}  // namespace kestrune
