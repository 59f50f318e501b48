#ifndef TARNLINK_NET_TLS_SERVER_CONTEXT_H
#define TARNLINK_NET_TLS_SERVER_CONTEXT_H

#include "server_stream.h"
#include "tarnlink/TarnNetwork.h"

namespace TarnLinkNet {

// The server's certificate, key and client CA, loaded once per run: TLS 1.2
// at least, the library's default ciphers, no renegotiation.
class TlsServerContext {
public:
    // Throws std::runtime_error naming the file that cannot be used, or, in
    // a build without TLS, saying so.
    explicit TlsServerContext(const TarnLink::Net::TlsServerOptions& options);

    ServerStream Wrap(asio::ip::tcp::socket socket);

private:
#if TARNLINK_NET_TLS
    asio::ssl::context context_{asio::ssl::context::tls_server};
#endif
};

} // namespace TarnLinkNet

#endif
