#include "member/statements.h"

#include <algorithm>
#include <map>

#include "core/formats.h"
#include "core/member_login.h"
#include "platform/url.h"
#include "templating/list_paging.h"

namespace kestrune {
namespace {

struct Statement {
  SqlName ledger;
  std::string_view block;
  std::string prefix;
  bool in_money;
  std::map<std::int64_t, std::string_view> type_texts;
};

const Statement kMoneyStatement = {
    "Kestrune_Account",
    "memberaccountlist",
    "acc_",
    true,
    {{1, "存款增加"}, {2, "手动增加"}, {100, "消费减少"}, {101, "手动减少"}}};

const Statement kPointsStatement = {"Kestrune_WBLog",
                                    "memberwblist",
                                    "wb_",
                                    false,
                                    {{1, "注册送币"},
                                     {2, "生日送币"},
                                     {3, "购买商品送币"},
                                     {4, "手动加币"},
                                     {100, "消费减少"},
                                     {101, "手动减少"}}};

void LoadStatement(RequestContext& ctx, const Statement& statement) {
  const std::string member = RequireMember(ctx, kLogInToEnter);
  LoadListPage(
      ctx, statement.block, 20, "?t=" + UrlEncode(ctx.PageKey) + "&",
      {.from = Sql("? where d_username = ?", statement.ledger, member), .order = Sql("d_id desc")});
}

void RenderStatement(Block& block, const Statement& statement) {
  // The points block is known on every page, where the page's rows may be anything.
  if (std::ranges::count(block.ctx.HandledBlocks, statement.block) == 0) return;
  const std::string& prefix = statement.prefix;
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& entry, Row& row) {
    row.flags.Set("rows", NumberListRow(block.ctx, prefix, row));
    for (const std::string key : {"id", "username", "reason", "addtime", "operator"}) {
      row.values.Set(prefix + key, entry["d_" + key]);
    }
    for (const std::string key : {"add", "minus", "balance"}) {
      row.values.Set(prefix + key, statement.in_money ? FormatAmount(entry.Amount("d_" + key))
                                                      : entry.Text("d_" + key));
    }
    const auto type = statement.type_texts.find(entry.Int("d_type"));
    if (type != statement.type_texts.end()) row.values.Set(prefix + "type", type->second);
  });
}

}  // namespace

void PageMemberAccountList(RequestContext& ctx) { LoadStatement(ctx, kMoneyStatement); }

void BlockMemberAccountList(Block& block) { RenderStatement(block, kMoneyStatement); }

void PageMemberWBList(RequestContext& ctx) { LoadStatement(ctx, kPointsStatement); }

void BlockMemberWBList(Block& block) { RenderStatement(block, kPointsStatement); }

}  // namespace kestrune
