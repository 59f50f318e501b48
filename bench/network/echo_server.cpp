/*
 * Runs the echo baseline: an acceptor on a loopback port picked by the system, served by one
 * io_context on a thread the server owns. Each accepted socket has Nagle's delay turned off. With
 * TLS, the socket first goes through a server handshake. An EchoSession then loops: it reads a
 * 4-byte big-endian header, reads that many body bytes, and writes header and body back. Each
 * async step captures a shared_ptr to its session, so a session lives while a handler of it is
 * pending and goes away when an error ends its chain.
 */
#include "echo_server.h"

#include <array>
#include <vector>

namespace NetBench {
namespace {

// One connection: read a frame, write it back, again.
template <typename Stream>
class EchoSession : public std::enable_shared_from_this<EchoSession<Stream>> {
public:
    // Takes over the connected stream; the caller starts ReadHeader only once the stream is ready,
    // after the handshake for TLS.
    explicit EchoSession(Stream stream) : stream_(std::move(stream)) {}

    void ReadHeader()
    {
        asio::async_read(stream_, asio::buffer(header_),
                         [self = this->shared_from_this()](const asio::error_code& error, std::size_t) {
                             if (error) {
                                 return;
                             }
                             // Decodes the header big-endian: bytes 00 00 01 00 give a length of
                             // 256.
                             const std::uint32_t length = (std::uint32_t{self->header_[0]} << 24) |
                                                          (std::uint32_t{self->header_[1]} << 16) |
                                                          (std::uint32_t{self->header_[2]} << 8) | self->header_[3];
                             // Resizing reuses the same vector from frame to frame, so its
                             // capacity only grows, up to the largest frame seen.
                             self->body_.resize(length);
                             self->ReadBody();
                         });
    }

    // Lets Accept run the TLS handshake on the session's own stream before the first read.
    Stream& Get() { return stream_; }

private:
    void ReadBody()
    {
        asio::async_read(stream_, asio::buffer(body_),
                         [self = this->shared_from_this()](const asio::error_code& error, std::size_t) {
                             if (!error) {
                                 self->Write();
                             }
                         });
    }

    void Write()
    {
        // Header and body go out in one gathered write, in that order, so the client gets back
        // exactly the frame it sent.
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(header_), asio::buffer(body_)};
        asio::async_write(stream_, buffers,
                          [self = this->shared_from_this()](const asio::error_code& error, std::size_t) {
                              if (!error) {
                                  // The next frame is read only after this one is fully written,
                                  // so a session never has more than one operation in flight.
                                  self->ReadHeader();
                              }
                          });
    }

    Stream stream_;
    std::array<unsigned char, 4> header_{};
    std::vector<unsigned char> body_;
};

} // namespace

EchoServer::EchoServer(const std::string& certificateFile, const std::string& keyFile)
    : useTls_(!certificateFile.empty()), acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
{
    if (useTls_) {
        tls_.use_certificate_chain_file(certificateFile);
        tls_.use_private_key_file(keyFile, asio::ssl::context::pem);
    }
    // Port 0 in the endpoint lets the system choose a free port; it is read back here so Port()
    // can tell clients where to connect.
    port_ = acceptor_.local_endpoint().port();
    Accept();
    // Accept is queued before run() starts, so the io_context has work and does not return at
    // once; every handler then runs on this one thread.
    thread_ = std::thread([this] { io_.run(); });
}

EchoServer::~EchoServer()
{
    // Stopping makes run() return even with sessions pending, so the join cannot wait on open
    // connections.
    io_.stop();
    thread_.join();
}

void EchoServer::Accept()
{
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error) {
            return;
        }
        // Without Nagle's algorithm, small echoed frames leave at once instead of waiting to be
        // coalesced, which would inflate the measured latency.
        socket.set_option(asio::ip::tcp::no_delay(true));
        if (useTls_) {
            using TlsStream = asio::ssl::stream<asio::ip::tcp::socket>;
            auto session = std::make_shared<EchoSession<TlsStream>>(TlsStream(std::move(socket), tls_));
            // The handler's copy of session keeps it alive through the handshake; if the handshake
            // fails, the last reference is dropped.
            session->Get().async_handshake(asio::ssl::stream_base::server, [session](const asio::error_code& shake) {
                if (!shake) {
                    session->ReadHeader();
                }
            });
        } else {
            std::make_shared<EchoSession<asio::ip::tcp::socket>>(std::move(socket))->ReadHeader();
        }
        // Re-arms the accept for the next client; after an accept error the chain ends and no
        // further connections are taken.
        Accept();
    });
}

} // namespace NetBench
