/*
 * Derives a key from the card key, and seals and opens card lines with it. Seal packs nonce,
 * ciphertext and tag into one base64 text behind a prefix, and Open takes it apart by the same
 * offsets. The two procedures at the end rewrite stored lines in bulk, each within the caller's
 * transaction, so that the key and the lines sealed under it change together.
 */
#include "core/card_cipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "core/config.h"

namespace kestrune {
namespace {

// Marks a sealed line and names the way it was sealed: the key's derivation, the cipher, and the
// layout nonce | ciphertext | tag in base64 after it. A card number does not start with a dollar.
constexpr std::string_view kSealedPrefix = "$kc1$";
// Goes into every derived key: another text here would leave the lines already sealed unreadable.
constexpr std::string_view kKeyContext = "kestrune card line key 1";
// 12 bytes is OpenSSL's default nonce length for GCM, which is why no call below sets it. The
// length is also part of the stored layout.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

constexpr SqlName kCards = "Kestrune_ProductVirtual";

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("card lines: " + what); }

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

struct FreeCipherContext {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, FreeCipherContext>;

std::string EncodeBase64(std::string_view bytes) {
  // Four characters for every three bytes begun, and one more for the zero byte that
  // EVP_EncodeBlock appends. 28 bytes need 40 characters in a buffer of 41, and the resize drops
  // the extra one.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  text.resize(EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int size = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
  if (size < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as data. 40 characters ending in "==" come back as 30 bytes, of
  // which 28 are real.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  bytes.resize(size - padding);
  return bytes;
}

// HKDF-SHA256 without salt: the card key is the secret, the context keeps the derived key to this
// one use.
std::array<unsigned char, 32> DeriveKey(std::string_view card_key) {
  static constexpr char kNone[] = "";
  char* const secret = const_cast<char*>(card_key.empty() ? kNone : card_key.data());
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, secret, card_key.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(kKeyContext.data()),
                                        kKeyContext.size()),
      OSSL_PARAM_construct_end()};
  EVP_KDF* const kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  EVP_KDF_CTX* const context = EVP_KDF_CTX_new(kdf);
  // The context holds a reference of its own, so the KDF can be released here. A failed fetch
  // gives a null context, which the check below catches.
  EVP_KDF_free(kdf);
  std::array<unsigned char, 32> key{};
  const bool derived = context && EVP_KDF_derive(context, key.data(), key.size(), params) == 1;
  EVP_KDF_CTX_free(context);
  if (!derived) Fail("cannot derive the key");
  return key;
}

}  // namespace

CardCipher::CardCipher(std::string_view card_key) : key_(DeriveKey(card_key)) {}

CardCipher CardCipher::Configured(const RequestContext& ctx) {
  return CardCipher(ctx.config().Text("d_productkey"));
}

CardCipher CardCipher::Stored(Database& db) {
  db.RequireTransaction();
  return CardCipher(ReadConfig(db).Text("d_productkey"));
}

std::string CardCipher::Seal(std::string_view line) const {
  const int size = static_cast<int>(line.size());
  // A line of 10 bytes makes a box of 38: the nonce at 0, the ciphertext at 12 and the tag at 22.
  // GCM does not pad, so the ciphertext is as long as the line.
  std::string box(kNonceSize + size + kTagSize, '\0');
  unsigned char* const nonce = Bytes(box);
  unsigned char* const sealed = nonce + kNonceSize;
  if (RAND_bytes(nonce, kNonceSize) != 1) Fail("no random bytes available");
  const CipherContext context(EVP_CIPHER_CTX_new());
  int written = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
      EVP_EncryptUpdate(context.get(), sealed, &written, Bytes(line), size) != 1 ||
      EVP_EncryptFinal_ex(context.get(), sealed + written, &written) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, sealed + size) != 1) {
    Fail("cannot seal a line");
  }
  return std::string(kSealedPrefix) + EncodeBase64(box);
}

std::optional<std::string> CardCipher::Open(std::string_view stored) const {
  if (!IsSealed(stored)) return std::string(stored);
  std::optional<std::string> box = DecodeBase64(stored.substr(kSealedPrefix.size()));
  // A shorter box cannot hold a nonce and a tag, and would make the size below negative. Exactly
  // 28 bytes is a sealed empty line.
  if (!box || box->size() < kNonceSize + kTagSize) return std::nullopt;
  const int size = static_cast<int>(box->size()) - kNonceSize - kTagSize;
  unsigned char* const nonce = Bytes(*box);
  unsigned char* const sealed = nonce + kNonceSize;
  std::string line(size, '\0');
  const CipherContext context(EVP_CIPHER_CTX_new());
  int written = 0;
  // The update step writes text into `line` before anything is verified. Only the final step
  // compares the tag, which must be set by then, so `line` is returned only after all of them
  // succeed.
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
      EVP_DecryptUpdate(context.get(), Bytes(line), &written, sealed, size) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, sealed + size) != 1 ||
      EVP_DecryptFinal_ex(context.get(), Bytes(line) + written, &written) != 1) {
    return std::nullopt;
  }
  return line;
}

std::string CardCipher::Show(std::string_view stored) const {
  return Open(stored).value_or(kUnreadableCard);
}

bool CardCipher::IsSealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }

void ResealCards(Database& db, const CardCipher& from, const CardCipher& to) {
  db.RequireTransaction();
  for (const DbRow& card :
       db.Query("select d_id, d_memo from ? where d_memo is not null", kCards)) {
    const std::optional<std::string> line = from.Open(card.Text("d_memo"));
    // A line stored as typed opens as itself, so it is sealed here too.
    if (line) db.Update(kCards, card.id(), {{"d_memo", to.Seal(*line)}});
  }
}

void SealStoredCards(Database& db, Random& random) {
  db.RequireTransaction();
  const DbRow config = ReadConfig(db);
  std::string key = config.Text("d_productkey");
  if (key.empty()) {
    // The alphabet leaves out I, O, l, 0 and 1, which are easily misread.
    key = random.Text(32, "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    // Falls back to an insert when the update reports no configuration row to change.
    if (!db.Update("Kestrune_Config", config.id(), {{"d_productkey", key}})) {
      db.Insert("Kestrune_Config", {{"d_productkey", key}});
    }
  }
  const CardCipher cipher(key);
  for (const DbRow& card : db.Query("select d_id, d_memo from ? where d_memo not like ?", kCards,
                                    std::string(kSealedPrefix) + "%")) {
    const std::string line = card.Text("d_memo");
    // Checks the prefix exactly before writing: a line sealed twice would open to sealed text,
    // since Open removes one layer.
    if (!CardCipher::IsSealed(line)) db.Update(kCards, card.id(), {{"d_memo", cipher.Seal(line)}});
  }
}

}  // namespace kestrune
