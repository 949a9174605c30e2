// A product class's extra attributes, as its form defines them.
#pragma once

#include <cstdint>

#include "core/request_context.h"

namespace kestrune {

// In their order: the n-th gives the meaning of the product column d_col<n>.
DbRecordset ClassAttributes(Database& db, std::int64_t class_id);

// The table `additable` with a row for each possible attribute, under the box that shows it.
Html BuildAttributeEditor(const DbRecordset& attributes);

// Checks the posted rows and makes them the class's attributes, as part of the caller's
// transaction. Products keep their values where they are.
void StoreClassAttributes(RequestContext& ctx, std::int64_t class_id);

}  // namespace kestrune
