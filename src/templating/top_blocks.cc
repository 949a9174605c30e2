/*
 * Renders the product and article lists that a template places with a block tag. Each renderer
 * turns the block's parameters into a filtered query, reads one slice of it with Fetch, and lets
 * RenderRows call back for each row to fill its labels and flags.
 */
#include "templating/top_blocks.h"

#include <algorithm>

#include "templating/article_query.h"
#include "templating/article_row.h"
#include "templating/product_query.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

// Empty when cid is not positive or names no stored class.
std::optional<DbRow> ChosenClass(Block& block, SqlName classes) {
  const std::int64_t id = block.PositiveParam("cid");
  return id > 0 ? block.ctx.db().Find(classes, id) : std::nullopt;
}

// The SQL puts limit before offset, so count is passed ahead of skipped, the reverse of the
// parameter list.
DbRecordset Fetch(Database& db, const PagedQuery& query, std::int64_t skipped, std::int64_t count) {
  return db.Query("select ? from ? order by ? limit ? offset ?", query.select, query.from,
                  query.order, count, skipped);
}

}  // namespace

void BlockProductTop(Block& block) {
  RequestContext& ctx = block.ctx;
  const auto source = [&](std::string_view key) {
    // The query asks for "name", which the block's tag spells "keyword".
    return block.Param(key == "name" ? "keyword" : key);
  };
  const FilteredQuery list =
      SelectProducts(ctx, ChosenClass(block, "Kestrune_ProductClass"), source);
  const std::int64_t skipped = block.PositiveParam("move");
  const DbRecordset products = Fetch(ctx.db(), list.query, skipped, block.PositiveParam("num", 1));
  // Built once from the whole recordset. The row callback holds it by reference, so it must
  // outlive RenderRows.
  const ProductAttributes attributes(ctx.db(), products);

  block.RenderRows(products, [&](const DbRow& product, Row& row) {
    SetProductRow(ctx, product, row);
    SetAttributeValues(attributes, product, AttributeNames::kLabels, row);
    row.values.Set("p_rows", skipped + row.number);
    row.flags.Set("rows", skipped + row.number);
  });
}

void BlockArticleTop(Block& block) {
  RequestContext& ctx = block.ctx;
  const auto source = [&](std::string_view key) {
    return key == "day" ? std::to_string(block.PositiveParam(key)) : block.Param(key);
  };
  const FilteredQuery list =
      SelectArticles(ctx, ChosenClass(block, "Kestrune_ArticleClass"), source);
  const std::int64_t skipped = block.PositiveParam("move");
  // With num 10 and move 3 this leaves 7 articles; with num 3 and move 5 it gives 0 instead of a
  // negative limit.
  const std::int64_t count = std::max<std::int64_t>(block.PositiveParam("num", 1) - skipped, 0);

  block.RenderRows(Fetch(ctx.db(), list.query, skipped, count),
                   [&](const DbRow& article, Row& row) {
                     SetArticleRow(ctx, article, row);
                     row.values.Set("a_rows", skipped + row.number);
                     row.flags.Set("rows", skipped + row.number);
                   });
}

}  // namespace kestrune
