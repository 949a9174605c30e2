/*
 * Lists the console's modules, each as the name that the request value m carries, the right it
 * needs and the function that answers it. ServeConsole lowers m, searches the list from the top,
 * checks the right of the row it finds and then calls the row's function. An administrator who
 * names no module gets admin_index. A new console page takes an include and a row here; the action
 * value is left to the module's function.
 */
#include "admin/articles/article_classes.h"
#include "admin/articles/article_comments.h"
#include "admin/articles/article_keywords.h"
#include "admin/articles/articles.h"
#include "admin/catalogue/card_stock.h"
#include "admin/catalogue/gifts.h"
#include "admin/catalogue/manufacturers.h"
#include "admin/catalogue/pickers.h"
#include "admin/catalogue/product_classes.h"
#include "admin/catalogue/product_keywords.h"
#include "admin/catalogue/products.h"
#include "admin/collector/collect_log.h"
#include "admin/collector/projects.h"
#include "admin/console/administrators.h"
#include "admin/console/login.h"
#include "admin/console/login_log.h"
#include "admin/console/maintenance.h"
#include "admin/console/own_password.h"
#include "admin/console/scheme_texts.h"
#include "admin/console/schemes.h"
#include "admin/console/server_check.h"
#include "admin/console/shell.h"
#include "admin/console/site_settings.h"
#include "admin/orders/adjustments.h"
#include "admin/orders/delivery_methods.h"
#include "admin/orders/ledgers.h"
#include "admin/orders/member_levels.h"
#include "admin/orders/members.h"
#include "admin/orders/orders.h"
#include "admin/orders/payment_methods.h"
#include "admin/orders/remittances.h"
#include "admin/site/advertisements.h"
#include "admin/site/announcements.h"
#include "admin/site/favorites.h"
#include "admin/site/file_manager.h"
#include "admin/site/friend_links.h"
#include "admin/site/guestbook.h"
#include "admin/site/help_pages.h"
#include "admin/site/member_messages.h"
#include "admin/site/navi_menu.h"
#include "admin/site/product_comments.h"
#include "admin/site/upload_popup.h"
#include "admin/stats/rank_reports.h"
#include "admin/stats/sales_summary.h"
#include "app/routes.h"

namespace kestrune {

// The first row is also the fallback: ServeConsole takes front() when no row has the name asked
// for, so admin_login has to stay on top and stay open to anyone. With another row there, a
// visitor who is not signed in and names no module would meet that row's right check instead of
// the login. The search stops at the first match, so a repeated name would hide the later row.
// Names must be in lower case to be found: m=Admin_Order becomes admin_order and reaches
// AdminOrder.
const std::vector<AdminModule>& AdminModules() {
  // The right decides which check runs before the function. kAnyone skips the check,
  // kAnyAdministrator calls RequireAdministrator, and another value goes to CheckAdminRight as the
  // code to look for. Rows may share a code: the statistics rows all use XT_Manage_StatSale, and
  // admin_productvirtual goes with admin_product. The first administrator's codes are copied from
  // Kestrune_Function when the shop is created, so a code that has no row there is not among them.
  static const std::vector<AdminModule> modules = {
      // Console
      {"admin_login", kAnyone, AdminLogin},
      {"admin_error", kAnyone, AdminError},
      {"admin_index", "XT_Manage_Main", AdminIndex},
      {"admin_menu", "XT_Manage_Main", AdminMenu},
      {"admin_main", "XT_Manage_Main", AdminMain},
      {"admin_manager", "XT_Manage_Manager", AdminManager},
      {"admin_changepassword", "XT_Manage_ChangePwd", AdminChangePassword},
      {"admin_loginlog", "XT_Manage_LoginLog", AdminLoginLog},
      {"admin_set", "XT_Manage_Set", AdminSet},
      {"admin_template", "XT_Manage_Template", AdminTemplate},
      {"admin_templatepage", "XT_Manage_TemplatePage", AdminTemplatePage},
      {"admin_templateblock", "XT_Manage_TemplateBlock", AdminTemplateBlock},
      {"admin_servercheck", "XT_Manage_ServerCheck", AdminServerCheck},
      {"admin_database", kAnyAdministrator, AdminDataBase},  // and a right per action

      // Catalogue
      {"admin_class", "XT_Manage_Class", AdminClass},
      {"admin_keyword", "XT_Manage_Keyword", AdminKeyword},
      {"admin_productadd", "XT_Manage_ProductAdd", AdminProductAdd},
      {"admin_product", "XT_Manage_Product", AdminProduct},
      {"admin_productvirtual", "XT_Manage_Product", AdminProductVirtual},
      {"admin_manufacturer", "XT_Manage_Manufacturer", AdminManufacturer},
      {"admin_gift", "XT_Manage_Gift", AdminGift},
      {"admin_selectproduct", "XT_Manage_Main", AdminSelectProduct},
      {"admin_selectclass", "XT_Manage_Main", AdminSelectClass},

      // Orders, payment and members
      {"admin_order", "XT_Manage_Order", AdminOrder},
      {"admin_user", "XT_Manage_User", AdminUser},
      {"admin_userlevel", "XT_Manage_UserLevel", AdminUserLevel},
      {"admin_remit", "XT_Manage_Remit", AdminRemit},
      {"admin_wbadd", "XT_Manage_WBAdd", AdminWBAdd},
      {"admin_prepayadd", "XT_Manage_PrepayAdd", AdminPrepayAdd},
      {"admin_wblog", "XT_Manage_WBLog", AdminWBLog},
      {"admin_prepaylog", "XT_Manage_PrepayLog", AdminPrepayLog},
      {"admin_pay", "XT_Manage_Pay", AdminPay},
      {"admin_send", "XT_Manage_Send", AdminSend},

      // Site content
      {"admin_friendlink", "XT_Manage_FriendLink", AdminFriendLink},
      {"admin_navimenu", "XT_Manage_NaviMenu", AdminNaviMenu},
      {"admin_ad", "XT_Manage_AD", AdminAD},
      {"admin_announce", "XT_Manage_Announce", AdminAnnounce},
      {"admin_help", "XT_Manage_Help", AdminHelp},
      {"admin_comment", "XT_Manage_Comment", AdminComment},
      {"admin_feedback", "XT_Manage_Feedback", AdminFeedback},
      {"admin_onlinemsg", "XT_Manage_OnlineMsg", AdminOnlineMsg},
      {"admin_favorite", "XT_Manage_Favorite", AdminFavorite},
      {"admin_uploadfile", "XT_Manage_UploadFile", AdminUploadFile},
      {"uploadfile", kAnyAdministrator, UploadFilePopup},

      // Statistics
      {"admin_statsellsummary", "XT_Manage_StatSale", AdminStatSellSummary},
      {"admin_statsellquantityrank", "XT_Manage_StatSale", AdminStatSellQuantityRank},
      {"admin_statsellaccountrank", "XT_Manage_StatSale", AdminStatSellAccountRank},
      {"admin_statorderrank", "XT_Manage_StatSale", AdminStatOrderRank},
      {"admin_statproducthitsrank", "XT_Manage_StatSale", AdminStatProductHitsRank},
      {"admin_statbuyraterank", "XT_Manage_StatSale", AdminStatBuyRateRank},
      {"admin_statclassquantityrank", "XT_Manage_StatSale", AdminStatClassQuantityRank},
      {"admin_statclassaccountrank", "XT_Manage_StatSale", AdminStatClassAccountRank},
      {"admin_statclassorderrank", "XT_Manage_StatSale", AdminStatClassOrderRank},
      {"admin_statclasshitsrank", "XT_Manage_StatSale", AdminStatClassHitsRank},
      {"admin_statclassbuyraterank", "XT_Manage_StatSale", AdminStatClassBuyRateRank},
      {"admin_statmemberbuyrank", "XT_Manage_StatSale", AdminStatMemberBuyRank},

      // Articles
      {"admin_articleclass", "XT_Manage_ArticleClass", AdminArticleClass},
      {"admin_articleadd", "XT_Manage_ArticleAdd", AdminArticleAdd},
      {"admin_article", "XT_Manage_Article", AdminArticle},
      {"admin_articlekeyword", "XT_Manage_ArticleKeyword", AdminArticleKeyword},
      {"admin_articlecomment", "XT_Manage_ArticleComment", AdminArticleComment},

      // Collector
      {"admin_articlecollectset", "XT_Manage_ArticleCollectSet", AdminArticleCollectSet},
      {"admin_articlecollect", "XT_Manage_ArticleCollect", AdminArticleCollect},
  };
  // The static vector is built on the first call, once even if several threads arrive together.
  // ServeConsole relies on getting the same vector each time, since it compares an iterator from
  // one call with end() from another.
  return modules;
}

}  // namespace kestrune
