#pragma once

#include <string_view>
#include <vector>

#include "platform/db_recordset.h"
#include "platform/html.h"

namespace kestrune {

struct Option {
  Value value;
  Html text;
};

using Options = std::vector<Option>;

// One option per row: the text from its first column, the value from its second.
Options OptionsFrom(const DbRecordset& rows);

// The <option> elements alone. Those whose value reads the same as `selected` are marked.
Html BuildOptions(const Options& options, const Value& selected = {});

// A caption adds a first option with an empty value.
Html BuildSelectBox(std::string_view name, const Options& options, const Value& selected = {},
                    std::string_view caption = "");

}  // namespace kestrune
