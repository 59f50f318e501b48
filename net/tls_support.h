#ifndef TARNLINK_NET_TLS_SUPPORT_H
#define TARNLINK_NET_TLS_SUPPORT_H

// Whether this build has TLS: it does where OpenSSL is at hand (the build
// defines TARNLINK_NET_TLS=1); the Windows build goes without.

#include <asio.hpp>

#if TARNLINK_NET_TLS
#    include <asio/ssl.hpp>
#endif

namespace TarnLinkNet {

#if TARNLINK_NET_TLS
constexpr bool kTlsAvailable = true;
using TlsStream = asio::ssl::stream<asio::ip::tcp::socket>;
#else
constexpr bool kTlsAvailable = false;
#endif

// The message for a TLS option or address in a build without TLS.
extern const char kNoTlsInThisBuild[];

} // namespace TarnLinkNet

#endif
