#pragma once

namespace kestrune {

class Application;
class Clock;
class DbPools;
class HttpClient;
class Mailer;
class Random;
class Request;
class Response;
class Session;
class SiteFiles;
struct Settings;

// The ways out of the process, which a test can replace.
struct Services {
  Clock& clock;
  Random& random;
  Mailer& mailer;
  HttpClient& http;
};

// What the host offers to every page. It outlives all requests.
struct Server {
  const Settings& settings;
  const SiteFiles& files;
  DbPools& databases;
  Services services;
};

// The host objects of one request.
struct ScriptingContext {
  Application& application;
  const Server& server;
  Session& session;
  const Request& request;
  Response& response;
};

}  // namespace kestrune
