#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/request_context.h"
#include "templating/caches.h"

namespace kestrune {

class Block;

struct BlockDefinition {
  enum Scope { kEveryPage, kOwnPage };  // the latter only where ctx.HandledBlocks names it

  void (*render)(Block&);  // null: the tag vanishes
  Scope scope = kEveryPage;
  std::optional<ContentKind> cached_as = {};
};

using BlockRegistry = std::unordered_map<std::string_view, BlockDefinition>;

// What one rendering of an inner template sees. Its values shadow the caller's; its flags are all
// the flags there are.
struct Row {
  Dictionary values;
  Dictionary flags;
  std::int64_t number = 1;  // the position in the block, from 1
};

// One block tag being rendered: what its renderer reads, and where the output goes.
class Block {
 public:
  Block(RequestContext& context, const BlockRegistry& registry, std::string parameters,
        const Template& inner, const Dictionary& caller_values, Html& out)
      : ctx(context),
        values(caller_values),
        registry_(registry),
        parameters_(std::move(parameters)),
        inner_(inner),
        out_(out) {}

  // Empty when absent. Values that came from labels are raw: bind or encode them.
  std::string Param(std::string_view key) const;

  // The parameter when it is a number above 0, else `fallback`.
  std::int64_t PositiveParam(std::string_view key, std::int64_t fallback = 0) const;

  // Renders the inner template once per item, after `fill(item, row)` has set the row's own keys.
  // It adds the flags first, last and row, and the table grid of the parameter `col`, whose last
  // line is filled up with `empty_cell`.
  template <typename Items, typename Fill>
  void RenderRows(const Items& items, const Fill& fill,
                  const Html& empty_cell = Markup("<td></td>")) {
    auto next = std::begin(items);
    RenderGrid(
        std::ssize(items), [&](Row& row) { fill(*next++, row); }, empty_cell);
  }

  // For a block that is no list: Row row = block.NewRow(); ...; block.Render(row).
  Row NewRow() const { return {Dictionary(&values), Dictionary(), 1}; }
  void Render(const Row& row);

  // The inner template with its labels substituted and its tags left as written.
  void RenderLabelsOnly(const Dictionary& labels);

  void Write(const Html& html) { out_ += html; }

  RequestContext& ctx;
  const Dictionary& values;  // the caller's: the page's, or those of the enclosing row

 private:
  void RenderGrid(std::int64_t count, const std::function<void(Row&)>& fill,
                  const Html& empty_cell);

  const BlockRegistry& registry_;
  const std::string parameters_;
  const Template& inner_;
  Html& out_;
};

}  // namespace kestrune
