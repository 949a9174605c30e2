/*
 * Hashes a text by way of its code page 936 bytes, so the digest of Chinese text differs from one
 * taken over its UTF-8 bytes.
 */
#include "core/md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <array>
#include <stdexcept>

#include "platform/code_page.h"

namespace kestrune {

std::string HashMd5(std::string_view text) {
  const std::string bytes = ToGbk(text);
  std::array<unsigned char, MD5_DIGEST_LENGTH> digest;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
    throw std::runtime_error("MD5 is not available");
  }
  // Two digits per byte keep leading zeros: 5 prints as "05".
  return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace kestrune
