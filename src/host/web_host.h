#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/application.h"
#include "host/http_message.h"
#include "host/server.h"
#include "host/session_store.h"
#include "host/settings.h"
#include "platform/db_pool.h"
#include "platform/http_client.h"
#include "platform/site_files.h"

namespace kestrune {

// One site: turns each HTTP request into the run of a host page or into a static file.
class WebHost {
 public:
  using PageRunner = std::function<void(const HostPage&, const ScriptingContext&)>;

  WebHost(const std::string& site_folder, Settings settings, Services services, PageRunner runner);

  // Safe to call from many threads. A failing page gets status 500 and one line on stderr.
  HttpResponse Handle(const HttpRequest& http);

  const Server& server() const { return server_; }
  Application& application() { return application_; }

  // Runs `work` as if it were `page`. Failures pass through.
  HttpResponse Run(const HostPage& page, const HttpRequest& http, const PageRunner& work);

 private:
  HttpResponse Route(const HttpRequest& http);
  const HostPage* FindPage(std::string_view site_path) const;

  const Settings settings_;
  const SiteFiles files_;
  DbPools databases_;
  const std::unique_ptr<HttpClient> http_;  // the services' own, held to the settings' time-out
  const Server server_;
  Application application_;
  SessionStore sessions_;
  const PageRunner runner_;
};

}  // namespace kestrune
