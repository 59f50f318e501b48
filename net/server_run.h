#ifndef TARNLINK_NET_SERVER_RUN_H
#define TARNLINK_NET_SERVER_RUN_H

#include <asio.hpp>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "hello_throttle.h"
#include "server_connection.h"
#include "tls_server_context.h"
#include "tarnlink/TarnNetwork.h"

namespace TarnLinkNet {

// One run of a device server, from Start to Stop: the listener and the
// connections on a network thread, the device's exchanges on a device thread
// of their own so that a slow answer never stalls the network. The lock that
// a connection may hold over the device is kept here, on the network thread:
// while one holds it, the others' packets and locks wait in order.
class ServerRun : public ConnectionOwner {
public:
    // Listens at once; throws std::runtime_error when it cannot, or when the
    // options would put an unprotected device on the network.
    ServerRun(TarnLink::TarnConduit& device, const TarnLink::Net::DeviceServerOptions& options);
    // Closes everything and waits for the exchange under way.
    ~ServerRun() override;
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    std::uint16_t Port() const { return port_; }
    std::size_t ConnectionCount() const { return connectionCount_; }
    void SetTokens(std::vector<TarnLink::Net::AccessToken> tokens);

    void Serve(const ConnectionPointer& connection, Bytes request) override;
    void RequestLock(const ConnectionPointer& connection) override;
    void ReleaseLock(const ConnectionPointer& connection) override;
    bool NeedsToken() override;
    HelloVerdict CheckProof(const ServerConnection& connection, const Bytes& proof) override;
    void Closed(const ConnectionPointer& connection, const std::string& reason) override;
    void Log(const std::string& message) override;

private:
    // A packet or a lock request that waits for another connection's lock.
    struct Waiting {
        ConnectionPointer connection;
        bool wantsLock = false;
        Bytes packet;
    };
    using TokenList = std::vector<TarnLink::Net::AccessToken>;

    void Listen();
    void Accept();
    void Admit(asio::ip::tcp::socket socket);
    bool MakeRoom();
    void CloseEverything();
    void Dispatch(const ConnectionPointer& connection, Bytes request);
    void Grant(const ConnectionPointer& connection);
    void RenewLease();
    void ServeWaiting();
    Bytes AnswerOfDevice(const Bytes& request);

    TarnLink::TarnConduit& device_;
    const TarnLink::Net::DeviceServerOptions options_;
    asio::io_context io_;
    std::unique_ptr<TlsServerContext> tls_;
    asio::ip::tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    std::set<ConnectionPointer> connections_;
    std::atomic<std::size_t> connectionCount_{0};
    std::atomic<bool> stopping_{false};
    std::uint64_t nextNumber_ = 1;
    std::uint16_t port_ = 0;
    std::mutex tokensMutex_;
    std::shared_ptr<const TokenList> tokens_;
    HelloThrottle throttle_;
    ConnectionPointer lockHolder_;
    asio::steady_timer lease_{io_};
    std::deque<Waiting> waiting_;
    asio::thread_pool deviceThread_{1};
    std::thread networkThread_;
};

} // namespace TarnLinkNet

#endif
