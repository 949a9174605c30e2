#include "core/daily_jobs.h"

#include <atomic>

#include "core/formats.h"
#include "core/ledger.h"
#include "core/schema.h"
#include "host/application.h"

namespace kestrune {
namespace {

void AwardBirthdayPoints(RequestContext& ctx, DateTime today) {
  Database& db = ctx.db();
  const std::string day = FormatDateByCode(today, DateStyle::kDate);

  Transaction tx(db);
  if (ReadState(db, kBirthdayAwardState) == day) return;
  WriteState(db, kBirthdayAwardState, day);
  for (const DbRow& member :
       db.Query("select d_name from Kestrune_User where d_checkflag = 1 and d_lockflag = 0"
                " and substr(cast(d_birthday as text), 6, 5) = ? order by d_id",
                FormatDateByCode(today, DateStyle::kMonthDay))) {
    BookPoints(ctx, {.member = member.Text("d_name"),
                     .type = PointsEntryType::kBirthday,
                     .add = ctx.config().Int("d_birthdaywb"),
                     .reason = "生日送币",
                     .operator_name = "系统操作"});
  }
  tx.Commit();
}

}  // namespace

void RunDailyJobs(RequestContext& ctx) {
  auto& last_run = ctx.application.Slot<std::atomic<DateTime>>(ctx.Key("_date_today"));
  const DateTime today = ctx.now().StartOfDay();
  if (last_run.load() == today) return;
  if (ctx.config().Flag("d_wbflag") && ctx.config().Flag("d_birthdaywbflag")) {
    AwardBirthdayPoints(ctx, today);
  }
  last_run = today;
}

}  // namespace kestrune
