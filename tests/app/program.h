// The real program, started as a shopkeeper would, and a client that speaks to it over loopback.
#pragma once

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"
#include "support/browser.h"
#include "support/concurrent_tests.h"
#include "support/socket_client.h"

extern char** environ;

namespace kestrune {

// Runs `kestrune serve` until it serves or gives up. What it prints goes to a file in memory, so
// that a chatty program never blocks on a full pipe. A sanitizer's report in it fails the test, for
// a killed program cannot fail by its exit status.
class Program {
 public:
  Program(const std::string& site, const std::string& listen)
      : Program({std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kestrune",
                 "serve", "--site", site, "--listen", listen},
                false) {}

  // Runs another command that starts the program, such as a machine that it serves from, which
  // reads what Say writes.
  explicit Program(std::vector<std::string> command) : Program(std::move(command), true) {}

  Program(const Program&) = delete;

  ~Program() {
    if (!HasExited()) Kill();
    EXPECT_THAT(Log(), ::testing::Not(::testing::ContainsRegex("SUMMARY: [A-Za-z]+Sanitizer")));
    if (input_ >= 0) close(input_);
    close(log_);
  }

  std::string address() const { return Split(output.substr(output.find("//") + 2), "/")[0]; }

  // The administrator's password that it drew and printed; empty when it printed none.
  std::string DrawnPassword() const {
    const std::size_t shown = output.find("password ");
    return shown == std::string::npos ? "" : output.substr(shown + 9, 16);
  }

  // The exit status, after a SIGTERM when it is serving; -1 when a signal ended it.
  int Finish() {
    if (!HasExited() && Contains(output, "is serving")) kill(pid_, SIGTERM);
    return Wait();
  }

  // Ends it at once, as a power cut would, and waits until it is gone.
  void Kill() {
    if (!HasExited()) kill(pid_, SIGKILL);
    Wait();
  }

  // Writes to its input, when it was started by another command.
  void Say(std::string_view text) {
    if (input_ >= 0 && write(input_, text.data(), text.size()) < 0) {
      throw std::runtime_error("cannot write to the program");
    }
  }

  // The exit status once it ends by itself; -1 when a signal ended it.
  int Wait() {
    if (!status_) {
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = status;
    }
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
  }

  // All that it has printed so far.
  std::string Log() const {
    std::string text;
    char bytes[4096];
    for (off_t at = 0;;) {
      const ssize_t count = pread(log_, bytes, sizeof bytes, at);
      if (count <= 0) return text;
      text.append(bytes, static_cast<std::size_t>(count));
      at += count;
    }
  }

  std::string output;  // until it served or gave up

 private:
  Program(std::vector<std::string> arguments, bool listens) : log_(memfd_create("log", 0)) {
    NoteConcurrentWork();  // it serves on threads of its own
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** variable = environ; *variable; ++variable) {
      if (!std::string_view(*variable).starts_with("KESTRUNE_ADMIN_PASSWORD=")) {
        env.push_back(*variable);
      }
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int input[2] = {-1, -1};
    if (listens && pipe2(input, O_CLOEXEC) == 0) {
      posix_spawn_file_actions_adddup2(&actions, input[0], 0);
      input_ = input[1];
    }
    posix_spawn_file_actions_adddup2(&actions, log_, 1);
    posix_spawn_file_actions_adddup2(&actions, log_, 2);
    const int failure = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (input[0] >= 0) close(input[0]);
    if (failure != 0) throw std::runtime_error("cannot start " + arguments[0]);
    while (!Contains(output = Log(), "is serving") && !HasExited()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    output = Log();
  }

  bool HasExited() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }

  int log_;
  int input_ = -1;  // the write end of its input, when it listens
  pid_t pid_ = 0;
  std::optional<int> status_;
};

// A browser that reaches a running program over loopback, one connection per request, and keeps
// its cookies. A request that gets no whole answer, the server being gone, has the status 0.
class LoopbackBrowser {
 public:
  LoopbackBrowser(std::string address, std::string page)
      : address_(std::move(address)), page_(std::move(page)) {}

  Answer Get(std::string_view target) { return Send("GET", target, ""); }
  Answer Post(std::string_view target, const UrlParameters& form) {
    return Send("POST", target, EncodeQuery(form));
  }
  Answer PostBody(std::string_view target, const std::string& body) {
    return Send("POST", target, body);
  }

  void SetCookie(const std::string& name, std::string_view value) {
    const std::lock_guard lock(mutex_);
    cookies_[name] = UrlEncode(value);
  }

 private:
  Answer Send(std::string_view method, std::string_view target, const std::string& body) {
    std::string request = std::string(method) + " " +
                          (target.starts_with('?') ? "/" + page_ : std::string()) + ToGbk(target) +
                          " HTTP/1.0\r\nHost: " + address_ + "\r\n";
    {
      const std::lock_guard lock(mutex_);
      std::vector<std::string> pairs;
      for (const auto& [name, value] : cookies_) pairs.push_back(name + "=" + value);
      if (!pairs.empty()) request += "Cookie: " + Join(pairs, "; ") + "\r\n";
    }
    if (method == "POST") {
      request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    std::string received;
    try {
      const SocketClient client(address_);
      client.Send(request);
      received = client.Receive();
    } catch (const std::runtime_error&) {
      return {};
    }
    return Read(received);
  }

  Answer Read(const std::string& received) {
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos || !received.starts_with("HTTP/1.")) return {};
    Answer answer;
    const std::vector<std::string> lines = Split(received.substr(0, end), "\r\n");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::size_t colon = lines[i].find(':');
      answer.headers.Add(lines[i].substr(0, colon), Trim(lines[i].substr(colon + 1)));
    }
    std::string body = received.substr(end + 4);
    const std::string_view length = answer.headers.Get("Content-Length");
    if (!length.empty() && std::stoul(std::string(length)) != body.size()) return {};
    for (const auto& [name, value] : answer.headers) {
      if (!EqualsIgnoreCase(name, "Set-Cookie")) continue;
      const std::vector<std::string> pair = Split(value.substr(0, value.find(';')), "=");
      const std::lock_guard lock(mutex_);
      cookies_[pair.at(0)] = pair.at(1);
    }
    answer.status = std::stoi(lines[0].substr(9, 3));
    const bool gbk = Contains(answer.headers.Get("Content-Type"), "gb2312");
    answer.text = gbk ? FromGbk(body) : body;
    return answer;
  }

  const std::string address_;
  const std::string page_;
  std::mutex mutex_;
  std::map<std::string, std::string> cookies_;
};

}  // namespace kestrune
