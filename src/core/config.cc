/*
 * Fetches the configuration row and hands it to the request, where the required-field test reads
 * it without another query.
 */
#include "core/config.h"

#include "platform/text.h"

namespace kestrune {

DbRow ReadConfig(Database& db) {
  // The one-row select on the left yields a row even when the table is empty, so there is a row to
  // dereference.
  return *db.First(
      "select c.* from (select 1) as one left join Kestrune_Config c on 1 = 1"
      " order by c.d_id limit 1");
}

void LoadAdminConfig(RequestContext& ctx) {
  ctx.set_config(std::make_shared<const DbRow>(ReadConfig(ctx.db())));
}

bool IsRequiredField(const RequestContext& ctx, std::string_view column) {
  // Items are trimmed, so "d_tel | d_qq" names both columns.
  for (const std::string& item : Split(ctx.config().Text("d_requirefield"), "|")) {
    if (EqualsIgnoreCase(Trim(item), column)) return true;
  }
  return false;
}

}  // namespace kestrune
