#include "app/routes.h"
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

const ProcedureTable& StorefrontActions() {
  static const ProcedureTable actions = {
      // Storefront
      {"guestbooksave", DoGuestbookSave},
      {"productcommentsave", DoProductCommentSave},
      {"articlecommentsave", DoArticleCommentSave},

      // Cart

      // Members
  };
  return actions;
}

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

      // Members
  };
  return procedures;
}

const BlockRegistry& Blocks() {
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

      // Members
  };
  return blocks;
}

}  // namespace kestrune
