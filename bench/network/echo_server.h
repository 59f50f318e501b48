#ifndef TARNLINK_BENCH_NETWORK_ECHO_SERVER_H
#define TARNLINK_BENCH_NETWORK_ECHO_SERVER_H

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace NetBench {

// The baseline: the least a server of the same framing can do. It answers
// each frame (a 4-byte big-endian length, then the bytes) with the same
// frame, plain or over TLS, on one thread of its own.
class EchoServer {
public:
    // tls: with this certificate and key; empty paths: plain TCP.
    EchoServer(const std::string& certificateFile, const std::string& keyFile);
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    std::uint16_t Port() const { return port_; }

private:
    void Accept();

    asio::io_context io_;
    asio::ssl::context tls_{asio::ssl::context::tls_server};
    bool useTls_ = false;
    asio::ip::tcp::acceptor acceptor_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

} // namespace NetBench

#endif
