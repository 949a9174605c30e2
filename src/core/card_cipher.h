// Card lines are stored sealed: encrypted and authenticated (AES-256-GCM) under a key derived from
// the shop's card key, d_productkey, each line with a nonce of its own. The card key lives in the
// configuration row of the same database, so sealing keeps the lines of a copy of the card table
// unreadable, not those of a copy of the whole database.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/request_context.h"
#include "platform/database.h"
#include "platform/random.h"

namespace kestrune {

// What pages and mails show for a line that no key at hand opens.
inline constexpr char kUnreadableCard[] = "【卡类信息无法解密】";

// Copies are cheap and safe to share between threads.
class CardCipher {
 public:
  explicit CardCipher(std::string_view card_key);

  // The card key of the request's configuration, for showing and mailing lines.
  static CardCipher Configured(const RequestContext& ctx);

  // The card key as stored now. Writers take it inside their transaction, so that no line is sealed
  // under a key that a settings save has just replaced.
  static CardCipher Stored(Database& db);

  // A different text each time, even for the same line. Throws when the system has no randomness.
  std::string Seal(std::string_view line) const;

  // The line as typed; nothing when it was sealed under another key or has been altered. A line
  // stored before lines were sealed is returned as it is.
  std::optional<std::string> Open(std::string_view stored) const;

  // The line, or kUnreadableCard.
  std::string Show(std::string_view stored) const;

  // Whether the text is a sealed line, as against one stored as typed.
  static bool IsSealed(std::string_view stored);

 private:
  std::array<unsigned char, 32> key_;
};

// Seals every stored line under `to` instead. A line that `from` cannot open stays as it is, since
// no key would read it. Part of the caller's transaction.
void ResealCards(Database& db, const CardCipher& from, const CardCipher& to);

// Draws a card key for a shop that has none, and seals the lines still stored as typed: those of a
// shop from before lines were sealed, a restored copy of one, and the sample's. Doing it again
// changes nothing. Part of the caller's transaction.
void SealStoredCards(Database& db, Random& random);

}  // namespace kestrune
