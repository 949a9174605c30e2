/*
 * Renders the friend links, the announcements and the help pages. Each block queries its own table
 * and passes the rows to RenderRows, whose callback sets the keys of one row under the prefix
 * link_, an_ or help_. The tag's parameters can narrow the links and limit the number of links and
 * announcements; the help menu reads none.
 */
#include "templating/content_blocks.h"

#include <limits>

#include "platform/url.h"

namespace kestrune {

void BlockLink(Block& block) {
  enum LinkFilter { kPicturesOnly = 1, kTextsOnly = 2 };
  SqlText sql = Sql("select * from Kestrune_Link where d_checkflag = 1");
  // A `flag` that is missing or neither 1 nor 2 adds no condition, so pictures and texts both
  // appear.
  if (const std::int64_t filter = block.PositiveParam("flag");
      filter == kPicturesOnly || filter == kTextsOnly) {
    // Binds true for 1 and false for 2.
    sql.Append(" and d_picflag = ?", filter == kPicturesOnly);
  }
  // Without `num` the largest 32-bit number stands in for no limit, which keeps the statement the
  // same in both cases.
  sql.Append(" order by d_order, d_id limit ?",
             block.PositiveParam("num", std::numeric_limits<std::int32_t>::max()));

  block.RenderRows(block.ctx.db().Query(sql), [](const DbRow& link, Row& row) {
    row.values.Set("link_row", row.number);
    row.values.Set("link_id", link.id());
    row.values.Set("link_name", link.Text("d_name"));
    row.values.Set("link_url", SafeLink(link.Text("d_url")));
    row.values.Set("link_logo", link.Text("d_logo"));
    // Tells the template which kind this link is, which matters when one list mixes both.
    row.flags.Set("type", link.Flag("d_picflag"));
  });
}

void BlockAnnounceTop(Block& block) {
  // d_id settles the order of announcements with the same d_addtime, so the cut at the limit stays
  // stable. A missing or zero `num` gives 20.
  const DbRecordset announcements = block.ctx.db().Query(
      "select * from Kestrune_Announce where d_selectedflag = 1"
      " order by d_addtime desc, d_id desc limit ?",
      block.PositiveParam("num", 20));
  block.RenderRows(announcements, [](const DbRow& announcement, Row& row) {
    row.values.Set("an_row", row.number);
    SetAnnouncementValues(announcement, row.values);
  });
}

void BlockHelpMenu(Block& block) {
  const DbRecordset pages =
      block.ctx.db().Query("select * from Kestrune_Help order by d_order, d_id");
  block.RenderRows(pages, [](const DbRow& page, Row& row) {
    row.values.Set("help_row", row.number);
    row.values.Set("help_id", page.id());
    row.values.Set("help_title", page.Text("d_title"));
    row.values.Set("help_content", page.StoredHtml("d_content"));
    row.values.Set("help_addtime", page.Date("d_addtime"));
    row.values.Set("help_key", page.Text("d_key"));
    row.values.Set("help_detailurl", MakeUrl("?t=helpdetail", {{"helpid", page.id()}}));
  });
}

// Takes a plain Dictionary instead of a Row, so it also works where there is no list;
// BlockAnnounceTop adds an_row itself.
void SetAnnouncementValues(const DbRow& announcement, Dictionary& values) {
  values.Set("an_id", announcement.id());
  values.Set("an_title", announcement.Text("d_title"));
  values.Set("an_content", announcement.StoredHtml("d_content"));
  values.Set("an_author", announcement.Text("d_author"));
  values.Set("an_addtime", announcement.Date("d_addtime"));
  values.Set("an_detailurl", MakeUrl("?t=announcedetail", {{"announceid", announcement.id()}}));
}

}  // namespace kestrune
