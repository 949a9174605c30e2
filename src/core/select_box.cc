#include "core/select_box.h"

namespace kestrune {

Options OptionsFrom(const DbRecordset& rows) {
  Options options;
  for (const DbRow& row : rows) options.push_back({row.values().at(1), row.values().at(0)});
  return options;
}

Html BuildOptions(const Options& options, const Value& selected) {
  Html html;
  for (const auto& [value, text] : options) {
    html.Append("<option value=\"{}\"{}>{}</option>", value,
                value.ToText() == selected.ToText() ? " selected" : "", text);
  }
  return html;
}

Html BuildSelectBox(std::string_view name, const Options& options, const Value& selected,
                    std::string_view caption) {
  return Markup("<select name='{}' size=1>{}{}</select>", name,
                caption.empty() ? Html() : Markup("<option value=''>{}</option>", caption),
                BuildOptions(options, selected));
}

}  // namespace kestrune
