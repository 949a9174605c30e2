#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary.h"
#include "core/refusal.h"
#include "host/request.h"
#include "host/response.h"
#include "host/server.h"
#include "host/session.h"
#include "platform/database.h"
#include "platform/html.h"

namespace kestrune {

class Template;

// What a host page sets before it calls an entry method.
struct ComponentProperties {
  std::string DbType = "0";  // "0" an SQLite file, "1" a PostgreSQL server
  std::string dbpath;        // the file's site path, or the database's name
  std::string DBUser;
  std::string DBPwd;
  std::string DBServer;
  std::string Template;
  std::string ID;
};

// Suffixes of the session keys.
inline constexpr char kAdminNameKey[] = "_Admin_UserName";
inline constexpr char kMemberNameKey[] = "_username";
inline constexpr char kMemberLevelKey[] = "_userlevel";
inline constexpr char kMemberEmailKey[] = "_useremail";
inline constexpr char kMemberTelKey[] = "_usertel";
inline constexpr char kEditorFolderKey[] = "_Scrivelane_UploadDir";

// Everything one request has and knows. Nothing in it outlives the request.
class RequestContext {
 public:
  RequestContext(const ScriptingContext& host, ComponentProperties given);

  // The site's database. Opening never fails; the first statement does.
  Database& db();

  // The configuration row: fresh in the console, from the cache on the storefront.
  const DbRow& config() const;
  void set_config(std::shared_ptr<const DbRow> config) { config_ = std::move(config); }

  DateTime now() const;
  Random& random() const { return server.services.random; }
  const SiteFiles& files() const { return server.files; }

  // Lets go of the database connection first, so that a slow remote site holds nothing up.
  // Throws std::logic_error inside a transaction.
  HttpClient& http();

  // The request value, from the query string or else the form, without surrounding spaces.
  std::string Param(std::string_view name) const;

  // The same as a whole number; a value that is none, such as 2.5, is refused as a bad parameter.
  // Mostly an id, which a fraction would otherwise round to the id of another row.
  std::int64_t RequireInt(std::string_view name) const;

  // Session, application and cookie keys carry the site's ID, so that shops can share a server.
  std::string Key(std::string_view suffix) const;
  std::string SessionValue(std::string_view suffix) const { return session.Get(Key(suffix)); }

  // Empty when nobody is logged in.
  std::string AdminName() const { return SessionValue(kAdminNameKey); }
  std::string MemberName() const { return SessionValue(kMemberNameKey); }

  template <typename... Args>
  void Write(MarkupFor<Args...> literal, const Args&... args) {
    response.body().Append<Args...>(literal, args...);
  }
  template <std::same_as<Html> H>
  void Write(const H& html) {
    response.Write(html);
  }

  // What a group of procedures keeps for its own later steps: one T per request, made on first use.
  template <typename T>
  T& Scratch() {
    for (std::any& kept : scratch_) {
      if (auto* found = std::any_cast<std::shared_ptr<T>>(&kept)) return **found;
    }
    return *std::any_cast<std::shared_ptr<T>&>(scratch_.emplace_back(std::make_shared<T>()));
  }

  Application& application;
  const Server& server;
  Session& session;
  const Request& request;
  Response& response;
  const ComponentProperties properties;
  const std::uint64_t began;  // the application's epoch at the start

  // Console requests.
  std::string AdminAction;

  // Storefront requests.
  std::string PageKey;
  std::string PageType;
  std::shared_ptr<const Template> PageContent;  // null when the scheme has no page to show
  Dictionary values;
  Dictionary flags;
  std::vector<std::string_view> HandledBlocks;  // blocks that only this page can fill
  DbRecordset PageRows;                         // the current page of the page's list
  std::int64_t VisitorLevelId = 0;              // 0 when there is no such level
  double VisitorDiscount = 10;                  // in tenths of the web price

  // The storefront's output slots, in plain text. A Refusal fills ErrorMessage.
  std::string ErrorMessage;
  std::string RedirectUrl;
  std::string InfoMessage;

  // Why the last failed SendMail failed.
  std::string MailError;

 private:
  std::optional<Database> db_;
  std::shared_ptr<const DbRow> config_;
  std::vector<std::any> scratch_;
};

// Where the properties point. Throws DbError for a file outside the site.
DbAddress LocateDatabase(const ComponentProperties& properties, const SiteFiles& files);

}  // namespace kestrune
