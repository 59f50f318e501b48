#ifndef TARNLINK_NET_SERVER_STREAM_H
#define TARNLINK_NET_SERVER_STREAM_H

#include <memory>

#include "tls_support.h"

namespace TarnLinkNet {

// A server's side of one connection: the socket itself, or TLS over it. The
// operations take the same handlers either way.
class ServerStream {
public:
    explicit ServerStream(asio::ip::tcp::socket socket) : plain_(std::move(socket)) {}
#if TARNLINK_NET_TLS
    ServerStream(asio::ip::tcp::socket socket, asio::ssl::context& context)
        : plain_(socket.get_executor()), tls_(std::make_unique<TlsStream>(std::move(socket), context))
    {
    }
#endif

    asio::ip::tcp::socket& Socket()
    {
#if TARNLINK_NET_TLS
        if (tls_ != nullptr) {
            return tls_->next_layer();
        }
#endif
        return plain_;
    }

    // Bytes of the peer's that have arrived and wait to be read (decrypted
    // ones, for TLS).
    std::size_t BufferedBytes()
    {
#if TARNLINK_NET_TLS
        if (tls_ != nullptr) {
            const int pending = SSL_pending(tls_->native_handle());
            return pending > 0 ? static_cast<std::size_t>(pending) : 0;
        }
#endif
        asio::error_code error;
        const std::size_t available = plain_.available(error);
        return error ? 0 : available;
    }

    // The TLS handshake; at once, without error, for a plain connection.
    template <typename Handler>
    void Handshake(Handler handler)
    {
#if TARNLINK_NET_TLS
        if (tls_ != nullptr) {
            tls_->async_handshake(asio::ssl::stream_base::server, std::move(handler));
            return;
        }
#endif
        asio::post(plain_.get_executor(), [handler = std::move(handler)]() mutable { handler(asio::error_code()); });
    }

    template <typename Buffers, typename Handler>
    void Read(const Buffers& buffers, Handler handler)
    {
        WithStream([&](auto& stream) { asio::async_read(stream, buffers, std::move(handler)); });
    }

    template <typename Buffers, typename Handler>
    void Write(const Buffers& buffers, Handler handler)
    {
        WithStream([&](auto& stream) { asio::async_write(stream, buffers, std::move(handler)); });
    }

    // Closes the socket at once: a TLS goodbye would wait on a peer that may
    // never read it.
    void Close()
    {
        asio::error_code ignored;
        Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
    }

private:
    // Runs operation on the stream the connection reads and writes: TLS when
    // it has it, the socket otherwise.
    template <typename Operation>
    void WithStream(Operation operation)
    {
#if TARNLINK_NET_TLS
        if (tls_ != nullptr) {
            operation(*tls_);
            return;
        }
#endif
        operation(plain_);
    }

    asio::ip::tcp::socket plain_;
#if TARNLINK_NET_TLS
    std::unique_ptr<TlsStream> tls_;
#endif
};

} // namespace TarnLinkNet

#endif
