/*
 * Opens a plain TCP connection, sends bytes as they are given and collects what comes back. The
 * socket lives as long as the object.
 */
#include "support/socket_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/text.h"

namespace kestrune {

SocketClient::SocketClient(const std::string& address)
    : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  const sockaddr_in peer = {
      .sin_family = AF_INET,
      .sin_port = htons(static_cast<std::uint16_t>(std::stoi(AfterLast(address, ':')))),
      .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    // The destructor does not run when a constructor throws.
    close(socket_);
    throw std::runtime_error("cannot connect to " + address);
  }
}

SocketClient::~SocketClient() { close(socket_); }

void SocketClient::Send(std::string_view bytes) const {
  send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string SocketClient::Receive(std::string_view end) const {
  std::string received;
  // Searching all that has arrived finds an `end` split over two reads. Bytes after it are
  // returned too, not kept for the next call.
  while (end.empty() || !Contains(received, end)) {
    char bytes[4096];
    const ssize_t count = recv(socket_, bytes, sizeof bytes, 0);
    if (count <= 0) break;
    received.append(bytes, static_cast<std::size_t>(count));
  }
  return received;
}

}  // namespace kestrune
