#include "storefront/announcements.h"

#include "core/validators.h"
#include "platform/number.h"
#include "templating/content_blocks.h"
#include "templating/list_paging.h"

namespace kestrune {

void PageAnnounceList(RequestContext& ctx) {
  LoadListPage(ctx, "announcelist", 20, "?t=announcelist&",
               {.from = Sql("Kestrune_Announce"), .order = Sql("d_id desc")});
}

void BlockAnnounceList(Block& block) {
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& announcement, Row& row) {
    row.flags.Set("rows", NumberListRow(block.ctx, "an_", row));
    SetAnnouncementValues(announcement, row.values);
  });
}

void PageAnnounceDetail(RequestContext& ctx) {
  const std::int64_t id = OrRefuse(ParseInteger(SafeRequestText(ctx.Param("announceid"))));
  const DbRow announcement = OrRefuse(ctx.db().Find("Kestrune_Announce", id));
  ctx.values.Set("id", id);
  ctx.values.Set("title", announcement.Text("d_title"));
  ctx.values.Set("content", announcement.StoredHtml("d_content"));
  ctx.values.Set("author", announcement.Text("d_author"));
  ctx.values.Set("addtime", announcement.Date("d_addtime"));
  ctx.values.Set("selectedflag", announcement.Int("d_selectedflag"));
}

}  // namespace kestrune
