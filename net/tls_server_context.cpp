/*
 * Builds the server's TLS context from the configured files and wraps accepted sockets in server
 * streams over that context. In a build without TLS, the constructor always throws and Wrap
 * returns a plain stream.
 */
#include "tls_server_context.h"

#include <stdexcept>

namespace TarnLinkNet {
namespace {

#if TARNLINK_NET_TLS
constexpr char kCannotUse[] = "cannot use the ";
constexpr char kCertificateChain[] = "certificate chain ";
constexpr char kPrivateKey[] = "private key ";
constexpr char kClientCa[] = "client CA ";
constexpr char kNoKey[] = "a certificate needs its private key";

// Runs one loading step; a failure names the file.
template <typename Step>
void Load(const char* what, const std::string& path, Step step)
{
    asio::error_code error;
    step(error);
    if (error) {
        throw std::runtime_error(std::string(kCannotUse) + what + path + ": " + error.message());
    }
}
#endif

} // namespace

#if TARNLINK_NET_TLS
TlsServerContext::TlsServerContext(const TarnLink::Net::TlsServerOptions& options)
{
    // The private key is checked before any file is opened, so its absence gets its own message.
    if (options.privateKeyFile.empty()) {
        throw std::runtime_error(kNoKey);
    }
    // The same TLS 1.2 floor and no renegotiation as the client side.
    context_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                         SSL_OP_NO_RENEGOTIATION);
    Load(kCertificateChain, options.certificateChainFile,
         [&](asio::error_code& error) { context_.use_certificate_chain_file(options.certificateChainFile, error); });
    Load(kPrivateKey, options.privateKeyFile, [&](asio::error_code& error) {
        context_.use_private_key_file(options.privateKeyFile, asio::ssl::context::pem, error);
    });
    // A client CA file turns on mutual TLS, which refuses clients that send no certificate or one
    // this CA does not verify.
    if (!options.clientCaFile.empty()) {
        Load(kClientCa, options.clientCaFile,
             [&](asio::error_code& error) { context_.load_verify_file(options.clientCaFile, error); });
        context_.set_verify_mode(asio::ssl::verify_peer | asio::ssl::verify_fail_if_no_peer_cert);
    }
}

// Each stream takes the socket by move and is built over this object's context_.
ServerStream TlsServerContext::Wrap(asio::ip::tcp::socket socket) { return ServerStream(std::move(socket), context_); }
#else
TlsServerContext::TlsServerContext(const TarnLink::Net::TlsServerOptions& /*options*/)
{
    throw std::runtime_error(kNoTlsInThisBuild);
}

ServerStream TlsServerContext::Wrap(asio::ip::tcp::socket socket) { return ServerStream(std::move(socket)); }
#endif

} // namespace TarnLinkNet
