#ifndef TARNLINK_NET_SERVER_CONNECTION_H
#define TARNLINK_NET_SERVER_CONNECTION_H

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "protocol.h"
#include "server_stream.h"

namespace TarnLinkNet {

class ServerConnection;
using ConnectionPointer = std::shared_ptr<ServerConnection>;

// "tcp://ADDRESS:PORT" of the socket's other side, for the server's log.
std::string DescribePeer(const asio::ip::tcp::socket& socket);

// What the server makes of a proof.
struct HelloVerdict {
    bool accepted = false;
    TarnLink::Net::Role role = TarnLink::Net::Role::kControl;
    // How long the refusal waits (repeated failures from one address).
    std::chrono::milliseconds delay{0};
};

// What a connection needs from its server. Every call comes on the server's
// network thread.
class ConnectionOwner {
public:
    virtual ~ConnectionOwner() = default;
    // Has the device answer request; the answer must come back through
    // connection->Deliver on the network thread.
    virtual void Serve(const ConnectionPointer& connection, Bytes request) = 0;
    // Gives the connection the device's lock, now or when it is free, through
    // connection->LockGranted.
    virtual void RequestLock(const ConnectionPointer& connection) = 0;
    virtual void ReleaseLock(const ConnectionPointer& connection) = 0;
    virtual bool NeedsToken() = 0;
    virtual HelloVerdict CheckProof(const ServerConnection& connection, const Bytes& proof) = 0;
    virtual void Closed(const ConnectionPointer& connection, const std::string& reason) = 0;
    virtual void Log(const std::string& message) = 0;
};

struct ConnectionTimes {
    std::uint32_t idleTimeoutMillisec = 0;
    std::uint32_t handshakeTimeoutMillisec = 0;
};

// One client's connection to the device server: reads frames one at a time
// and answers each (but an unlock) before reading the next. A connection
// proves itself by its hello on a server with tokens, by its first complete
// request on one without; until then it may be closed to make room, and it
// is closed when the handshake time runs out. It closes itself on a protocol
// error, an I/O error, or when no complete request arrives within the idle
// time.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(ServerStream stream, std::uint64_t number, ConnectionTimes times, ConnectionOwner& owner);

    void Start();
    void Deliver(Bytes answer);
    void LockGranted();
    void Close(const std::string& reason);

    std::uint64_t Number() const { return number_; }
    const std::string& Peer() const { return peer_; }
    // The peer's address without its port: what repeated failures are counted by.
    const std::string& PeerAddress() const { return peerAddress_; }
    bool Proven() const { return proven_; }
    const Bytes& ServerNonce() const { return serverNonce_; }
    const Bytes& ClientNonce() const { return clientNonce_; }

private:
    void ArmHandshakeTimer();
    void AwaitRequest();
    void ReadBody(std::uint32_t word);
    void ArmIdleTimer();
    void OnPacket(Bytes packet);
    void OnControl(const Bytes& payload);
    void OnHello(const ControlFrame& hello);
    void OnProof(const ControlFrame& proof);
    void OnLock();
    void Admit(TarnLink::Net::Role role);
    void Refuse(Refusal reason);
    // Writes a whole frame, then reads the next request (or closes, with reason).
    void Write(Bytes frame, const std::string& closeReason = std::string());

    ServerStream stream_;
    asio::steady_timer idleTimer_;
    asio::steady_timer handshakeTimer_;
    const std::uint64_t number_;
    const ConnectionTimes times_;
    ConnectionOwner& owner_;
    std::string peer_;
    std::string peerAddress_;
    FrameHeader header_{};
    Bytes request_;
    Bytes outgoing_;
    // Frames that go out with the next write (a grant of the lock).
    Bytes heldBack_;
    Bytes serverNonce_;
    Bytes clientNonce_;
    TarnLink::Net::Role role_ = TarnLink::Net::Role::kControl;
    bool awaitingRequest_ = false;
    bool closed_ = false;
    bool proven_ = false;
    bool admitted_ = false;
    bool awaitingProof_ = false;
};

} // namespace TarnLinkNet

#endif
