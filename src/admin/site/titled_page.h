// What announcements and help pages share: a title over a text from the rich-text editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "admin/common/form_table.h"
#include "core/request_context.h"

namespace kestrune {

inline constexpr char kNoPageSelected[] = "提示：请先选择记录再操作！";

// The row that an edit form is asked for.
DbRow FindPageToEdit(RequestContext& ctx, SqlName table);

struct TitledPageForm {
  std::string_view list_url;
  std::string_view title_label;
  std::string_view content_label;
  std::string_view upload_folder;

  // A form with the two rows, which updates `page` or, without one, saves a new page.
  FormTable Begin(RequestContext& ctx, const std::optional<DbRow>& page) const;
};

// The posted values, checked.
std::string ReadPageTitle(RequestContext& ctx);
std::string ReadPageContent(RequestContext& ctx);

void WritePageAdded(RequestContext& ctx, const std::string& list_url);
void WritePageUpdated(RequestContext& ctx, const std::string& list_url, std::int64_t id);

}  // namespace kestrune
