/*
 * Runs the shop as one process. main gathers the options from the environment and the command
 * line, and Serve keeps everything the shop needs as locals, serves until a stop signal arrives
 * and then stops the server. The signals are blocked before the server and its services are made,
 * so that threads started later inherit the mask. A standard exception from either step ends as a
 * line on stderr and a failing exit status.
 */
#include <fmt/core.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>

#include "app/kestrune.h"
#include "app/shop.h"
#include "host/http_server.h"
#include "platform/http_client.h"
#include "platform/mailer.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// The usual soft limit of 1024 descriptors is below what the connection limit needs.
void RaiseDescriptorLimit() {
  // A soft limit may be raised up to the hard one without privileges. Failure is ignored, and the
  // process runs on with the limit it has.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Call before any thread starts: threads inherit the mask, so only sigwait sees these signals.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void Serve(ShopOptions options) {
  const sigset_t stop_signals = BlockStopSignals();
  // Writing to a connection that the client has closed would otherwise raise SIGPIPE, which ends
  // the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  RaiseDescriptorLimit();

  HttpServer server(options.listen_address);  // first, so that a busy port creates nothing
  options.listen_address = server.address();
  SystemClock clock;
  SecureRandom random;
  const std::unique_ptr<Mailer> mailer = MakeSmtpMailer();
  const std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
  const Shop shop = OpenShop(options, {clock, random, *mailer, *http});

  if (!shop.drawn_password.empty()) {
    fmt::print("The administrator is admin, with the password {} (shown only now)\n",
               shop.drawn_password);
  }
  fmt::print("Kestrune is serving http://{}/\n", server.address());
  // The process now waits, and stdout may be fully buffered when it is no terminal; unflushed, the
  // password would stay unseen.
  std::fflush(stdout);
  server.Start([&](const HttpRequest& request) { return shop.host->Handle(request); },
               shop.host->server().settings.limits);

  int signal = 0;
  sigwait(&stop_signals, &signal);
  server.Stop();
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) try {
  kestrune::ShopOptions options;
  options.listen_address = "127.0.0.1:8080";
  // A password of blanks is trimmed to nothing, which counts as not given.
  if (const char* password = std::getenv("KESTRUNE_ADMIN_PASSWORD")) {
    options.admin_password = kestrune::Trim(password);
  }

  CLI::App app("Kestrune, an online shop in one program", "kestrune");
  app.set_version_flag("--version", std::string(kestrune::Kestrune::Version));
  app.require_subcommand(1);
  CLI::App& serve = *app.add_subcommand("serve", "Serve a shop, creating it if need be");
  serve.add_option("--site", options.site_folder, "The shop's folder")->required();
  serve.add_option("--listen", options.listen_address, "ADDRESS:PORT")->capture_default_str();
  serve.add_flag("--sample", options.with_sample, "Fill a new shop with sample data");
  CLI11_PARSE(app, argc, argv);

  kestrune::Serve(options);
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  fmt::print(stderr, "kestrune: {}\n", kestrune::ReplaceAll(error.what(), "\n", " "));
  return EXIT_FAILURE;
}
