#include "app/routes.h"
#include "storefront/announcements.h"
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

      // Cart and checkout

      // Members
  };
  return blocks;
}

}  // namespace kestrune
