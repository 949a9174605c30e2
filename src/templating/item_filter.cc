#include "templating/item_filter.h"

#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {

std::string TextFilter(std::string_view value) {
  // Longer than any name, and short enough for the engines' limits on patterns and expressions.
  constexpr std::size_t kLongestFilter = 500;
  return FirstCharacters(SafeRequestText(value), kLongestFilter);
}

std::string NumberFilter(std::string_view value) {
  const std::string text = TextFilter(value);
  return IsNumeric(text) ? text : "";
}

std::string FlagFilter(std::string_view value) {
  const std::string text = TextFilter(value);
  return text == "1" || text == "0" ? text : "";
}

void FilteredQuery::Filter(const std::string& name, const std::string& value,
                           const SqlText& condition) {
  if (value.empty()) return;
  query.from.Append(" and (?)", condition);
  filters.emplace_back(name, value);
}

void FilteredQuery::FilterFlag(const FilterSource& source, const std::string& name,
                               SqlName column) {
  const std::string value = FlagFilter(source(name));
  Filter(name, value, Sql("? = ?", column, value == "1"));
}

void FilteredQuery::FilterClass(const std::optional<DbRow>& item_class, SqlName class_table) {
  if (!item_class) return;
  // Keys lead the engine to the items through their class index; a condition on the joined path
  // made SQLite read every item. With one key it reads them in the list's order, too.
  const std::string id = item_class->Text("d_id");
  Filter("classid", id,
         item_class->Int("d_child") == 0
             ? Sql("c.d_id = ?", item_class->id())
             : Sql("c.d_id in (select d_id from ? where d_path like ?)", class_table,
                   StartingWith(item_class->Text("d_path"))));
}

SqlText HasListItem(SqlName list, const std::string& separator, const std::string& item) {
  // PostgreSQL heeds letter case in a joined text, so the engine lowers both sides itself.
  const SqlText framed = Sql("lower(? || ? || ?)", separator, list, separator);
  return Sql("replace(?, lower(?), '') <> ?", framed, separator + item + separator, framed);
}

SqlText OrderByCode(std::string_view code, SqlName id, const std::vector<SqlText>& keys) {
  if (code == "1") return Sql("? asc", id);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (code == std::to_string(2 * i + 2)) return Sql("? desc, ? desc", keys[i], id);
    if (code == std::to_string(2 * i + 3)) return Sql("? asc, ? desc", keys[i], id);
  }
  return Sql("? desc", id);
}

bool IsNew(const RequestContext& ctx, const DbRow& item) {
  constexpr std::int64_t kDefaultDays = 3;
  const std::optional<DateTime> added = item.Date("d_addtime");
  return added &&
         ctx.now().DaysSince(*added) <= ctx.config()["d_newday"].ToInteger().value_or(kDefaultDays);
}

}  // namespace kestrune
