/*
 * Runs one device server over asio. The constructor binds the listening address, starts the accept
 * loop and runs the io_context on a network thread. Device exchanges go to a one-thread pool, so a
 * slow device never holds up socket work. Accepted sockets become ServerConnection objects, which
 * call back into Serve, RequestLock, ReleaseLock, CheckProof and Closed. The connection set, the
 * lock holder, its lease timer and the waiting queue are used only from handlers on the network
 * thread; the token list is the one piece kept behind a mutex. The destructor runs CloseEverything
 * on the network thread and waits for it before joining both threads.
 */
#include "server_run.h"

#include <future>
#include <stdexcept>

#include "crypto.h"
#include "status_answer.h"

namespace TarnLinkNet {
namespace {

constexpr char kCannotListen[] = "cannot listen on ";
constexpr char kNoAddress[] = "the address resolves to nothing";
constexpr char kAcceptFailed[] = "accepting a connection failed: ";
constexpr char kConnection[] = "connection ";
constexpr char kFrom[] = " from ";
constexpr char kOpened[] = " opened (";
constexpr char kOpen[] = " open)";
constexpr char kRefused[] = "refused a connection from ";
constexpr char kAlreadyOpen[] = ": already open: ";
constexpr char kClosed[] = " closed: ";
constexpr char kServerStopping[] = "the server stops";
constexpr char kDeviceThrew[] = "the device failed to answer: ";
constexpr char kGaveWay[] = "gave way to a new connection before proving itself";
constexpr char kLeaseBegin[] = "held the lock without a packet for ";
constexpr char kLeaseEnd[] = " ms (the lease)";
constexpr char kNotLoopbackBegin[] = "will not listen on ";
constexpr char kNotLoopbackEnd[] =
    ", which is not a loopback address, without TLS and tokens (or insecure, to take the risk)";
constexpr char kSlowing[] = "slowing the hellos of ";
// Pause between a failed accept and the next attempt; the loop resumes only if this timer fires
// without being cancelled.
constexpr auto kAcceptRetryDelay = std::chrono::milliseconds(100);

// On Windows the option would let a second server take the same port; on the
// other systems it only lets a restarted server take it back at once.
#if defined(_WIN32)
constexpr bool kReuseListeningAddress = false;
#else
constexpr bool kReuseListeningAddress = true;
#endif

// Holds the device's lock for the exchange, as the library holds a conduit's.
class DeviceLock {
public:
    // Locks in the constructor and unlocks in the destructor, so a Transmit that throws still
    // unlocks the device; copying is deleted so the unlock happens once.
    explicit DeviceLock(TarnLink::TarnConduit& device) : device_(device) { device_.Lock(); }
    ~DeviceLock() { device_.Unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    TarnLink::TarnConduit& device_;
};

} // namespace

// tls_ must exist before Listen, which checks it for the guarded case. Listen throws before the
// network thread starts, so a failed constructor leaves no thread to join.
ServerRun::ServerRun(TarnLink::TarnConduit& device, const TarnLink::Net::DeviceServerOptions& options)
    : device_(device), options_(options), tokens_(std::make_shared<const TokenList>(options.tokens))
{
    if (options_.tls.Enabled()) {
        tls_ = std::make_unique<TlsServerContext>(options_.tls);
    }
    Listen();
    Accept();
    // Started last; run() keeps going while an accept, timer or connection operation is pending,
    // until the destructor stops it.
    networkThread_ = std::thread([this] { io_.run(); });
}

ServerRun::~ServerRun()
{
    // Set first, so accept handlers and device jobs that run after this return at once instead of
    // starting new work.
    stopping_ = true;
    std::promise<void> everythingClosed;
    // Posted because the connection set and the acceptor are only touched on the network thread;
    // the promise lets the destructor wait until every connection has been told to close.
    asio::post(io_, [this, &everythingClosed] {
        CloseEverything();
        everythingClosed.set_value();
    });
    everythingClosed.get_future().wait();
    // Waits for the device exchange already under way; jobs queued behind it see stopping_ and
    // return without touching the device.
    deviceThread_.join();
    // Stopped explicitly because handlers still pending on connections could otherwise keep run()
    // from returning.
    io_.stop();
    networkThread_.join();
}

void ServerRun::Listen()
{
    const TarnLink::Net::TcpAddress& listen = options_.listen;
    asio::error_code error;
    asio::ip::tcp::resolver resolver(io_);
    // passive asks for addresses to bind to; numeric_service keeps the port from being looked up
    // as a service name.
    const auto endpoints =
        resolver.resolve(listen.host, std::to_string(listen.port),
                         asio::ip::tcp::resolver::passive | asio::ip::tcp::resolver::numeric_service, error);
    if (!error && endpoints.empty()) {
        throw std::runtime_error(kCannotListen + listen.ToUrl() + ": " + kNoAddress);
    }
    if (!error) {
        // Only the first resolved endpoint is used.
        const asio::ip::tcp::endpoint endpoint = endpoints.begin()->endpoint();
        const bool guarded = tls_ != nullptr && !options_.tokens.empty();
        if (!endpoint.address().is_loopback() && !guarded && !options_.insecure) {
            throw std::runtime_error(kNotLoopbackBegin + listen.ToUrl() + kNotLoopbackEnd);
        }
        acceptor_.open(endpoint.protocol(), error);
        if (!error && kReuseListeningAddress) {
            acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
        }
        if (!error) {
            acceptor_.bind(endpoint, error);
        }
        if (!error) {
            acceptor_.listen(asio::socket_base::max_listen_connections, error);
        }
    }
    if (error) {
        throw std::runtime_error(kCannotListen + listen.ToUrl() + ": " + error.message());
    }
    // Read back from the socket, so a requested port 0 reports the port the system chose.
    port_ = acceptor_.local_endpoint().port();
}

void ServerRun::Accept()
{
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        // operation_aborted comes when CloseEverything closes the acceptor; no new accept is
        // started, so the loop ends.
        if (stopping_ || error == asio::error::operation_aborted) {
            return;
        }
        if (error) {
            // Out of descriptors, say: wait a little rather than spin.
            Log(kAcceptFailed + error.message());
            // A cancel from CloseEverything gives waitError, so Accept is not re-armed during
            // shutdown.
            acceptRetry_.expires_after(kAcceptRetryDelay);
            acceptRetry_.async_wait([this](const asio::error_code& waitError) {
                if (!waitError) {
                    Accept();
                }
            });
            return;
        }
        Admit(std::move(socket));
        // Re-armed only after Admit, so one accept is pending at a time.
        Accept();
    });
}

void ServerRun::Admit(asio::ip::tcp::socket socket)
{
    // At the limit, MakeRoom closes the oldest connection that has not proven itself. If every
    // open connection is proven, the newcomer is shut at once. For example, with a maximum of 4,
    // four open and only number 3 unproven, number 3 gives way and the newcomer is admitted.
    if (connections_.size() >= options_.maxConnections && !MakeRoom()) {
        Log(kRefused + DescribePeer(socket) + kAlreadyOpen + std::to_string(connections_.size()));
        asio::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        return;
    }
    ServerStream stream = tls_ != nullptr ? tls_->Wrap(std::move(socket)) : ServerStream(std::move(socket));
    auto connection = std::make_shared<ServerConnection>(
        std::move(stream), nextNumber_++,
        ConnectionTimes{options_.idleTimeoutMillisec, options_.handshakeTimeoutMillisec}, *this);
    connections_.insert(connection);
    // An atomic copy of the size, so ConnectionCount can be read from other threads.
    connectionCount_ = connections_.size();
    Log(kConnection + std::to_string(connection->Number()) + kFrom + connection->Peer() + kOpened +
        std::to_string(connections_.size()) + kOpen);
    connection->Start();
}

bool ServerRun::MakeRoom()
{
    // The set orders by address, not age: the oldest is the lowest number.
    ConnectionPointer oldest;
    for (const ConnectionPointer& connection : connections_) {
        if (!connection->Proven() && (oldest == nullptr || connection->Number() < oldest->Number())) {
            oldest = connection;
        }
    }
    // Proven connections are never chosen; false when every open connection has proven itself.
    if (oldest == nullptr) {
        return false;
    }
    oldest->Close(kGaveWay);
    return true;
}

void ServerRun::CloseEverything()
{
    asio::error_code ignored;
    // Closing the acceptor aborts the pending accept, and cancelling the timer stops a retry, so
    // no connection arrives while the others close.
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    // Closing a connection takes it out of the set.
    const std::set<ConnectionPointer> open = connections_;
    for (const ConnectionPointer& connection : open) {
        connection->Close(kServerStopping);
    }
}

void ServerRun::Closed(const ConnectionPointer& connection, const std::string& reason)
{
    // Logged first, so that whoever sees the count drop finds the reason logged.
    Log(kConnection + std::to_string(connection->Number()) + kClosed + reason);
    connections_.erase(connection);
    connectionCount_ = connections_.size();
    // Drops every queued packet and lock request of the closed connection, so ServeWaiting never
    // dispatches for it.
    for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
        waiting = waiting->connection == connection ? waiting_.erase(waiting) : std::next(waiting);
    }
    // Last, so that if the closing connection held the lock it passes straight to the next waiter.
    ReleaseLock(connection);
}

void ServerRun::Serve(const ConnectionPointer& connection, Bytes request)
{
    // With no holder the waiting queue is always empty, because ServeWaiting drains it until
    // someone holds the lock; dispatching at once therefore keeps arrival order.
    if (lockHolder_ != nullptr && lockHolder_ != connection) {
        waiting_.push_back(Waiting{connection, false, std::move(request)});
        return;
    }
    Dispatch(connection, std::move(request));
}

void ServerRun::Dispatch(const ConnectionPointer& connection, Bytes request)
{
    // A packet from the holder counts as activity and restarts the lease.
    if (lockHolder_ == connection) {
        RenewLease();
    }
    // The connection is captured by shared pointer, so it stays alive until its answer is
    // delivered even if it closes meanwhile.
    asio::post(deviceThread_, [this, connection, request = std::move(request)] {
        if (stopping_) {
            return;
        }
        Bytes answer = AnswerOfDevice(request);
        // Back to the network thread, because lockHolder_ and the connection are only used there.
        asio::post(io_, [this, connection, answer = std::move(answer)]() mutable {
            if (lockHolder_ == connection) {
                RenewLease(); // the device's time is not the holder's silence
            }
            connection->Deliver(std::move(answer));
        });
    });
}

void ServerRun::RequestLock(const ConnectionPointer& connection)
{
    // A connection that already holds the lock is granted again, which renews its lease.
    if (lockHolder_ != nullptr && lockHolder_ != connection) {
        waiting_.push_back(Waiting{connection, true, Bytes()});
        return;
    }
    Grant(connection);
}

void ServerRun::Grant(const ConnectionPointer& connection)
{
    lockHolder_ = connection;
    RenewLease();
    connection->LockGranted();
}

void ServerRun::ReleaseLock(const ConnectionPointer& connection)
{
    // Ignored for a connection that does not hold the lock, so Closed can call it for any
    // connection.
    if (lockHolder_ != connection) {
        return;
    }
    lockHolder_.reset();
    // The pending lease handler then receives an error and closes nothing.
    lease_.cancel();
    ServeWaiting();
}

void ServerRun::ServeWaiting()
{
    // Stops at the first lock request it grants. For example, a queue of packet A, packet B, lock
    // C and packet D dispatches A and B, grants C and leaves D queued behind C's lock.
    while (lockHolder_ == nullptr && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        if (next.wantsLock) {
            Grant(next.connection);
        } else {
            Dispatch(next.connection, std::move(next.packet));
        }
    }
}

void ServerRun::RenewLease()
{
    // A lease of 0 means the holder is never closed for silence.
    if (options_.lockLeaseMillisec == 0) {
        return;
    }
    // Resetting the expiry cancels the previous wait, whose handler then gets an error and does
    // nothing.
    lease_.expires_after(std::chrono::milliseconds(options_.lockLeaseMillisec));
    // A weak pointer, so the timer does not keep a closed connection alive. The handler closes
    // only a connection that is still the holder; with a 5000 ms lease, a holder silent for 5000
    // ms is closed.
    lease_.async_wait([this, holder = std::weak_ptr<ServerConnection>(lockHolder_)](const asio::error_code& error) {
        const ConnectionPointer expired = holder.lock();
        if (!error && expired != nullptr && expired == lockHolder_) {
            expired->Close(kLeaseBegin + std::to_string(options_.lockLeaseMillisec) + kLeaseEnd);
        }
    });
}

bool ServerRun::NeedsToken()
{
    // The mutex guards the pointer, which SetTokens may replace from another thread.
    std::lock_guard<std::mutex> guard(tokensMutex_);
    return !tokens_->empty();
}

void ServerRun::SetTokens(std::vector<TarnLink::Net::AccessToken> tokens)
{
    // Built outside the lock and swapped in whole; a CheckProof already running keeps its own
    // pointer to the old list.
    auto replacement = std::make_shared<const TokenList>(std::move(tokens));
    std::lock_guard<std::mutex> guard(tokensMutex_);
    tokens_ = std::move(replacement);
}

HelloVerdict ServerRun::CheckProof(const ServerConnection& connection, const Bytes& proof)
{
    std::shared_ptr<const TokenList> tokens;
    {
        std::lock_guard<std::mutex> guard(tokensMutex_);
        tokens = tokens_;
    }
    HelloVerdict verdict;
    // Every token is tried, so that the time taken does not tell which matched.
    for (const TarnLink::Net::AccessToken& token : *tokens) {
        const Bytes expected = HelloProof(token.secret, connection.ServerNonce(), connection.ClientNonce());
        // The first matching token decides the role; with an empty list nothing is accepted.
        if (ConstantTimeEqual(expected, proof) && !verdict.accepted) {
            verdict.accepted = true;
            verdict.role = token.role;
        }
    }
    const auto now = HelloThrottle::Clock::now();
    if (verdict.accepted) {
        throttle_.Succeeded(connection.PeerAddress());
        return verdict;
    }
    // The delay is taken before this failure is recorded, so it reflects only earlier failures
    // from the same address.
    verdict.delay = throttle_.DelayFor(connection.PeerAddress(), now);
    throttle_.Failed(connection.PeerAddress(), now);
    if (verdict.delay.count() > 0) {
        Log(kSlowing + connection.PeerAddress());
    }
    return verdict;
}

Bytes ServerRun::AnswerOfDevice(const Bytes& request)
{
    TarnLink::TarnCommandByteCode requestCode;
    TarnLink::TarnCommandByteCode responseCode;
    // The request bytes are copied into a byte code before the device is locked.
    requestCode.CopyByteCodePacketBuffer(request.data(), request.size());
    try {
        DeviceLock lock(device_);
        device_.Transmit("", requestCode, &responseCode, 0);
    } catch (const std::exception& error) {
        // The log call is posted, so options_.log runs only on the network thread.
        asio::post(io_, [this, message = std::string(kDeviceThrew) + error.what()] { Log(message); });
        responseCode.Clear();
    }
    Bytes answer = PacketBytes(responseCode);
    // An empty answer (the device threw, or gave no packet) becomes a transmit-failure header, so
    // the connection always has a packet to deliver.
    return answer.empty() ? TransmitFailureAnswer() : answer;
}

void ServerRun::Log(const std::string& message)
{
    // Without a callback, messages are dropped.
    if (!options_.log) {
        return;
    }
    try {
        options_.log(message);
    } catch (...) {
        // A failing log must not take the server down.
    }
}

} // namespace TarnLinkNet
