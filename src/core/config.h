// The configuration: the one row of Kestrune_Config.
#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// The stored row; a row of nulls while the table is empty.
DbRow ReadConfig(Database& db);

// Makes the stored row the request's config(). Console requests start with it.
void LoadAdminConfig(RequestContext& ctx);

// Whether d_requirefield names the member column.
bool IsRequiredField(const RequestContext& ctx, std::string_view column);

}  // namespace kestrune
