/*
 * Provides HMAC-SHA256 and random bytes without OpenSSL. The HMAC is built by hand on the portable
 * Sha256 class: the key is fitted to one 64-byte block, then two nested hashes are taken with the
 * inner and outer pads. Random bytes come from std::random_device.
 */
#include <algorithm>
#include <random>

#include "crypto.h"
#include "platform/portable/sha256.h"

namespace TarnLinkNet {
namespace {

constexpr unsigned char kInnerPad = 0x36;
constexpr unsigned char kOuterPad = 0x5c;

Sha256::Digest HashOf(const Bytes& data)
{
    Sha256 hash;
    hash.Update(data.data(), data.size());
    return hash.Finish();
}

} // namespace

Bytes HmacSha256(const Bytes& key, const Bytes& message)
{
    Bytes block(Sha256::kBlockLength, 0);
    // A key longer than a block is hashed to 32 bytes first; any shorter key is padded with zeros
    // to the 64-byte block.
    if (key.size() > Sha256::kBlockLength) {
        const Sha256::Digest keyDigest = HashOf(key);
        std::copy(keyDigest.begin(), keyDigest.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    Bytes inner(Sha256::kBlockLength);
    Bytes outer(Sha256::kBlockLength);
    // Each key byte XORed with 0x36 forms the inner pad and with 0x5c the outer pad.
    for (std::size_t i = 0; i < Sha256::kBlockLength; ++i) {
        inner[i] = static_cast<unsigned char>(block[i] ^ kInnerPad);
        outer[i] = static_cast<unsigned char>(block[i] ^ kOuterPad);
    }
    Sha256 innerHash;
    innerHash.Update(inner.data(), inner.size());
    innerHash.Update(message.data(), message.size());
    const Sha256::Digest innerDigest = innerHash.Finish();
    Sha256 outerHash;
    outerHash.Update(outer.data(), outer.size());
    // The result is H(outer pad, H(inner pad, message)).
    outerHash.Update(innerDigest.data(), innerDigest.size());
    const Sha256::Digest digest = outerHash.Finish();
    return Bytes(digest.begin(), digest.end());
}

// The runtime's random_device draws from the system's cryptographic source
// (RtlGenRandom, through rand_s) on Windows.
Bytes RandomBytes(std::size_t count)
{
    std::random_device source;
    Bytes bytes(count);
    for (unsigned char& byte : bytes) {
        // One draw per byte; only the low eight bits are kept.
        byte = static_cast<unsigned char>(source() & 0xFFu);
    }
    return bytes;
}

} // namespace TarnLinkNet
