#include "admin/console/login.h"
#include "admin/site/friend_links.h"
#include "app/routes.h"

namespace kestrune {

const std::vector<AdminModule>& AdminModules() {
  static const std::vector<AdminModule> modules = {
      // Console
      {"admin_login", kAnyone, AdminLogin},

      // Catalogue

      // Orders, payment and members

      // Site content
      {"admin_friendlink", "XT_Manage_FriendLink", AdminFriendLink},

      // Statistics

      // Articles

      // Collector
  };
  return modules;
}

}  // namespace kestrune
