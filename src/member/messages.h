#pragma once

#include "templating/block.h"

namespace kestrune {

// The shop's messages to the member, newest first.
void PageMemberMsgList(RequestContext& ctx);
void BlockMemberMsgList(Block& block);

// Shows the member's message `msgid` and marks it read.
void PageMemberMsgDetail(RequestContext& ctx);

// The form for a message to the shop, about the order `orderid` if given; action=save sends it.
void PageMemberMsgSend(RequestContext& ctx);

// From the logged-in member.
void SendMessageToShop(RequestContext& ctx, std::string_view title, std::string_view content);

}  // namespace kestrune
