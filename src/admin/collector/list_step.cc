#include "admin/collector/remote_pages.h"
#include "admin/collector/steps.h"

namespace kestrune {

std::string HarvestListPage(RequestContext& ctx, std::string_view project_id,
                            std::string_view page) {
  constexpr char kNoPage[] = "失败或页面不存在";
  const std::optional<CollectProject> project = FindCollectProject(ctx.db(), project_id);
  if (!project) return kNoPage;
  const std::optional<std::string> text = FetchRemotePage(ctx, ListPageUrl(*project, page));
  if (!text) return kNoPage;
  const ListRegion region = CutListRegion(*text, *project);
  if (region.miss == RegionMiss::kHeader) return "未找到列表页头关键字";
  if (region.miss == RegionMiss::kFooter) return "未找到列表页尾关键字";

  try {
    const std::vector<std::string> links =
        HarvestLinks(region.text, RulePattern(project->id_url), project->page_url);
    std::string status = "成功";
    std::string ids;
    Transaction tx(ctx.db());
    for (const std::string& link : links) {
      if (ctx.db().Exists("select d_id from ? where d_projectid = ? and d_url = ?", kLogTable,
                          project->id, link)) {
        status = "完成";
        break;
      }
      const std::int64_t id = ctx.db().Insert(kLogTable, {{"d_projectid", project->id},
                                                          {"d_url", link},
                                                          {"d_flag", 0},
                                                          {"d_fileid", 0},
                                                          {"d_date", ctx.now()}});
      ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    tx.Commit();
    return (ids.empty() ? "完成" : status) + "|" + ids;
  } catch (const std::exception&) {  // a rule that is no pattern, a failed write, any fault
    return "失败";
  }
}

}  // namespace kestrune
