/*
 * Plays the server's side of SMTP for tests that send mail. The constructor opens the port and
 * starts a thread that accepts connections and passes each to Serve, which answers line by line
 * and fills in one message until DATA completes it. The thread shares the kept messages and the
 * refusals with the test under one mutex. The destructor stops the accepting before it joins the
 * thread.
 */
#include "support/smtp_listener.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace kestrune {
namespace {

// Reads byte by byte so that nothing after the line is taken from the next reader. A line cut off
// by a hangup is dropped and gives nullopt.
std::optional<std::string> ReadLine(int connection) {
  std::string line;
  for (char c; recv(connection, &c, 1, 0) == 1;) {
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
  return std::nullopt;
}

void Reply(int connection, std::string reply) {
  reply += "\r\n";
  // Without MSG_NOSIGNAL, a client that has hung up would end the test program with SIGPIPE.
  send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

std::string FromBase64(std::string_view text) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned group = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) continue;
    group = group << 6 | static_cast<unsigned>(digit);
    // Each digit adds six bits, and a byte leaves as soon as eight are there. For "TWFu" the first
    // two digits, 19 and 22, make 1238, and 1238 >> 4 is 77, the letter M; four bits remain for
    // the next byte.
    if ((bits += 6) >= 8) bytes += static_cast<char>(group >> (bits -= 8));
  }
  return bytes;
}

std::string Between(const std::string& text, std::string_view open, std::string_view close) {
  const std::size_t found = text.find(open);
  if (found == std::string::npos) return "";
  const std::size_t begin = found + open.size();
  // When `close` is missing, the count is still larger than what is left, so the rest of the text
  // is returned.
  return text.substr(begin, text.find(close, begin) - begin);
}

void ReadLogin(int connection, SmtpListener::Message& message) {
  Reply(connection, "334 VXNlcm5hbWU6");
  message.user = FromBase64(ReadLine(connection).value_or(""));
  Reply(connection, "334 UGFzc3dvcmQ6");
  message.password = FromBase64(ReadLine(connection).value_or(""));
}

void ReadData(int connection, SmtpListener::Message& message) {
  Reply(connection, "354 go on");
  // A hangup counts as the empty line here and as the final dot below, so neither loop can wait
  // forever on a closed connection.
  for (std::string line; !(line = ReadLine(connection).value_or("")).empty();) {
    message.headers += line + "\r\n";
    message.subject += FromBase64(Between(line, "?B?", "?="));
  }
  for (std::string line; (line = ReadLine(connection).value_or(".")) != ".";) {
    // Decoding starts afresh on each line, so a line has to hold whole groups of four digits.
    message.body += FromBase64(line);
  }
}

}  // namespace

SmtpListener::SmtpListener() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto* address = reinterpret_cast<sockaddr*>(&local);
  socklen_t size = sizeof local;
  // The port was left at 0, which lets the system choose a free one; getsockname then tells which.
  // Clients can connect from listen on, even before the thread accepts.
  if (bind(socket_, address, size) != 0 || listen(socket_, 16) != 0 ||
      getsockname(socket_, address, &size) != 0) {
    throw std::runtime_error("the mail listener found no port");
  }
  address_ = "127.0.0.1:" + std::to_string(ntohs(local.sin_port));
  thread_ = std::thread([this] {
    for (int connection; (connection = accept(socket_, nullptr, nullptr)) >= 0;) {
      Serve(connection);
      close(connection);
    }
  });
}

SmtpListener::~SmtpListener() {
  // On Linux this wakes the blocked accept with an error, which ends the loop. The socket is
  // closed only after the join, so the thread never uses a descriptor number that has been given
  // to something else.
  shutdown(socket_, SHUT_RDWR);
  thread_.join();
  close(socket_);
}

std::vector<SmtpListener::Message> SmtpListener::messages() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

void SmtpListener::Refuse(const std::string& command, const std::string& reply) {
  const std::lock_guard lock(mutex_);
  refusals_[command] = reply;
}

void SmtpListener::Serve(int connection) {
  Reply(connection, "220 ready");
  Message message;
  while (const auto line = ReadLine(connection)) {
    const std::lock_guard lock(mutex_);
    const std::string command = line->substr(0, 4);
    std::string reply = "250 ok";
    // A refusal replaces the command's whole handling: a refused DATA reads and keeps no message,
    // and a refused AUTH asks for no login.
    if (refusals_.contains(command)) {
      reply = refusals_[command];
    } else if (command == "EHLO") {
      reply = "250-localhost\r\n250 AUTH LOGIN";
    } else if (command == "AUTH") {
      ReadLogin(connection, message);
      reply = "235 welcome";
    } else if (command == "MAIL") {
      message.from = Between(*line, "<", ">");
    } else if (command == "RCPT") {
      message.recipients.push_back(Between(*line, "<", ">"));
    } else if (command == "DATA") {
      ReadData(connection, message);
      // Kept before the reply goes out, so a client that has its "250 ok" will find the message in
      // messages().
      messages_.push_back(message);
    } else if (command == "QUIT") {
      reply = "221 bye";
    }
    Reply(connection, reply);
  }
}

}  // namespace kestrune
