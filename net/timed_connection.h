#ifndef TARNLINK_NET_TIMED_CONNECTION_H
#define TARNLINK_NET_TIMED_CONNECTION_H

#include <chrono>
#include <memory>
#include <string>

#include "frame.h"
#include "tarnlink/TarnNetwork.h"
#include "tls_support.h"

namespace TarnLinkNet {

using Deadline = std::chrono::steady_clock::time_point;

enum class StepResult { kDone, kTimedOut, kFailed };

// One frame as read: a packet, or a control frame's payload.
struct ReceivedFrame {
    bool control = false;
    Bytes payload;
};

// One client connection whose every step ends by a deadline: the blocking
// calls a conduit needs, built from Asio's asynchronous ones. A step that
// fails or runs out of time closes the connection and describes why.
class TimedConnection {
public:
    TimedConnection();
    ~TimedConnection();
    TimedConnection(const TimedConnection&) = delete;
    TimedConnection& operator=(const TimedConnection&) = delete;

    // Makes the connections from now on TLS ones, checked against these
    // options; throws std::runtime_error for files that cannot be used, or
    // in a build without TLS.
    void UseTls(const TarnLink::Net::TcpConduitOptions& options);

    bool IsOpen() const;
    void Close();

    // Connects and, for TLS, shakes hands and checks the server's certificate.
    StepResult Connect(const TarnLink::Net::TcpAddress& address, Deadline deadline, std::string* why);
    // Writes bytes already framed.
    StepResult Write(const Bytes& frames, Deadline deadline, std::string* why);
    StepResult ReadFrame(ReceivedFrame* frame, Deadline deadline, std::string* why);

private:
    struct Tls;

    // Runs the started operations until they finish or the deadline passes;
    // false when it passed (the operations are then cancelled).
    bool RunUntil(Deadline deadline);
    StepResult Finish(bool inTime, const asio::error_code& error, std::string* why);
    // Starts the TLS handshake, or for a plain connection reports success at once.
    void HandShake(asio::error_code* result);
    asio::ip::tcp::socket& Socket();
    template <typename Operation>
    void WithStream(Operation operation);

    asio::io_context io_;
    asio::ip::tcp::resolver resolver_{io_};
    asio::ip::tcp::socket socket_{io_};
    std::unique_ptr<Tls> tls_;
};

} // namespace TarnLinkNet

#endif
