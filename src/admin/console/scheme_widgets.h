// What the modules of schemes, pages and blocks say and ask alike.
#pragma once

#include <cstdint>
#include <string>

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "core/validators.h"
#include "platform/url.h"

namespace kestrune {

inline constexpr char kTemplateNameEmpty[] = "提示：名称不允许为空！";
inline constexpr char kNoTemplateRows[] = "没有记录";

inline IdList ReadTemplateRowsToDelete(RequestContext& ctx) {
  return OrRefuse(ParseIdList(RequireText(ctx, "checkid", "提示：请先选择记录再删除！")));
}

inline std::string TemplateEditUrl(std::string_view module_url, std::int64_t id) {
  return MakeUrl(module_url, {{"action", "edit"}, {"id", id}});
}

inline Html TemplateFormButtons(std::string_view list_url) {
  return Markup("{}&nbsp;{}", SubmitButton("确　定"), LinkButton("返 回", list_url));
}

inline void WriteTemplateAddedBox(RequestContext& ctx, std::string_view module_url,
                                  const std::string& list_url) {
  WriteMessageBox(
      ctx, "新增操作成功！",
      {{"继续新增", MakeUrl(module_url, {{"action", "add"}})}, {kBackToList, list_url}});
}

inline void WriteTemplateUpdatedBox(RequestContext& ctx, std::string_view module_url,
                                    std::int64_t id, const std::string& list_url) {
  WriteMessageBox(ctx, "修改操作成功！",
                  {{"重新修改", TemplateEditUrl(module_url, id)}, {kBackToList, list_url}});
}

}  // namespace kestrune
