/*
 * Gives the birthday points, with two guards against giving them twice. An atomic date in the
 * application lets one request a day go on to the award. A state entry in the database, written in
 * the same transaction as the points, stops the award if the day is already recorded there. The
 * points themselves are booked through the ledger, which requires that open transaction.
 */
#include "core/daily_jobs.h"

#include <fmt/core.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/formats.h"
#include "core/ledger.h"
#include "core/schema.h"
#include "host/application.h"
#include "platform/money.h"

namespace kestrune {
namespace {

void AwardBirthdayPoints(RequestContext& ctx, DateTime today) {
  Database& db = ctx.db();
  const std::string day = FormatDateByCode(today, DateStyle::kDate);
  // The settings take no more than 32 bits; a larger amount stored otherwise is given to nobody.
  const std::int64_t points = ctx.config().Int("d_birthdaywb");
  // Tested before the transaction opens, so a refused amount leaves no mark of the day in the
  // database.
  if (points < std::numeric_limits<std::int32_t>::min() ||
      points > std::numeric_limits<std::int32_t>::max()) {
    throw Overflow();
  }

  Transaction tx(db);
  if (ReadState(db, kBirthdayAwardState) == day) return;
  // The mark and the points are committed together, so a booking that throws does not leave the
  // day recorded as done.
  WriteState(db, kBirthdayAwardState, day);
  // In "1990-01-05" the five characters from the sixth on are "01-05", the form that kMonthDay
  // gives for today. The subquery passes over members who already have a birthday entry since
  // midnight.
  for (const DbRow& member :
       db.Query("select d_name from Kestrune_User u where d_checkflag = 1 and d_lockflag = 0"
                " and substr(cast(d_birthday as text), 6, 5) = ? and not exists (select 1 from"
                " Kestrune_WBLog l where l.d_username = u.d_name and l.d_type = ?"
                " and l.d_addtime >= ?) order by d_id",
                FormatDateByCode(today, DateStyle::kMonthDay),
                static_cast<int>(PointsEntryType::kBirthday), today)) {
    BookPoints(ctx, {.member = member.Text("d_name"),
                     .type = PointsEntryType::kBirthday,
                     .add = points,
                     .reason = "生日送币",
                     .operator_name = "系统操作"});
  }
  tx.Commit();
}

}  // namespace

void RunDailyJobs(RequestContext& ctx) {
  auto& last_run = ctx.application.Slot<std::atomic<DateTime>>(ctx.Key("_date_today"));
  const DateTime today = ctx.now().StartOfDay();
  DateTime seen = last_run.load();
  // When several requests read the same old date, one exchange succeeds and the others return. The
  // strong form does not fail without cause, so a lone request is not turned away.
  if (seen == today || !last_run.compare_exchange_strong(seen, today)) return;
  // The day is already taken at this point, so switching the award on later in the day has no
  // effect until the next day, unless the application starts anew.
  if (!ctx.config().Flag("d_wbflag") || !ctx.config().Flag("d_birthdaywbflag")) return;
  try {
    AwardBirthdayPoints(ctx, today);
  } catch (const std::exception& error) {
    fmt::print(stderr, "kestrune: birthday points of {} not given: {}\n",
               FormatDateByCode(today, DateStyle::kDate), error.what());
  }
}

}  // namespace kestrune
