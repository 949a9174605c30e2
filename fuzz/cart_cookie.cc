// Cart cookies as a visitor's browser may hold them, read by a whole shop in process. No cookie
// or posted key fails a page, and a cart that the shop wrote reads back as the same cart.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/url.h"
#include "require.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr char kCartCookie[] = "Kestrune_Cart";

// Goods of each kind a cart entry can name: one bought with points, two with choices, a bundle.
TestShop& Shop() {
  static TestShop* shop = [] {
    auto* made = new TestShop();
    const std::int64_t goods = made->AddProductClass("百货");
    const auto add = [&](const char* name, const char* price, Fields fields) {
      fields.emplace_back("d_classid", goods);
      made->AddProduct(name, Yuan(price), fields);
    };
    add("杯", "1234.5", {{"d_wbflag", 1}, {"d_wbnum", 30}});
    add("衫", "50", {{"d_col1", "红,蓝"}, {"d_col2", "棉"}, {"d_col3", "S, M,<L>"}});
    add("帽", "20", {{"d_col1", "黑,白"}});
    add("套装", "60", {{"d_seriesflag", 1}, {"d_col1", "x,y"}});
    for (const int member : {3, 1, 2}) {
      made->db().Insert("Kestrune_ProductSeries", {{"d_seriesid", 4}, {"d_productid", member}});
    }
    made->db().Insert(
        "Kestrune_ProductClassSub",
        {{"d_classid", goods}, {"d_order", 1}, {"d_typeflag", 2}, {"d_name", "颜色"}});
    made->AddMember("bob");
    made->SetPage("rows", "none",
                  "<!--Begin:cartlist()-->[{p_idstr} x{p_num} {p_wbflag}{p_attach}]"
                  "<!--End:cartlist--><!--Begin:cartstat()-->{cart_num} {cart_trueprice} "
                  "{cart_wbnum}<!--End:cartstat-->");
    return made;
  }();
  return *shop;
}

Answer Visit(Browser& browser, std::string_view address) {
  const Answer answer = browser.Get(address);
  Require(answer.status != 500, "a page failed", address);
  return answer;
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  static Browser guest = Shop().Visitor();
  static Browser member = Shop().Member("bob");
  Browser& browser = size % 2 ? member : guest;
  const std::string_view cart(reinterpret_cast<const char*>(data), size);

  browser.SetCookie(kCartCookie, cart);
  Visit(browser, "?t=rows");

  // Adding what the cart already holds writes the cart as the shop reads it; doing so again
  // changes nothing. A cart that is full is refused instead.
  browser.SetCookie(kCartCookie, cart);
  if (Visit(browser, "?t=cartaddsave&productid=1").alert().empty()) {
    const std::string written = browser.Cookie(kCartCookie);
    Require(written.size() <= 4000, "a cart too long to keep", written);
    Visit(browser, "?t=cartaddsave&productid=1");
    Require(browser.Cookie(kCartCookie) == written, "a written cart read back differently",
            written);
    Visit(browser, "?t=rows");
  }

  // The cart page posts back keys and quantities, which may be as odd as any cookie.
  browser.SetCookie(kCartCookie, cart);
  const Answer changed = browser.Post("?t=cartmodi", {{"cartnum", 2},
                                                      {"idstr1", cart.substr(0, cart.find('A'))},
                                                      {"num1", 3},
                                                      {"idstr2", "1B0B"},
                                                      {"num2", cart}});
  Require(changed.status != 500, "changing the cart failed", cart);
  Visit(browser, "?t=cartdel&idstr=" + UrlEncode(cart.substr(0, cart.find('A'))));
  return 0;
}
