#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Refuses an empty value for a member column that the configuration lists as required.
void RequireIfListed(const RequestContext& ctx, std::string_view column, std::string_view value);

// Refuses a password whose display width is not 6 to 50.
void RequirePasswordWidth(std::string_view password);

// Reads a member's record from the request, for registration, the profile and the console's editor
// alike. Each step refuses with its field's own message, so the order of the calls is the order of
// the checks. Use it inside the transaction that stores the record.
class MemberForm {
 public:
  // `member_id` is the member being changed, who may keep the own e-mail address; 0 for a new one.
  MemberForm(RequestContext& ctx, std::int64_t member_id) : ctx_(ctx), member_id_(member_id) {}

  // Checks the request values named like these columns and adds them to the fields. A birthday that
  // is no date becomes null.
  void Take(std::initializer_list<std::string_view> columns);

  // d_col1 and on.
  void TakeCustomFields();

  // Adds the digest of "d_password" or "d_answer", unless it was left empty.
  void TakeDigestIfGiven(std::string_view column);

  Fields fields;

 private:
  void CheckFormat(std::string_view column, const std::string& text) const;

  RequestContext& ctx_;
  const std::int64_t member_id_;
};

}  // namespace kestrune
