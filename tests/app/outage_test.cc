// A database that cannot write, for want of disk space or of its server: a change is answered with
// the error page and stored nowhere, and the shop serves again once the cause is gone.
#include <sys/mount.h>

#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Stored changes say so; the error page says nothing of the kind.
void ExpectErrorPage(const Answer& answer) {
  EXPECT_EQ(answer.status, 500);
  EXPECT_THAT(answer.text, Not(HasSubstr("成功")));
}

UrlParameters Link(const std::string& name) {
  return {{"d_name", name}, {"d_url", "http://a.example"}};
}

// A help page under that key, whose key no other page may have.
UrlParameters HelpPage(const std::string& key, const std::string& content) {
  return {{"d_title", "题"}, {"d_key", key}, {"d_content", content}};
}

// A small file system of its own, gone with the test.
class SmallDisk {
 public:
  SmallDisk() : path_(folder_.path() + "/disk") {
    fs::create_directory(path_);
    mounted_ = mount("kestrune-test", path_.c_str(), "tmpfs", 0, "size=16m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }

  // Takes all space that is left, until Free.
  void Fill() {
    std::ofstream filler(path_ + "/filler", std::ios::binary);
    const std::string block(1 << 16, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  void Free() { fs::remove(path_ + "/filler"); }

 private:
  ScratchFolder folder_;
  std::string path_;
  bool mounted_ = false;
};

TEST(FullDisk, AnswersAChangeWithTheErrorPageAndServesOnceThereIsRoom) {
  if (TestPostgres()) GTEST_SKIP() << "the server keeps the data elsewhere";
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a file system needs the right to";
  Program program(disk.path() + "/shop", "127.0.0.1:0");
  ASSERT_THAT(program.output, HasSubstr("is serving"));
  const std::string password = program.output.substr(program.output.find("password ") + 9, 16);
  LoopbackBrowser admin(program.address(), "admin.asp");
  admin.Get("?action=check&usercode=admin&password=" + password);
  const auto save = [&](const std::string& content) {
    return admin.Post("?m=admin_help&action=save", HelpPage("big", content));
  };

  // Larger than any room that the database's files keep in reserve.
  const std::string large(4 << 20, 'y');
  disk.Fill();
  ExpectErrorPage(save(large));
  ExpectErrorPage(save(large));
  EXPECT_EQ(admin.Get("?m=admin_help").status, 200);

  disk.Free();
  EXPECT_THAT(save("<p>" + large + "</p>").text, HasSubstr("新增信息成功！"));
  EXPECT_EQ(save("<p>x</p>").alert(), "提示：关键字已经存在！");
  EXPECT_EQ(LoopbackBrowser(program.address(), "index.asp").Get("/").status, 200);
  EXPECT_EQ(program.Finish(), 0);
}

TEST(StoppedServer, AnswersAChangeWithTheErrorPageAndServesOnceItIsBack) {
  if (!TestPostgres()) GTEST_SKIP() << "a file does not go away";
  TestShop shop;
  Browser admin = shop.Admin();
  const auto server = ConnectToPostgres(*TestPostgres());
  const auto admit = [&](const std::string& allowed) {
    server->Run("alter database " + shop.database().name() + " allow_connections " + allowed, {});
    server->Run("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = ?",
                {shop.database().name()});
  };
  admit("false");
  ExpectErrorPage(admin.Post("?m=admin_friendlink&action=save", Link("甲")));
  ExpectErrorPage(admin.Get("?m=admin_friendlink"));
  admit("true");
  EXPECT_THAT(admin.Post("?m=admin_friendlink&action=save", Link("乙")).text,
              HasSubstr("新增成功！"));
  EXPECT_THAT(shop.Column(Sql("select d_name from Kestrune_Link")), ElementsAre("乙"));
}

}  // namespace
}  // namespace kestrune
