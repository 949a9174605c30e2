#include "admin/orders/members.h"

#include "admin/common/page.h"
#include "admin/orders/member_edit.h"
#include "admin/orders/member_list.h"
#include "core/admin_frame.h"

namespace kestrune {

void AdminUser(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteUserSearchBar(ctx);
  RunAction(ctx,
            {{"del", AdminUserDel},
             {"edit", AdminUserEdit},
             {"update", AdminUserUpdate},
             {"check", AdminUserCheck},
             {"lock", AdminUserLock},
             {"unlock", AdminUserUnlock}},
            AdminUserList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
