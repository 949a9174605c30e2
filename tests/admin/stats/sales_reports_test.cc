/*
 * Sells a few goods at chosen moments and compares the console's sales summary and rankings with
 * figures worked out by hand. The fixture stores the products and orders before a test runs, and
 * Table reduces a report page to text whose rows and cells can be matched. The expected strings
 * rest on the whole set of orders, so one changed sale shifts totals, shares and ranks in several
 * cases.
 */
#include "core/orders.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class SalesReports : public ShopTest {
 protected:
  SalesReports() {
    const std::int64_t kitchen = shop.AddProductClass("厨房");
    const std::int64_t study = shop.AddProductClass("书房");
    const auto product = [&](const char* name, std::int64_t class_id, int visits, int today) {
      return shop.AddProduct(
          name, Yuan(1),
          {{"d_classid", class_id}, {"d_clicktimes", visits}, {"d_dayclicktimes", today}});
    };
    const std::int64_t cup = product("杯", kitchen, 100, 1);
    const std::int64_t pot = product("壶", kitchen, 3, 2);
    const std::int64_t pen = product("笔", study, 0, 9);
    Sell("2023-12-31 23:59:59", kOrderPaid, {{pen, 1, "50"}});
    Sell("2024-02-29 23:59:59", kOrderReceived, {{cup, 1, "0.1"}});
    Sell("2024-03-01 00:00:00", kOrderPaid, {{cup, 1, "0.2"}, {cup, 2, "0.2"}, {pot, 1, "1200"}});
    // No product 999 exists. Its unit still counts in the summary, 5 + 1 = 6 for the day, but the
    // rankings leave it out.
    Sell("2024-03-02 12:00:00", kOrderShipped, {{pen, 5, "10"}, {999, 1, "0"}});
    Sell("2024-03-03 12:00:00", kOrderShipped, {{pen, 1, "50"}});
    // An order in this state is not counted as sold: its 84,000 yuan enter no expected total, and
    // the daily report ends at 3 March.
    Sell("2024-03-09 12:00:00", kOrderRemitted, {{pot, 70, "1200"}});
  }

  void Sell(const char* time, OrderState state,
            const std::vector<std::tuple<std::int64_t, int, const char*>>& lines) {
    const std::int64_t order =
        shop.db().Insert("Kestrune_Order", {{"d_state", state}, {"d_addtime", At(time)}});
    for (const auto& [product, quantity, price] : lines) {
      shop.db().Insert("Kestrune_OrderDetail", {{"d_orderid", order},
                                                {"d_productid", product},
                                                {"d_productnum", quantity},
                                                {"d_price", Yuan(price)}});
      // The order's totals grow with its lines, so the two agree: 1 March comes to 0.2 + 2 * 0.2 +
      // 1200 = 1200.6 yuan.
      shop.db().Execute(
          "update Kestrune_Order set d_totalmoney = d_totalmoney + ?, d_totalnum = d_totalnum + ?"
          " where d_id = ?",
          Yuan(price) * quantity, quantity, order);
    }
  }

  // The page's text: one line per table row, with "|" after each cell.
  std::string Table(const std::string& module) {
    // Cell and row ends become marks first, since the last step strips all tags. The module may
    // carry further parameters after its name.
    const std::string page = admin.Get("?m=admin_stat" + module).text;
    return ReplaceByRegex(ReplaceAll(ReplaceAll(page, "</td>", "|"), "</tr>", "\n"), "<[^>]*>", "");
  }
};

TEST_F(SalesReports, TheSummaryAddsUpPaidOrdersByPeriod) {
  // 2024 brings 0.1 + 1200.6 + 50 + 50 = 1300.7 yuan. Averages are cut, not rounded: 11 units in 3
  // days give 3.66. Two days in March tie for the lowest amount, and the one listed first is
  // named, so datedesc changes it.
  const std::pair<const char*, const char*> cases[] = {
      {"", "2023年至2024年 有效统计年数：共2年"},
      {"", "销售额|1350.7|675.35|1300.7 [2024年]|50 [2023年]|"},
      {"", "2023年|50| 3.70%|1| 7.69%|\n2024年|1300.7| 96.30%|12| 92.31%|"},
      {"&action=month&year=2024", "2024年1月至2024年3月 有效统计月数：共2月"},
      {"&action=month&year=2023", "2023年12月至2023年12月"},
      {"&action=day&year=2024&month=3", "2024-03-01至2024-03-03"},
      {"&action=day&year=2024&month=3", "销售量|11|3.66|6 [2024-03-02]|1 [2024-03-03]|"},
      {"&action=day&year=2024&month=3", "|50 [2024-03-02]|"},
      {"&action=day&year=2024&month=3&order1=datedesc", "|50 [2024-03-03]|"},
      {"&action=day&year=2024&month=3&order1=PVDESC", "所占比例|\n2024-03-02(星期六)|50|"},
      {"&action=day&year=2024&month=1", "指定时间段没有数据！"},
  };
  for (const auto& [query, expected] : cases) {
    EXPECT_THAT(Table(std::string("sellsummary") + query), HasSubstr(expected));
  }
}

TEST_F(SalesReports, ATinyShareDrawsATinyBar) {
  Sell("2025-01-10 12:00:00", kOrderPaid, {{1, 1, "0.01"}});
  Sell("2025-02-10 12:00:00", kOrderPaid, {{1, 1, "99999.99"}});
  // A bar is half its unrounded percentage wide: 0.01 of 100,000 yuan is 0.00001%, hence 0.000005,
  // though the label reads 0.00%.
  const Answer page = admin.Get("?m=admin_statsellsummary&action=month&year=2025");
  for (const char* bar : {"width='0.000005' src='admin/bar1.gif'> 0.00%",
                          "width='49.999995' src='admin/bar1.gif'> 100.00%",
                          "width='25' src='admin/bar2.gif'> 50.00%"}) {
    EXPECT_TRUE(page.Has(bar)) << bar;
  }
}

TEST_F(SalesReports, RanksAgreeWithFiguresWorkedOutByHand) {
  shop.AddMember("bob", {{"d_rmbused", Yuan("12.5")}, {"d_wbused", 1}});
  shop.AddMember("eve", {{"d_wbused", 30}});
  // Sales rankings without a period cover March 2024 here: 5 + 1 = 6 pens. Order rankings count
  // lines, so one order gives the cup its 2. Buy rates take sales of all dates, 7 pens, and show 0
  // where there were no visits.
  const std::pair<const char*, const char*> cases[] = {
      {"sellquantityrank", "1|笔|6|\n2|杯|3|\n3|壶|1|\n首页"},
      {"sellquantityrank&year=2023&month=12", "1|笔|1|\n首页"},
      {"sellquantityrank&month=01", "暂无此类数据！"},
      {"sellaccountrank", "1|壶|1,200.00|\n2|笔|100.00|\n3|杯|0.60|"},
      {"orderrank", "1|杯|2|\n2|笔|2|\n3|壶|1|"},
      {"classquantityrank", "1|书房|6|\n2|厨房|4|"},
      {"classaccountrank", "1|厨房|1,200.60|\n2|书房|100.00|"},
      {"classorderrank", "1|厨房|3|\n2|书房|2|"},
      {"producthitsrank&ordertype=d_name", "1|杯|100|\n2|壶|3|\n3|笔|0|"},
      {"classhitsrank&ordertype=d_dayclicktimes", "1|书房|9|\n2|厨房|3|"},
      {"buyraterank", "1|壶|3|1|33.33%|\n2|杯|100|4|4%|\n3|笔|0|7|0|"},
      {"classbuyraterank", "1|厨房|103|5|4.85%|"},
      {"memberbuyrank", "1|bob|12.5|\n2|eve|0|"},
      {"memberbuyrank&ordertype=d_wbused", "1|eve|30|\n2|bob|1|"},
  };
  for (const auto& [report, expected] : cases) EXPECT_THAT(Table(report), HasSubstr(expected));

  shop.SetConfig({{"d_listnum", 2}});
  // Ranks run on across pages: with two rows a page, the second starts at 3.
  EXPECT_THAT(Table("sellquantityrank&page=2"), HasSubstr("\n3|壶|1|"));
}

TEST_F(SalesReports, AMonthThatIsNoneIsRefused) {
  for (const std::string query :
       {"year=2024&month=13", "year=1e3&month=1", "year=99999999999&month=1"}) {
    EXPECT_EQ(admin.Get("?m=admin_statsellsummary&action=day&" + query).alert(), kBadParameter);
    EXPECT_EQ(admin.Get("?m=admin_statorderrank&" + query).alert(), kBadParameter);
  }
}

}  // namespace
}  // namespace kestrune
