/*
 * Stores bytes under a drawn name and draws again only while the name is taken; a failed write or
 * an unusable path ends the attempts at once.
 */
#include "admin/common/new_file.h"

#include "platform/files.h"

namespace kestrune {

std::optional<std::string> StoreUnderNewName(const SiteFiles& files, const std::string& folder,
                                             std::string_view bytes,
                                             const std::function<std::string()>& draw_name) {
  // Bounds the loop, so a `draw_name` that keeps giving taken names ends in nullopt.
  constexpr int kMostDraws = 1000;
  if (!files.MakeSiteFolderPath(folder)) return std::nullopt;
  for (int draw = 0; draw < kMostDraws; ++draw) {
    std::string name = draw_name();
    const std::optional<std::string> path = files.MapPath(folder + "/" + name);
    const Creation outcome = path ? CreateNewFile(*path, bytes) : Creation::kFailed;
    if (outcome == Creation::kCreated) return name;
    if (outcome == Creation::kFailed) break;
  }
  return std::nullopt;
}

}  // namespace kestrune
