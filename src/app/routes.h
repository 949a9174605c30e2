// The tables that map what a request names to the code that serves it.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "templating/block.h"

namespace kestrune {

using Procedure = void (*)(RequestContext&);
using ProcedureTable = std::unordered_map<std::string_view, Procedure>;

// By page key. An action shows no page: it answers through the output slots.
const ProcedureTable& StorefrontActions();

// By page type. A type without a procedure is rendered from its template alone.
const ProcedureTable& PageProcedures();

const BlockRegistry& Blocks();

// In place of a right code.
inline constexpr std::string_view kAnyone = "anyone";
inline constexpr std::string_view kAnyAdministrator = "any administrator";

// The dispatcher checks the right before it runs the entry, so no module can forget to.
struct AdminModule {
  std::string_view m;
  std::string_view right;
  Procedure entry;
};

// The first is the login, which also serves every unknown `m`.
const std::vector<AdminModule>& AdminModules();

}  // namespace kestrune
