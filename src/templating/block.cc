/*
 * Renders the inner template of a block tag and appends the result to the output the block was
 * given. RenderRows supplies the items and RenderGrid runs the loop, which gives list blocks the
 * same flags and table grid.
 */
#include "templating/block.h"

#include <algorithm>

#include "platform/number.h"
#include "templating/renderer.h"
#include "templating/template.h"

namespace kestrune {

std::string Block::Param(std::string_view key) const { return ReadBlockParam(parameters_, key); }

std::int64_t Block::PositiveParam(std::string_view key, std::int64_t fallback) const {
  return ParsePositiveInt(Param(key), fallback);
}

void Block::Render(const Row& row) {
  RenderTemplate(ctx, registry_, inner_, row.values, row.flags, out_);
}

void Block::RenderLabelsOnly(const Dictionary& labels) { inner_.flat().Render(labels, out_); }

void Block::RenderGrid(std::int64_t count, const std::function<void(Row&)>& fill,
                       const Html& empty_cell) {
  constexpr std::int64_t kWidestGrid = 1000;  // `col` may come from a request, through a label
  const std::int64_t columns = std::min(PositiveParam("col"), kWidestGrid);
  Row row = NewRow();
  for (; row.number <= count; ++row.number) {
    // One Row serves all items; without clearing, a key that the next item does not set would show
    // the previous item's value.
    row.values.Clear();
    row.flags.Clear();
    row.flags.Set("first", row.number == 1);
    row.flags.Set("last", row.number == count);
    row.flags.Set("row", row.number);
    fill(row);
    Render(row);
    if (columns > 0 && row.number % columns == 0 && row.number < count) out_.Append("</tr><tr>");
  }
  // Five items with `col` 3 break the line after the third and get one empty cell. No items get
  // none, as 0 is already a multiple.
  for (std::int64_t cells = count; columns > 0 && cells % columns != 0; ++cells) out_ += empty_cell;
}

}  // namespace kestrune
