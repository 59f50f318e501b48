/*
 * A client conduit that sends each packet as a frame over one TCP or TLS connection to a device
 * server and reads the answer back. State opens the connection on the first Transmit and again
 * after any failure has dropped it. With a token, opening runs a hello with a nonce challenge and
 * proof, and the welcome frame sets the role. Lock and Unlock hold the recursive mutex and count
 * depth; the server's lock is requested with the first packet under Lock and released by an Unlock
 * frame when the depth returns to zero. Each failure becomes a timed-out or transmit-failure
 * response, with its message and refusal kept for GetLastError and GetRefusal.
 */
#include <atomic>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "crypto.h"
#include "protocol.h"
#include "status_answer.h"
#include "tarnlink/TarnNetwork.h"
#include "timed_connection.h"

namespace TarnLink {
namespace Net {
namespace {

constexpr char kNotAUrl[] = "not a tcp://HOST:PORT address: ";
constexpr char kNoResponse[] = "Transmit was given no response to fill";
constexpr char kEmptyRequest[] = "the request holds no packet";
constexpr char kRequestTooLong[] = "the request is longer than a frame may be: ";
constexpr char kCannotConnect[] = "cannot connect to ";
constexpr char kNoConnectionWithin[] = "no connection within ";
constexpr char kLostWhileSending[] = "lost the connection while sending to ";
constexpr char kNoAnswerFrom[] = "no answer from ";
constexpr char kWithin[] = " within ";
constexpr char kMilliseconds[] = " ms";
constexpr char kBadAnswerFrom[] = "no usable answer from ";
constexpr char kMessagePrefix[] = "\nTcpConduit: ";
constexpr char kTheServerAt[] = "the server at ";
constexpr char kUnexpectedControl[] = "an unexpected control frame";
constexpr char kUnexpectedPacket[] = "a packet where a control frame belongs";

TcpAddress AddressFromUrl(const std::string& url)
{
    TcpAddress address;
    if (!TcpAddress::IsUrl(url) || !TcpAddress::Parse(url, &address)) {
        throw std::invalid_argument(kNotAUrl + url);
    }
    if (address.tls && !TarnLinkNet::kTlsAvailable) {
        throw std::invalid_argument(TarnLinkNet::kNoTlsInThisBuild);
    }
    return address;
}

using TarnLinkNet::ControlFrame;
using TarnLinkNet::ControlType;
using TarnLinkNet::StepResult;

} // namespace

struct TcpConduit::State {
    // Why an exchange failed, and the status its response carries.
    struct Failure {
        std::string message;
        // Selects SetTimedOut over the transmit-failure status in Transmit.
        bool timedOut = false;
        Refusal refusal = Refusal::kNone;
    };

    // The url is built once for messages, and TLS is set up before any connect.
    State(TcpAddress where, TcpConduitOptions given)
        : address(std::move(where)), url(address.ToUrl()), options(std::move(given))
    {
        if (address.tls) {
            connection.UseTls(options);
        }
    }

    // The answer to packet, or the failure that stopped the exchange.
    bool Exchange(const TarnLinkNet::Bytes& packet, std::uint32_t timeoutMillisec, TarnLinkNet::Bytes* answer,
                  Failure* failure);
    bool Open(TarnLinkNet::Deadline deadline, const std::string& waited, Failure* failure);
    bool Hello(TarnLinkNet::Deadline deadline, const std::string& waited, Failure* failure);
    // Reads the next frame, which must be a control frame; false with the failure otherwise.
    bool ReadControl(TarnLinkNet::Deadline deadline, const std::string& waited, ControlFrame* frame, Failure* failure);
    bool ReadAnswer(TarnLinkNet::Deadline deadline, const std::string& waited, TarnLinkNet::Bytes* answer,
                    Failure* failure);
    // Describes a step that did not finish; false.
    bool StepFailed(StepResult step, const std::string& why, const std::string& waited, Failure* failure);
    bool Refused(const ControlFrame& frame, Failure* failure);
    void ReleaseRemoteLock();
    void Drop();

    const TcpAddress address;
    const std::string url;
    const TcpConduitOptions options;
    mutable std::recursive_mutex mutex; // Lock, Unlock and every exchange
    TarnLinkNet::TimedConnection connection;
    // Lock's depth in this process, and whether the server's lock is ours.
    int lockDepth = 0;
    bool remoteLocked = false;
    // Reset to control on each Open and replaced by the role the welcome frame reports.
    Role role = Role::kControl;
    // Atomic because SetDefaultTimeout and GetDefaultTimeout do not take the mutex.
    std::atomic<std::uint32_t> defaultTimeout{kDefaultTimeoutMillisec};
    std::atomic<bool> verbose{false};
    std::string lastError;
    Refusal lastRefusal = Refusal::kNone;
};

bool TcpConduit::State::StepFailed(StepResult step, const std::string& why, const std::string& waited, Failure* failure)
{
    if (step == StepResult::kTimedOut) {
        // A late answer would be taken for the next one's: the connection is closed.
        failure->message = kNoAnswerFrom + url + kWithin + waited;
        failure->timedOut = true;
    } else {
        // Not a timeout: the reason from the step or the frame check goes into the message, and
        // the response becomes a transmit failure.
        failure->message = kBadAnswerFrom + url + ": " + why;
    }
    Drop();
    return false;
}

bool TcpConduit::State::Refused(const ControlFrame& frame, Failure* failure)
{
    // The first body byte is the reason; an empty body reads as out of order. The connection is
    // dropped after any refusal.
    const auto reason =
        frame.body.empty() ? TarnLinkNet::Refusal::kOutOfOrder : static_cast<TarnLinkNet::Refusal>(frame.body[0]);
    failure->message = kTheServerAt + url + " " + TarnLinkNet::DescribeRefusal(reason);
    failure->refusal = reason;
    Drop();
    return false;
}

bool TcpConduit::State::ReadControl(TarnLinkNet::Deadline deadline, const std::string& waited, ControlFrame* frame,
                                    Failure* failure)
{
    TarnLinkNet::ReceivedFrame received;
    std::string why;
    const StepResult step = connection.ReadFrame(&received, deadline, &why);
    if (step != StepResult::kDone) {
        return StepFailed(step, why, waited, failure);
    }
    if (!received.control || !ControlFrame::Decode(received.payload, frame)) {
        return StepFailed(StepResult::kFailed, kUnexpectedPacket, waited, failure);
    }
    // True for any control type except refused; callers check which type arrived.
    return frame->type != ControlType::kRefused || Refused(*frame, failure);
}

bool TcpConduit::State::ReadAnswer(TarnLinkNet::Deadline deadline, const std::string& waited,
                                   TarnLinkNet::Bytes* answer, Failure* failure)
{
    TarnLinkNet::ReceivedFrame received;
    std::string why;
    const StepResult step = connection.ReadFrame(&received, deadline, &why);
    if (step != StepResult::kDone) {
        return StepFailed(step, why, waited, failure);
    }
    ControlFrame frame;
    if (received.control) {
        // A server with tokens refuses a packet that comes without a hello.
        if (ControlFrame::Decode(received.payload, &frame) && frame.type == ControlType::kRefused) {
            return Refused(frame, failure);
        }
        return StepFailed(StepResult::kFailed, kUnexpectedControl, waited, failure);
    }
    *answer = std::move(received.payload);
    return true;
}

bool TcpConduit::State::Hello(TarnLinkNet::Deadline deadline, const std::string& waited, Failure* failure)
{
    // A fresh nonce for every hello; the proof binds it together with the server's nonce.
    const TarnLinkNet::Bytes clientNonce = TarnLinkNet::RandomBytes(TarnLinkNet::kNonceLength);
    std::string why;
    StepResult step = connection.Write(TarnLinkNet::HelloFrame(clientNonce).ToWire(), deadline, &why);
    ControlFrame frame;
    if (step != StepResult::kDone) {
        return StepFailed(step, why, waited, failure);
    }
    if (!ReadControl(deadline, waited, &frame, failure)) {
        return false;
    }
    // A server that needs no proof answers the hello with a welcome straight away, so the
    // challenge step is skipped.
    if (frame.type == ControlType::kChallenge) {
        // The body is one leading byte followed by the server nonce, so it must be exactly one
        // byte longer than a nonce.
        if (frame.body.size() != 1 + TarnLinkNet::kNonceLength) {
            return StepFailed(StepResult::kFailed, kUnexpectedControl, waited, failure);
        }
        const TarnLinkNet::Bytes serverNonce(frame.body.begin() + 1, frame.body.end());
        const TarnLinkNet::Bytes proof = TarnLinkNet::HelloProof(options.token, serverNonce, clientNonce);
        step = connection.Write(TarnLinkNet::ProofFrame(proof).ToWire(), deadline, &why);
        if (step != StepResult::kDone) {
            return StepFailed(step, why, waited, failure);
        }
        if (!ReadControl(deadline, waited, &frame, failure)) {
            return false;
        }
    }
    // A welcome body is exactly two bytes, and the second is the role.
    if (frame.type != ControlType::kWelcome || frame.body.size() != 2) {
        return StepFailed(StepResult::kFailed, kUnexpectedControl, waited, failure);
    }
    role = static_cast<Role>(frame.body[1]);
    return true;
}

bool TcpConduit::State::Open(TarnLinkNet::Deadline deadline, const std::string& waited, Failure* failure)
{
    std::string why;
    const StepResult connected = connection.Connect(address, deadline, &why);
    if (connected != StepResult::kDone) {
        // The packet never left: a transmit failure, however long it took.
        failure->message =
            kCannotConnect + url + ": " + (connected == StepResult::kTimedOut ? kNoConnectionWithin + waited : why);
        Drop();
        return false;
    }
    role = Role::kControl;
    // Without a token no hello is sent, and the first packet goes out right after connecting.
    return options.token.empty() || Hello(deadline, waited, failure);
}

bool TcpConduit::State::Exchange(const TarnLinkNet::Bytes& packet, std::uint32_t timeoutMillisec,
                                 TarnLinkNet::Bytes* answer, Failure* failure)
{
    const std::string waited = std::to_string(timeoutMillisec) + kMilliseconds;
    // One deadline covers connecting, the hello, the lock and the answer: with 2000 ms, a connect
    // that takes 1500 ms leaves 500 ms for the rest.
    const TarnLinkNet::Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillisec);
    if (!connection.IsOpen() && !Open(deadline, waited, failure)) {
        return false;
    }
    // The server's lock is asked for with the first packet under Lock, in the
    // same write: the lock costs no round trip of its own. A monitor never
    // holds it.
    const bool lockFirst = lockDepth > 0 && !remoteLocked && role == Role::kControl;
    const TarnLinkNet::Bytes lock =
        lockFirst ? TarnLinkNet::BareFrame(ControlType::kLock).ToWire() : TarnLinkNet::Bytes();
    // The lock frame, when there is one, comes before the packet in the same buffer.
    const TarnLinkNet::Bytes frames = TarnLinkNet::Joined(lock, TarnLinkNet::PacketFrame(packet));
    std::string why;
    const StepResult step = connection.Write(frames, deadline, &why);
    // A write that fails without timing out reports a transmit failure.
    if (step == StepResult::kFailed) {
        failure->message = kLostWhileSending + url + ": " + why;
        Drop();
        return false;
    }
    if (step == StepResult::kTimedOut) {
        return StepFailed(step, why, waited, failure);
    }
    ControlFrame granted;
    if (lockFirst) {
        // The server's Locked frame arrives before the packet's answer, so it is read first.
        if (!ReadControl(deadline, waited, &granted, failure)) {
            return false;
        }
        if (granted.type != ControlType::kLocked) {
            return StepFailed(StepResult::kFailed, kUnexpectedControl, waited, failure);
        }
        remoteLocked = true;
    }
    return ReadAnswer(deadline, waited, answer, failure);
}

void TcpConduit::State::ReleaseRemoteLock()
{
    if (!remoteLocked) {
        return;
    }
    // Cleared before writing, so a failed write leaves no stale lock state; the caller gave no
    // timeout, so the default is used.
    remoteLocked = false;
    std::string why;
    const TarnLinkNet::Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(defaultTimeout.load());
    // Not answered: the next frame's answer comes as if the lock had never been.
    if (connection.Write(TarnLinkNet::BareFrame(ControlType::kUnlock).ToWire(), deadline, &why) != StepResult::kDone) {
        Drop(); // the server lets go of the lock when the connection closes
    }
}

void TcpConduit::State::Drop()
{
    connection.Close();
    // The server releases its lock when the connection closes, so ours is gone too.
    remoteLocked = false;
}

// A plain tcp connection with no token.
TcpConduit::TcpConduit(const std::string& host, std::uint16_t port)
    : state_(std::make_unique<State>(TcpAddress{host, port}, TcpConduitOptions{}))
{
}

TcpConduit::TcpConduit(const std::string& url, TcpConduitOptions options)
    : state_(std::make_unique<State>(AddressFromUrl(url), std::move(options)))
{
}

TcpConduit::~TcpConduit() = default;

TcpAddress TcpConduit::GetAddress() const { return state_->address; }

void TcpConduit::SetDefaultTimeout(std::uint32_t timeoutMillisec)
{
    // Zero restores the built-in default.
    state_->defaultTimeout = timeoutMillisec != 0 ? timeoutMillisec : kDefaultTimeoutMillisec;
}

std::uint32_t TcpConduit::GetDefaultTimeout() const { return state_->defaultTimeout; }

void TcpConduit::SetVerbose(bool verbose) { state_->verbose = verbose; }

bool TcpConduit::IsConnected() const
{
    std::lock_guard<std::recursive_mutex> guard(state_->mutex);
    return state_->connection.IsOpen();
}

void TcpConduit::Disconnect()
{
    std::lock_guard<std::recursive_mutex> guard(state_->mutex);
    state_->Drop();
}

std::string TcpConduit::GetLastError() const
{
    std::lock_guard<std::recursive_mutex> guard(state_->mutex);
    return state_->lastError;
}

bool TcpConduit::Transmit(const char* /*commandName*/, const TarnCommandByteCode& request,
                          TarnCommandByteCode* response, std::uint32_t timeoutMillisec)
{
    // Held for the whole exchange, so frames from two threads never interleave on the connection.
    std::lock_guard<std::recursive_mutex> guard(state_->mutex);
    const TarnLinkNet::Bytes packet = TarnLinkNet::PacketBytes(request);
    State::Failure failure;
    TarnLinkNet::Bytes answer;
    // The checks run in order, so a missing response is reported even when the packet is also
    // empty.
    if (response == nullptr) {
        failure.message = kNoResponse;
    } else if (packet.empty()) {
        failure.message = kEmptyRequest;
    } else if (!TarnLinkNet::IsValidFrameLength(packet.size())) {
        failure.message = kRequestTooLong + std::to_string(packet.size());
    } else if (state_->Exchange(packet, timeoutMillisec != 0 ? timeoutMillisec : state_->defaultTimeout.load(), &answer,
                                &failure)) {
        response->CopyByteCodePacketBuffer(answer.data(), answer.size());
        state_->lastError.clear();
        state_->lastRefusal = Refusal::kNone;
        return true;
    }
    state_->lastError = failure.message;
    state_->lastRefusal = failure.refusal;
    // With no response object there is nothing to mark, so only the message is kept.
    if (response != nullptr) {
        if (failure.timedOut) {
            response->SetTimedOut();
        } else {
            TarnLinkNet::SetTransmitFailure(*response);
        }
    }
    if (state_->verbose) {
        std::cout << kMessagePrefix << failure.message;
    }
    return false;
}

Refusal TcpConduit::GetRefusal() const
{
    std::lock_guard<std::recursive_mutex> guard(state_->mutex);
    return state_->lastRefusal;
}

// Does nothing.
void TcpConduit::CommandSucceeded(TarnCommand& /*command*/) {}

void TcpConduit::Lock()
{
    // The mutex stays locked until Unlock, so other threads' Transmits wait; it is recursive, so
    // this thread's own Transmits can still lock it.
    state_->mutex.lock();
    ++state_->lockDepth;
}

void TcpConduit::Unlock()
{
    // Only the outermost Unlock hands back the server's lock, and it does so while the mutex is
    // still held.
    if (--state_->lockDepth == 0) {
        state_->ReleaseRemoteLock();
    }
    state_->mutex.unlock();
}

} // namespace Net
} // namespace TarnLink
