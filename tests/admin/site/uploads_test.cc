/*
 * Uploads files through the console popup and the editor's service, then checks what lands in the
 * site folder and what the answering script says. Uploads holds the shared parts: Send builds the
 * multipart request, and NewFiles compares the folder with the state recorded in SetUp. The random
 * numbers repeat, so stored names are predictable and clash on purpose. EditorService adds
 * pictures whose pixels show whether a watermark was applied.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include "host/http_server.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/image.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Gives 0, 0, 1, 1, 2, 2 and so on for the number in a file name, so that names clash.
class RepeatingRandom : public Random {
 public:
  // A bound of 900 marks the draw for a file name; other bounds stay random. Names add 100 to the
  // draw: the first upload gets 100, the second draws 0 again, finds 100 taken and ends up with
  // 101.
  std::uint64_t Below(std::uint64_t bound) override {
    return bound == 900 ? draws_++ / 2 : secure_.Below(bound);
  }

 private:
  SecureRandom secure_;
  std::uint64_t draws_ = 0;
};

// The watermark path is relative to the service's folder two levels down, so it leads to
// images/mark.png in the site root, where a test writes the mark.
constexpr char kSettings[] = R"(
[uploads.style.small]
image_limit_kb = 1
remote_limit_kb = 1
[uploads.style.component]
back_end = 1
image_limit_kb = 1
[uploads.style.third]
back_end = 3
url_mode = "absolute"
date_folder = "month"
[uploads.style.text]
thumbnails = true
watermark = "text"
watermark_size = 40
watermark_text = "■"
watermark_color = "FF0000"
[uploads.style.picture]
watermark = "picture"
watermark_picture = "../../images/mark.png"
)";

class Uploads : public ::testing::Test {
 protected:
  Answer Send(const std::string& address, const std::string& name, const std::string& bytes = "x",
              const std::string& field = "other", const std::string& value = "1") {
    const std::string part = "--edge\r\nContent-Disposition: form-data; name=";
    return admin.PostBody(address, "multipart/form-data; boundary=edge",
                          part + "\"uploadfile\"; filename=\"" + ToGbk(name) + "\"\r\n\r\n" +
                              bytes + "\r\n" + part + "\"" + field + "\"\r\n\r\n" + value +
                              "\r\n--edge--\r\n");
  }

  // Every file that the requests have left anywhere in the site.
  std::vector<std::string> NewFiles() const {
    // In SetUp before_ is still empty, so this returns the files already there, and later calls
    // leave those out. Sorting is needed because directory iteration has no fixed order.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(shop.folder().path())) {
      const std::string path = entry.path().lexically_relative(shop.folder().path());
      const bool is_new = !path.starts_with("data/") && std::ranges::count(before_, path) == 0;
      if (entry.is_regular_file() && is_new) files.push_back(path);
    }
    std::ranges::sort(files);
    return files;
  }

  std::string Stored(const std::string& path) {
    return ReadFile(shop.folder().path() + "/" + path).value();
  }

  // The shop is given the address of random_, so random_ must be declared first: members are built
  // in this order and destroyed in reverse.
  RepeatingRandom random_;
  TestShop shop{{.more_settings = kSettings, .random = &random_}};
  Browser admin = shop.Admin();
  std::vector<std::string> before_;
  void SetUp() override { before_ = NewFiles(); }
};

class UploadPopup : public Uploads {
 protected:
  const std::string kSave = "?m=uploadfile&action=save&type=image&lm=ad&field=myform.d_src";
};

TEST_F(UploadPopup, GeneratedNamesNeverOverwriteButAKeptNameDoes) {
  EXPECT_THAT(Send(kSave, "C:\\a\\Photo.JPG", "first").text,
              HasSubstr("opener.document.myform.d_src.value = "
                        "\"UploadFile/AD/20240315103000100.jpg\";"));
  Send(kSave, "Photo.JPG", "second");
  // Both client paths shrink to the same bare name, so the second upload replaces the first.
  Send(kSave, "../../茶's.gif", "old", "oldnameflag");
  EXPECT_THAT(Send(kSave, "..\\茶's.gif", "new", "oldnameflag").text, HasSubstr("AD/茶\\'s.gif"));

  EXPECT_THAT(NewFiles(),
              ElementsAre("UploadFile/AD/20240315103000100.jpg",
                          "UploadFile/AD/20240315103000101.jpg", "UploadFile/AD/茶's.gif"));
  EXPECT_EQ(Stored("UploadFile/AD/20240315103000100.jpg"), "first");
  EXPECT_EQ(Stored("UploadFile/AD/茶's.gif"), "new");
}

TEST_F(UploadPopup, HostileUploadsStoreNothing) {
  const std::string base = "?m=uploadfile&action=save";
  // In a.jpg/../../../index.asp only the part after the last slash counts, so the extension is
  // asp. The field parameter ends up in the answering script, which is why one with a semicolon
  // and a call is refused.
  const struct {
    std::string address, name, message;
  } cases[] = {
      {kSave, "page.htm", "gif|jpg|jpeg|bmp|swf"},
      {kSave, "a.jpg/../../../index.asp", "gif|jpg|jpeg|bmp|swf"},
      {kSave, "", "gif|jpg|jpeg|bmp|swf"},
      {kSave, "a<b>.jpg", "不能使用原来的文件名"},
      {kSave, ".hidden.jpg", "不能使用原来的文件名"},
      {base + "&type=flash&lm=ad&field=a.b", "a.jpg", "（swf）"},
      {base + "&lm=../admin&field=a.b", "a.jpg", kBadParameter},
      {base + "&lm=ad&field=a.b%3Bx()", "a.jpg", kBadParameter},
  };
  for (const auto& [address, name, message] : cases) {
    EXPECT_THAT(Send(address, name, "x", "oldnameflag").alert(), HasSubstr(message)) << name;
  }
  EXPECT_THAT(Send(kSave, "a.jpg", std::string(10000 * 1024, 'x')).alert(), HasSubstr("10000KB"));
  EXPECT_EQ(admin.Get(kSave).alert(), "请选择有效的上传文件！");
  EXPECT_THAT(NewFiles(), IsEmpty());
}

TEST_F(UploadPopup, AFileThatCannotBeWrittenIsNotReportedAsSaved) {
  shop.folder().Write("UploadFile/AD", "a file in the folder's place");
  for (const char* field : {"other", "oldnameflag"}) {
    EXPECT_THAT(Send(kSave, "a.jpg", "x", field).alert(), HasSubstr("文件保存失败"));
  }
}

class EditorService : public Uploads {
 protected:
  static std::string Service(const std::string& query) {
    return "/Scrivelane/service/upload.asp?" + query;
  }

  // The field originalfile matters to the style third, which takes the extension from it:
  // ignored.asp is stored as a .gif. CoolBlue goes by the name in the file part.
  Answer Save(const std::string& style, const std::string& name, const std::string& bytes = "x") {
    return Send(Service("action=save&style=" + style), name, bytes, "originalfile", "C:\\b.gif");
  }

  Image Picture(const std::string& name) {
    return Image::Decode(Stored("uploadfile/" + name)).value();
  }

  static std::string WhiteJpeg(int width, int height) {
    return Image(width, height, 0xFFFFFF).Encode();
  }

  // JPEG changes colours a little, so only the top two bits of each channel are compared: red must
  // be at least 192, green and blue below 64.
  static bool IsRedAt(const Image& picture, int x, int y) {
    return (picture.ColorAt(x, y) & 0xC0C0C0) == 0xC00000;
  }
};

TEST_F(EditorService, SavesIntoTheFolderOfTheLastForm) {
  // Opening this form is what sends the uploads to the help folder; the upload address doesn't
  // name it.
  admin.Get("?m=admin_help&action=add");
  // Month 3 and second 0 take one digit here, whereas the popup pads them: 202431510300 against
  // 20240315103000, each followed by the number 100.
  const std::string url = "/uploadfile/help/202431510300100.jpg";
  const std::string answer = Save("CoolBlue", "it's<b>.JPG").text;
  EXPECT_THAT(answer, HasSubstr("</html>\r\n<script language=javascript>parent.UploadSaved('" +
                                url + "','');"));
  // The client's name lands in a script string, so its quote gets a backslash and its less-than
  // sign becomes \x3c, which keeps it from closing the script element.
  EXPECT_THAT(answer,
              HasSubstr("try{obj.addUploadFile('it\\'s\\x3cb>.JPG', '202431510300100.jpg', '" +
                        url + "');} catch(e){} ;history.back()</script>"));
  EXPECT_EQ(shop.Visitor().Get(url).text, "x");

  EXPECT_THAT(Save("third", "ignored.asp").text,
              HasSubstr("'http://127.0.0.1:8080/uploadfile/help/202403/202431510300100.gif'"));
  EXPECT_EQ(Stored("uploadfile/help/202403/202431510300100.gif"), "x");
}

TEST_F(EditorService, RefusalsStoreNothing) {
  // The style small refuses 1000 bytes under a limit of 1 KB: the file alone would fit in 1024,
  // but the request with the form text around it doesn't. For component, 1025 bytes is one too
  // many.
  const struct {
    const char *style, *name;
    std::size_t size;
    std::string error;
  } cases[] = {
      {"", "a.jpg", 1, R"(lang["ErrInvalidStyle"])"},
      {"coolblue", "a.jpg.asp", 1, R"(lang["ErrUploadInvalidExt"]+":gif|jpg|jpeg|bmp")"},
      {"coolblue&type=flash", "a.jpg", 1, R"(lang["ErrUploadInvalidExt"]+":swf")"},
      {"small", "a.jpg", 1000, R"(lang["ErrUploadSizeLimit"]+":1KB")"},
      {"component", "a.jpg", 1025, R"(lang["ErrUploadSizeLimit"]+":1KB")"},
      {"component", "a.jpg", 0, R"(lang["ErrUploadInvalidFile"])"},
  };
  for (const auto& [style, name, size, error] : cases) {
    EXPECT_THAT(Save(style, name, std::string(size, 'x')).text,
                HasSubstr("parent.UploadError('" + error + "');history.back()"));
  }
  admin.headers.Set("Sec-Fetch-Site", "cross-site");
  EXPECT_EQ(Save("coolblue", "a.jpg").text, "");
  EXPECT_EQ(shop.Visitor().Get(Service("style=coolblue")).text, "");
  EXPECT_THAT(NewFiles(), IsEmpty());

  admin.headers.Set("Sec-Fetch-Site", "same-origin");
  // This has to follow the NewFiles check, since it adds a file of its own.
  shop.folder().Write("uploadfile", "a file in the folder's place");
  EXPECT_THAT(Save("coolblue", "a.jpg").text, HasSubstr("ErrUploadSaveFailed"));
}

TEST_F(EditorService, MakesThumbnailsAndTextWatermarks) {
  EXPECT_THAT(Save("text", "a.jpg", WhiteJpeg(600, 800)).text,
              HasSubstr("100.jpg','/uploadfile/202431510300100_s.jpg');"));
  // Scaling 800 down to 300 is a factor of 0.375, which makes 600 into 225. The same factor takes
  // the marked point 22, 18 to about 8, 7, where red would show if the thumbnail were made after
  // marking.
  const Image thumbnail = Picture("202431510300100_s.jpg");
  EXPECT_EQ(thumbnail.width(), 225);
  EXPECT_EQ(thumbnail.height(), 300);
  EXPECT_TRUE(IsRedAt(Picture("202431510300100.jpg"), 22, 18));
  EXPECT_FALSE(IsRedAt(thumbnail, 8, 7)) << "cut from the marked picture";
  EXPECT_FALSE(IsRedAt(thumbnail, 22, 18)) << "too narrow for a mark of its own";

  // Too small for either, and no picture at all.
  for (const std::string& bytes : {WhiteJpeg(299, 499), std::string("text")}) {
    // Both uploads are stored byte for byte. The last name in NewFiles is the newest, because the
    // number grows from 100 to 101 and 102.
    EXPECT_THAT(Save("text", "a.jpg", bytes).text, HasSubstr(".jpg','');"));
    EXPECT_EQ(Stored(NewFiles().back()), bytes);
  }
}

TEST_F(EditorService, StampsAPictureWhenItCanBeOpened) {
  // The mark doesn't exist yet, so the picture is stored unchanged instead of being refused.
  Save("picture", "a.jpg", WhiteJpeg(300, 300));
  EXPECT_EQ(Stored("uploadfile/202431510300100.jpg"), WhiteJpeg(300, 300));

  shop.folder().Write("images/mark.png", Image(40, 40, 0xFF0000, Image::Format::kPng).Encode());
  Save("picture", "a.jpg", WhiteJpeg(300, 300));
  EXPECT_TRUE(IsRedAt(Picture("202431510300101.jpg"), 20, 20));
  EXPECT_FALSE(IsRedAt(Picture("202431510300101.jpg"), 60, 60));
}

TEST_F(EditorService, CopiesEachRemotePictureOnceAndLeavesFailedAddresses) {
  HttpServer remote("127.0.0.1:0");
  remote.Start([](const HttpRequest& request) -> HttpResponse {
    if (request.path() == "/big.gif") return {.body = std::string(1025, 'x')};
    return {.status = request.path() == "/a.jpg" ? 200 : 404, .body = "picture"};
  });
  const std::string site = "http://" + remote.address();
  // The first address begins with that of the copied picture and must not be replaced in part. The
  // second is one byte over the limit of 1 KB, and the third names no remote host.
  const std::string failing = " " + site + "/a.jpg.gif " + site + "/big.gif /local.gif";

  // The text arrives in two fields of one name, which are joined. The server answers 404 for
  // /A.JPG, so its replacement shows that the two spellings count as one address and share one
  // copy.
  const Answer answer = admin.Post(Service("action=remote&type=remote&style=small"),
                                   {{"Scrivelane_UploadText", "图<img src=\"" + site + "/a.jpg\">"},
                                    {"Scrivelane_UploadText", site + "/A.JPG" + failing}});

  const std::string copy = "/uploadfile/202431510300100.jpg";
  EXPECT_THAT(answer.text, HasSubstr("value=\"图&lt;img src=&quot;" + copy + "&quot;&gt;" + copy +
                                     failing + "\">"));
  EXPECT_THAT(answer.text,
              HasSubstr("addUploadFile('|a.jpg', '|202431510300100.jpg', '|" + copy + "')"));
  EXPECT_THAT(NewFiles(), ElementsAre(copy.substr(1)));
}

TEST_F(EditorService, NamesTheCopiesInTheOrderOfTheTextWhicheverComesFirst) {
  HttpServer remote("127.0.0.1:0");
  remote.Start([](const HttpRequest& request) -> HttpResponse {
    // Holds the first answer back so that the second can finish earlier. The names must still
    // follow the text, 100 for slow and 101 for fast, and each body is its own path, which tells
    // the files apart.
    if (request.path() == "/slow.jpg") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return {.body = std::string(request.path())};
  });
  const std::string site = "http://" + remote.address();

  const Answer answer =
      admin.Post(Service("action=remote&type=remote&style=small"),
                 {{"Scrivelane_UploadText", site + "/slow.jpg " + site + "/fast.jpg"}});

  EXPECT_THAT(answer.text, HasSubstr("addUploadFile('|slow.jpg|fast.jpg', "
                                     "'|202431510300100.jpg|202431510300101.jpg'"));
  EXPECT_EQ(Stored("uploadfile/202431510300100.jpg"), "/slow.jpg");
  EXPECT_EQ(Stored("uploadfile/202431510300101.jpg"), "/fast.jpg");
}

TEST(UploadSettings, AMistakeStopsTheStart) {
  // The lines hold an unknown key, an unknown kind of watermark, a limit of zero, an extension
  // with path characters and a colour that isn't hexadecimal. Each gets a shop of its own, whose
  // construction must throw.
  for (const std::string line : {"thumbnail = true", "watermark = 'logo'", "image_limit_kb = 0",
                                 "image_extensions = 'jpg|../x'", "watermark_color = 'red'"}) {
    EXPECT_THROW(TestShop({.more_settings = "[uploads.style.x]\n" + line}), std::runtime_error)
        << line;
  }
}

}  // namespace
}  // namespace kestrune
