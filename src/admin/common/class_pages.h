#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "admin/common/class_tree.h"
#include "admin/common/form_table.h"
#include "admin/common/page.h"
#include "templating/caches.h"

namespace kestrune {

// What tells the classes of products from those of articles.
struct ClassKind {
  const char* list_url;  // "?m=admin_class"
  ClassTree tree;
  ContentKind content;
  std::string_view upload_folder;  // of the editor
  int editor_height;
  bool lists_positions = false;  // the column "ID" counts the rows
  bool skips_bad_ids = false;    // among the ticked classes, instead of refusing them all
  bool checks_move_id = false;   // the move form refuses an id that is not a digit string

  std::string_view location;
  std::string_view meta_keyword_hint;
  std::string_view meta_summary_hint;
  std::string_view move_heading;
  std::string_view delete_question;
  std::string_view empty_caption;
  std::string_view emptied_message;
  std::string_view flattened_message;

  // Further rows of the form, if any. `stored` is the class being edited.
  void (*extend_form)(RequestContext& ctx, const std::optional<DbRow>& stored,
                      FormTable& form) = nullptr;

  // These are part of the action's transaction. The first stores what else the form holds, and may
  // refuse it; the others deal with what is filed under the classes.
  void (*store_details)(RequestContext& ctx, std::int64_t class_id, bool is_new);
  void (*delete_contents)(Database& db, const IdList& class_ids);
  void (*empty_classes)(Database& db, const IdList& class_ids);

  std::optional<Action> own_action = std::nullopt;
};

// The whole console page that lists, adds, edits, rearranges, empties and deletes classes.
void ManageClasses(RequestContext& ctx, const ClassKind& kind);

}  // namespace kestrune
