#include "support/test_shop.h"

namespace kestrune {
namespace {

using ServerCheck = ShopTest;

TEST_F(ServerCheck, ClaimsOnlyWhatThisProgramProvides) {
  const auto probe = [&](const char* identifier) {
    return admin.Post("?m=admin_servercheck", {{"classname", identifier}}).text;
  };
  EXPECT_THAT(probe(" adodb.connection "),
              HasSubstr("支持 adodb.connection 组件。该组件版本是：SQLite 3."));
  EXPECT_THAT(probe("MSWC.Tools"), HasSubstr("不支持 MSWC.Tools 组件！"));
  EXPECT_THAT(probe("<b>"), HasSubstr("不支持 &lt;b&gt; 组件！"));
  EXPECT_THAT(probe(" "), Not(HasSubstr("检查结果")));
}

}  // namespace
}  // namespace kestrune
