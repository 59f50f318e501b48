/*
 * Provides the two primitives the hello needs, HMAC-SHA256 and random bytes, on OpenSSL. Each
 * throws std::runtime_error when its library call reports failure.
 */
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <stdexcept>

#include "crypto.h"

namespace TarnLinkNet {
namespace {

constexpr char kHmacFailed[] = "HMAC-SHA256 failed";
constexpr char kRandomFailed[] = "the system's random source failed";

} // namespace

Bytes HmacSha256(const Bytes& key, const Bytes& message)
{
    // Sized for the largest digest OpenSSL may write, then cut to the length it reports, 32 bytes
    // for SHA-256.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), digest.data(),
             &length) == nullptr) {
        throw std::runtime_error(kHmacFailed);
    }
    digest.resize(length);
    return digest;
}

Bytes RandomBytes(std::size_t count)
{
    Bytes bytes(count);
    // RAND_bytes returns 1 only on success.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error(kRandomFailed);
    }
    return bytes;
}

} // namespace TarnLinkNet
