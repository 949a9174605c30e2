/*
 * Connects the names that storefront requests and page templates use to the functions that serve
 * them. There are three separate tables: actions answer a request without showing a page, page
 * procedures run for a page of their type, and blocks fill the named parts of a template. A list
 * page usually needs two of them, as with productlist, where PageProductList serves the page and
 * BlockProductList its list. The functions share no state here; the actions and page procedures
 * take the request context and return nothing, so their results travel through that context.
 */
#include "app/routes.h"
#include "checkout/cart_blocks.h"
#include "checkout/cart_pages.h"
#include "checkout/deposit.h"
#include "checkout/gifts.h"
#include "checkout/order_form.h"
#include "checkout/order_pages.h"
#include "checkout/payment_return.h"
#include "member/favourites.h"
#include "member/login.h"
#include "member/messages.h"
#include "member/order_history.h"
#include "member/password_recovery.h"
#include "member/profile.h"
#include "member/registration.h"
#include "member/statements.h"
#include "member/top_up.h"
#include "storefront/announcements.h"
#include "storefront/articles.h"
#include "storefront/comments.h"
#include "storefront/guestbook.h"
#include "storefront/help_page.h"
#include "storefront/product_detail.h"
#include "storefront/product_list.h"
#include "templating/class_blocks.h"
#include "templating/content_blocks.h"
#include "templating/list_paging.h"
#include "templating/member_panel.h"
#include "templating/order_blocks.h"
#include "templating/top_blocks.h"

namespace kestrune {

// The table is built on the first call, which C++ makes safe when several threads arrive at once,
// and is only read afterwards, so requests share it without a lock. Its keys are views of string
// literals, which live as long as the program; a key built at run time would dangle. Adding to the
// cart has no entry here: cartadd and cartaddsave show a page and stand among the page procedures.
const ProcedureTable& StorefrontActions() {
  static const ProcedureTable actions = {
      // Storefront
      {"guestbooksave", DoGuestbookSave},
      {"productcommentsave", DoProductCommentSave},
      {"articlecommentsave", DoArticleCommentSave},

      // Cart
      {"cartdel", DoCartDel},
      {"cartempty", DoCartEmpty},
      {"cartmodi", DoCartModi},

      // Members
      {"logincheck", DoLoginCheck},
      {"logout", DoLogout},
      {"memberfavoadd", DoMemberFavoAdd},
      {"regverify", DoRegVerify},
  };
  return actions;
}

// A key missing or misspelt here raises no error, since such a page is rendered from its template
// alone: it appears, but without the work of its procedure. Keys are compared exactly and are all
// written in lower case, so a name in another case does not match. If a key is listed twice, the
// map silently keeps one entry and drops the other.
const ProcedureTable& PageProcedures() {
  static const ProcedureTable procedures = {
      // Storefront
      {"announcelist", PageAnnounceList},
      {"announcedetail", PageAnnounceDetail},
      {"productsub", PageProductSub},
      {"productlist", PageProductList},
      {"productdetail", PageProductDetail},
      {"productqueryadv", PageProductQueryAdv},
      {"productcommentlist", PageProductCommentList},
      {"articlesub", PageArticleSub},
      {"articlelist", PageArticleList},
      {"articledetail", PageArticleDetail},
      {"articlecommentlist", PageArticleCommentList},
      {"guestbooklist", PageGuestbookList},
      {"helpdetail", PageHelpDetail},

      // Cart, checkout and payment
      {"cartadd", PageCartAdd},
      {"cartaddsave", PageCartAddSave},
      {"orderform", PageOrderForm},
      {"orderpreview", PageOrderPreview},
      {"orderok", PageOrderOk},
      {"memberprepayok", PageMemberPrepayOk},
      {"payok", PagePayOk},

      // Members
      {"register2", PageRegister2},
      {"register3", PageRegister3},
      {"forgetpwd2", PageForgetPwd2},
      {"forgetpwd3", PageForgetPwd3},
      {"loginmain", PageLoginMain},
      {"memberhome", PageMemberHome},
      {"membermsglist", PageMemberMsgList},
      {"membermsgdetail", PageMemberMsgDetail},
      {"membermsgsend", PageMemberMsgSend},
      {"memberorderlist", PageMemberOrderList},
      {"memberorderdetail", PageMemberOrderDetail},
      {"memberaccountlist", PageMemberAccountList},
      {"memberwblist", PageMemberWBList},
      {"memberprepay", PageMemberPrepay},
      {"memberremit", PageMemberRemit},
      {"memberfavolist", PageMemberFavoList},
      {"memberinfo", PageMemberInfo},
      {"memberreceiver", PageMemberReceiver},
      {"memberchangepwd", PageMemberChangePwd},
  };
  return procedures;
}

// A name here is independent of the same name in the other tables: logout is both an action that
// DoLogout carries out and a block that BlockLogout draws. A null function keeps a name known to
// the registry while giving it nothing to run; productsub is such a block, although the page type
// of that name has a procedure.
const BlockRegistry& Blocks() {
  // The short names keep the rows below readable. In this table each entry with kEveryPage also
  // names a ContentKind, and none with kOwnPage does. Entries that give only a function take the
  // defaults of BlockDefinition for the rest, so a new block that differs from those must say so
  // in its row.
  constexpr auto kEveryPage = BlockDefinition::kEveryPage;
  constexpr auto kOwnPage = BlockDefinition::kOwnPage;
  static const BlockRegistry blocks = {
      // Names that templates may hold and that show nothing
      {"productsub", {nullptr}},
      {"productcommentsave", {nullptr}},
      {"articlesub", {nullptr}},
      {"articlecommenttop", {nullptr}},

      // Block library
      {"pagelistnum", {BlockPageListNum, kOwnPage}},
      {"pagepresome", {BlockPagePreSome, kOwnPage}},
      {"pagenextsome", {BlockPageNextSome, kOwnPage}},
      {"link", {BlockLink, kEveryPage, ContentKind::kLink}},
      {"announcetop", {BlockAnnounceTop, kEveryPage, ContentKind::kAnnounce}},
      {"helpmenu", {BlockHelpMenu}},
      {"producttop", {BlockProductTop, kEveryPage, ContentKind::kProduct}},
      {"productclass", {BlockProductClass, kEveryPage, ContentKind::kProduct}},
      {"productclasssub", {BlockProductClassSub, kEveryPage, ContentKind::kProduct}},
      {"productclassoption", {BlockProductClassOption}},
      {"productclassattach", {BlockProductClassAttach}},
      {"articletop", {BlockArticleTop, kEveryPage, ContentKind::kArticle}},
      {"articleclass", {BlockArticleClass, kEveryPage, ContentKind::kArticle}},
      {"articleclasssub", {BlockArticleClassSub, kEveryPage, ContentKind::kArticle}},
      {"articleclassoption", {BlockArticleClassOption}},
      {"login", {BlockLogin}},
      {"logout", {BlockLogout}},
      {"orderdetail", {BlockOrderDetail}},
      {"productvirtual", {BlockProductVirtual}},

      // Storefront
      {"announcelist", {BlockAnnounceList, kOwnPage}},
      {"productlist", {BlockProductList, kOwnPage}},
      {"productcommentlist", {BlockProductCommentList, kOwnPage}},
      {"articlelist", {BlockArticleList, kOwnPage}},
      {"articlecommentlist", {BlockArticleCommentList, kOwnPage}},
      {"guestbooklist", {BlockGuestbookList, kOwnPage}},
      {"productrelative", {BlockProductRelative}},
      {"productcommenttop", {BlockProductCommentTop}},
      {"articlerelative", {BlockArticleRelative}},

      // Cart and checkout
      {"cartlist", {BlockCartList}},
      {"cartstat", {BlockCartStat}},
      {"productgroup", {BlockProductGroup}},
      {"productseries", {BlockProductSeries}},
      {"giftlist", {BlockGiftList}},
      {"orderreceiver", {BlockOrderReceiver, kOwnPage}},
      {"payoffline", {BlockPayOffline, kOwnPage}},
      {"payonline", {BlockPayOnline, kOwnPage}},
      {"payother", {BlockPayOther, kOwnPage}},
      {"orderdeliver", {BlockOrderDeliver, kOwnPage}},

      // Members
      {"memberfavolist", {BlockMemberFavoList, kOwnPage}},
      {"memberorderlist", {BlockMemberOrderList, kOwnPage}},
      {"membermsglist", {BlockMemberMsgList, kOwnPage}},
      {"memberaccountlist", {BlockMemberAccountList, kOwnPage}},
      {"memberwblist", {BlockMemberWBList}},
  };
  return blocks;
}

}  // namespace kestrune
