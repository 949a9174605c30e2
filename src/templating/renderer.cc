/*
 * Walks a parsed template and appends its output: the text between tags with labels filled in, and
 * each tag as a condition or a block. Both helpers return whether they recognised the tag, and
 * RenderTemplate writes a refused one out as it stood. A block whose definition names a cached_as
 * kind goes through the site's BlockCache; any other is rendered straight into the page.
 */
#include "templating/renderer.h"

#include <algorithm>

#include "platform/number.h"
#include "platform/text.h"
#include "templating/site_caches.h"
#include "templating/template.h"

namespace kestrune {
namespace {

// The flag must be numeric and equal one trimmed item of the list. With the list "1, 12" and the
// flag 2, Contains holds but no item equals "2", so there is no match.
bool MatchConditionList(const Value& flag, std::string_view list) {
  const std::string wanted = flag.ToText();
  if (list == wanted) return IsNumeric(wanted);
  return Contains(list, wanted) && IsNumeric(wanted) &&
         std::ranges::count(Split(list, ","), wanted, Trim) > 0;
}

// <!--Begin:is(flag:1,2)-->. Returns false when the tag is no condition on a known flag.
bool RenderCondition(const BlockTag& tag, const Dictionary& values, const Dictionary& flags,
                     Html& out) {
  const std::string parameters = tag.parameters.Substitute(values);
  if (std::ranges::count(parameters, ':') != 1) return false;
  const std::string_view key = std::string_view(parameters).substr(0, parameters.find(':'));
  const Dictionary::Entry* flag = flags.Find(key, Dictionary::Hash(key));
  if (!flag) return false;
  if (MatchConditionList(flag->value, std::string_view(parameters).substr(key.size() + 1))) {
    // Rendered flat: labels are filled in, but tags nested in a condition come out as text and
    // their blocks do not run.
    tag.inner->flat().Render(values, out);
  }
  // True even when nothing was printed, or the caller would write the tag itself into the page.
  return true;
}

// Returns false when the block is unknown on this page.
bool RenderBlock(RequestContext& ctx, const BlockRegistry& registry, const BlockTag& tag,
                 const Dictionary& values, Html& out) {
  const auto found = registry.find(tag.name);
  if (found == registry.end()) return false;
  const BlockDefinition& definition = found->second;
  if (definition.scope == BlockDefinition::kOwnPage &&
      std::ranges::count(ctx.HandledBlocks, tag.name) == 0) {
    return false;
  }
  if (!definition.render) return true;

  const std::string parameters = tag.parameters.Substitute(values);
  const auto render = [&](Html& target) {
    Block block(ctx, registry, parameters, *tag.inner, values, target);
    definition.render(block);
  };
  if (!definition.cached_as) {
    render(out);
    return true;
  }
  // Product blocks show prices, which differ by level.
  const std::int64_t level = definition.cached_as == ContentKind::kProduct ? ctx.VisitorLevelId : 0;
  // The NULs keep the parts apart. Without them level 1 with the parameters "2" and level 12 with
  // none would share a key.
  std::string key = tag.name + '\0' + std::to_string(level) + '\0' + parameters + '\0';
  key += tag.inner->flat().text();
  BlockCache& cache = CachesOf(ctx).Blocks(*definition.cached_as);
  if (cache.Lookup(key, ctx.now(), out)) return true;
  Html html;
  render(html);
  // This must come before Store, which is handed the HTML by move.
  out += html;
  cache.Store(std::move(key), std::move(html), ctx.now(), ctx.began);
  return true;
}

}  // namespace

void RenderTemplate(RequestContext& ctx, const BlockRegistry& registry, const Template& text,
                    const Dictionary& values, const Dictionary& flags, Html& out) {
  for (const BlockTag& tag : text.tags()) {
    tag.before.Render(values, out);
    const bool known = tag.name == "is" ? RenderCondition(tag, values, flags, out)
                                        : RenderBlock(ctx, registry, tag, values, out);
    if (!known) tag.whole.Render(values, out);
  }
  text.after_tags().Render(values, out);
}

}  // namespace kestrune
