#include "admin/articles/article_comments.h"
#include "admin/console/login.h"
#include "admin/console/shell.h"
#include "admin/site/advertisements.h"
#include "admin/site/announcements.h"
#include "admin/site/favorites.h"
#include "admin/site/file_manager.h"
#include "admin/site/friend_links.h"
#include "admin/site/guestbook.h"
#include "admin/site/help_pages.h"
#include "admin/site/member_messages.h"
#include "admin/site/product_comments.h"
#include "admin/site/upload_popup.h"
#include "app/routes.h"

namespace kestrune {

const std::vector<AdminModule>& AdminModules() {
  static const std::vector<AdminModule> modules = {
      // Console
      {"admin_login", kAnyone, AdminLogin},
      {"admin_error", kAnyone, AdminError},
      {"admin_index", "XT_Manage_Main", AdminIndex},
      {"admin_menu", "XT_Manage_Main", AdminMenu},
      {"admin_main", "XT_Manage_Main", AdminMain},

      // Catalogue

      // Orders, payment and members

      // Site content
      {"admin_friendlink", "XT_Manage_FriendLink", AdminFriendLink},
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

      // Articles
      {"admin_articlecomment", "XT_Manage_ArticleComment", AdminArticleComment},

      // Collector
  };
  return modules;
}

}  // namespace kestrune
