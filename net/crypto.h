#ifndef TARNLINK_NET_CRYPTO_H
#define TARNLINK_NET_CRYPTO_H

// The few cryptographic primitives the hello needs. Each system's backend
// (platform/openssl, platform/windows) provides HmacSha256 and RandomBytes.

#include "frame.h"

namespace TarnLinkNet {

Bytes HmacSha256(const Bytes& key, const Bytes& message);
// count bytes from the system's cryptographic random source.
Bytes RandomBytes(std::size_t count);
// Compares without stopping at the first difference, so that the time taken
// tells nothing of where a guessed proof goes wrong.
bool ConstantTimeEqual(const Bytes& left, const Bytes& right);

} // namespace TarnLinkNet

#endif
