#include "platform/mailer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "platform/code_page.h"
#include "platform/curl_transfer.h"

namespace kestrune {
namespace {

constexpr std::chrono::seconds kTimeout{20};
constexpr std::size_t kBodyBytesPerLine = 57;     // 76 characters of Base64
constexpr std::size_t kSubjectBytesPerWord = 36;  // keeps a header line within 76 characters

bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

// Printable ASCII without blanks and without any of `forbidden`.
bool IsToken(std::string_view text, std::string_view forbidden) {
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return IsPrintable(c) && c != ' ' && forbidden.find(c) == std::string_view::npos;
  });
}

bool IsAddress(std::string_view text) { return IsToken(text, "<>(),;:\\\""); }

std::string Base64(std::string_view bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (std::size_t k = 0; k < count; ++k) group |= (bytes[i + k] & 0xFFu) << (16 - 8 * k);
    for (std::size_t k = 0; k < 4; ++k)
      text += k <= count ? kDigits[group >> (18 - 6 * k) & 63] : '=';
  }
  return text;
}

// Encoded words, each holding whole characters. Line breaks become blanks.
std::string EncodeSubject(std::string subject) {
  std::ranges::replace(subject, '\r', ' ');
  std::ranges::replace(subject, '\n', ' ');
  const std::string bytes = ToGbk(subject);
  std::string header;
  for (std::size_t begin = 0, end = 0; begin < bytes.size(); begin = end) {
    while (end < bytes.size() && end - begin < kSubjectBytesPerWord) {
      end += static_cast<unsigned char>(bytes[end]) > 0x80 ? 2 : 1;
    }
    if (begin > 0) header += "\r\n ";
    header += "=?gb2312?B?" + Base64(bytes.substr(begin, end - begin)) + "?=";
  }
  return header;
}

std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm fields = {};
  gmtime_r(&now, &fields);
  char text[40];
  return {text, std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &fields)};
}

std::string MessageId(const Mail& mail) {
  std::random_device random;
  char unique[33];
  std::snprintf(unique, sizeof unique, "%08x%08x%08x%08x", random(), random(), random(), random());
  return "<" + std::string(unique) + "@" + mail.from.substr(mail.from.rfind('@') + 1) + ">";
}

std::string Compose(const Mail& mail) {
  std::string message = "Date: " + DateHeader() + "\r\n";
  message += "Message-ID: " + MessageId(mail) + "\r\n";
  message += "From: <" + mail.from + ">\r\n";
  message += "To: <" + mail.to + ">\r\n";
  message += "Subject: " + EncodeSubject(mail.subject) + "\r\n";
  if (mail.urgent) message += "Importance: high\r\nX-Priority: 1\r\n";
  message +=
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/html; charset=gb2312\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n";
  const std::string body = ToGbk(mail.html_body);
  for (std::size_t i = 0; i < body.size(); i += kBodyBytesPerLine) {
    message += Base64(std::string_view(body).substr(i, kBodyBytesPerLine)) + "\r\n";
  }
  return message;
}

std::size_t SendMessageBytes(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto& unsent = *static_cast<std::string_view*>(data);
  const std::size_t copied = unsent.copy(buffer, size * count);
  unsent.remove_prefix(copied);
  return copied;
}

// libcurl's error text gives a refusal's number at best; the shopkeeper needs the server's words.
std::size_t NoteRefusal(char* bytes, std::size_t, std::size_t count, void* data) {
  auto& refusal = *static_cast<std::string*>(data);
  const std::string_view reply(bytes, count);
  if (reply.starts_with('4') || reply.starts_with('5')) {
    refusal.clear();
    std::ranges::copy_if(reply, std::back_inserter(refusal), IsPrintable);
  }
  return count;
}

class SmtpMailer final : public Mailer {
 public:
  std::optional<std::string> Send(const Mail& mail) override {
    if (!IsToken(mail.server, "/\\@?#")) return "invalid mail server";
    if (!IsAddress(mail.from)) return "invalid sender address";
    if (!IsAddress(mail.to)) return "invalid recipient address";

    const std::string message = Compose(mail);
    std::string_view unsent = message;
    std::string refusal;
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(
        curl_slist_append(nullptr, mail.to.c_str()), curl_slist_free_all);

    const char* scheme = mail.server.ends_with(":465") ? "smtps://" : "smtp://";
    CurlTransfer transfer(scheme + mail.server, "smtp,smtps", kTimeout);
    transfer.Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!mail.user.empty()) {
      transfer.Set(CURLOPT_USERNAME, mail.user.c_str());
      transfer.Set(CURLOPT_PASSWORD, mail.password.c_str());
    }
    transfer.Set(CURLOPT_MAIL_FROM, mail.from.c_str());
    transfer.Set(CURLOPT_MAIL_RCPT, recipients.get());
    transfer.Set(CURLOPT_UPLOAD, 1L);
    transfer.Set(CURLOPT_READFUNCTION, SendMessageBytes);
    transfer.Set(CURLOPT_READDATA, &unsent);
    transfer.Set(CURLOPT_HEADERFUNCTION, NoteRefusal);
    transfer.Set(CURLOPT_HEADERDATA, &refusal);

    const auto failure = transfer.Perform();
    return failure && !refusal.empty() ? refusal : failure;
  }
};

}  // namespace

std::unique_ptr<Mailer> MakeSmtpMailer() { return std::make_unique<SmtpMailer>(); }

}  // namespace kestrune
