/*
 * Gives one request its access to the site: database, configuration, clock, HTTP client and
 * request values. The database is set up on first use and kept for the rest of the request, while
 * its connection pool is shared through the application. The configuration must be set before it
 * is read.
 */
#include "core/request_context.h"

#include "core/schema.h"
#include "host/application.h"
#include "platform/clock.h"
#include "platform/db_pool.h"
#include "platform/number.h"
#include "platform/site_files.h"
#include "platform/text.h"

namespace kestrune {

RequestContext::RequestContext(const ScriptingContext& host, ComponentProperties given)
    : application(host.application),
      server(host.server),
      session(host.session),
      request(host.request),
      response(host.response),
      properties(std::move(given)),
      began(application.epoch()) {}

Database& RequestContext::db() {
  if (!db_) {
    // Mapping the path costs system calls, and a site key never changes its database.
    const auto pool = application.Slot<Cached<DbPool*>>(Key("_Database")).Get(began, [&] {
      return &server.databases.For(LocateDatabase(properties, files()));
    });
    db_.emplace(**pool, ShopSchema());
  }
  return *db_;
}

// Reading too early is a programming error, not a declined request, hence an exception and no
// Refusal.
const DbRow& RequestContext::config() const {
  if (!config_) throw std::logic_error("the configuration is not loaded");
  return *config_;
}

DateTime RequestContext::now() const { return server.services.clock.Now(); }

HttpClient& RequestContext::http() {
  // A request that has not used its database has nothing to release.
  if (db_) db_->Release();
  return server.services.http;
}

std::string RequestContext::Param(std::string_view name) const { return Trim(request.Item(name)); }

// A missing or unreadable value is refused as well, so callers need no check of their own.
std::int64_t RequestContext::RequireInt(std::string_view name) const {
  return OrRefuse(ParseWholeNumber(request.Item(name)));
}

// With the ID "shop2" the member's name is kept under "Kestruneshop2_username".
std::string RequestContext::Key(std::string_view suffix) const {
  return ("Kestrune" + properties.ID).append(suffix);
}

DbAddress LocateDatabase(const ComponentProperties& properties, const SiteFiles& files) {
  if (properties.DbType == "1") {
    return {DbEngine::kPostgres, properties.dbpath, properties.DBServer, properties.DBUser,
            properties.DBPwd};
  }
  // A path that cannot be mapped, or that leads to the site's root folder, names no database file.
  // PostgreSQL takes dbpath as a name, so it returns before this.
  const std::optional<std::string> path = files.MapPath(properties.dbpath);
  if (!path || *path == files.root()) throw DbError("dbpath must name a file inside the site");
  return {DbEngine::kSqlite, *path, "", "", ""};
}

}  // namespace kestrune
