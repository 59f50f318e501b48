/*
 * Runs one client connection as a chain of asynchronous steps: Start runs the stream handshake,
 * AwaitRequest reads a header, ReadBody reads the payload, OnPacket or OnControl handles it, and
 * Write of the answer loops back to AwaitRequest. Each callback holds a shared_ptr to the
 * connection, so it lives while any operation is pending. The flags awaitingProof_, admitted_,
 * proven_ and role_ gate packets and locks, and two timers close connections that never prove
 * themselves or go quiet. Close runs once: it cancels both timers and tells the owner before
 * closing the stream.
 */
#include "server_connection.h"

#include "crypto.h"
#include "status_answer.h"
#include "tarnlink/TarnNetwork.h"

namespace TarnLinkNet {
namespace {

constexpr char kClientClosed[] = "closed by the client";
constexpr char kIdleBegin[] = "no complete request within ";
constexpr char kNoHandshakeBegin[] = "no handshake within ";
constexpr char kMillisecondsEnd[] = " ms";
constexpr char kProtocolError[] = "protocol error: ";
constexpr char kUnknownControl[] = "protocol error: an unknown control frame";
constexpr char kMalformedHello[] = "protocol error: a malformed hello";
constexpr char kTlsFailed[] = "TLS handshake failed: ";
constexpr char kAnswerTooLong[] = "the device's answer is longer than a frame may be: ";
constexpr char kUnknownPeer[] = "an unknown address";
constexpr char kConnection[] = "connection ";
constexpr char kRefusedMonitorSend[] = ": refused a send from a monitor token";
constexpr char kAdmittedAs[] = ": token accepted, role ";
constexpr char kControlRole[] = "control";
constexpr char kMonitorRole[] = "monitor";

std::string ReasonOf(const asio::error_code& error)
{
    // End of file is the client closing, reported in plain words rather than asio's message.
    return error == asio::error::eof ? kClientClosed : error.message();
}

} // namespace

std::string DescribePeer(const asio::ip::tcp::socket& socket)
{
    asio::error_code error;
    const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
    // The overload with an error code does not throw when the socket has no peer.
    if (error) {
        return kUnknownPeer;
    }
    return TarnLink::Net::TcpAddress{peer.address().to_string(), peer.port()}.ToUrl();
}

ServerConnection::ServerConnection(ServerStream stream, std::uint64_t number, ConnectionTimes times,
                                   ConnectionOwner& owner)
    : stream_(std::move(stream)), idleTimer_(stream_.Socket().get_executor()),
      handshakeTimer_(stream_.Socket().get_executor()), number_(number), times_(times), owner_(owner),
      peer_(DescribePeer(stream_.Socket()))
{
    asio::error_code error;
    const asio::ip::tcp::endpoint peer = stream_.Socket().remote_endpoint(error);
    // The same lookup as in DescribePeer, keeping the address without its port; a failure stores
    // the kUnknownPeer text.
    peerAddress_ = error ? kUnknownPeer : peer.address().to_string();
}

void ServerConnection::Start()
{
    asio::error_code ignored;
    // Turns off Nagle's algorithm so that small frames leave at once; a failure is ignored.
    stream_.Socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    // Armed before the stream handshake, so a client that stalls in TLS also uses up its handshake
    // time.
    ArmHandshakeTimer();
    stream_.Handshake([self = shared_from_this()](const asio::error_code& error) {
        if (error) {
            self->Close(kTlsFailed + error.message());
            return;
        }
        self->AwaitRequest();
    });
}

void ServerConnection::Close(const std::string& reason)
{
    // Timers, I/O errors and refusals can each reach Close; the flag keeps the owner from hearing
    // Closed twice.
    if (closed_) {
        return;
    }
    closed_ = true;
    idleTimer_.cancel();
    handshakeTimer_.cancel();
    // The owner logs the reason before the peer can see the connection end.
    owner_.Closed(shared_from_this(), reason);
    stream_.Close();
}

void ServerConnection::ArmHandshakeTimer()
{
    // Zero sets no handshake limit.
    if (times_.handshakeTimeoutMillisec == 0) {
        return;
    }
    handshakeTimer_.expires_after(std::chrono::milliseconds(times_.handshakeTimeoutMillisec));
    handshakeTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        // A cancelled wait, a proven connection or a closed one ends the timer quietly.
        if (error || self->proven_ || self->closed_) {
            return;
        }
        const std::string reason =
            kNoHandshakeBegin + std::to_string(self->times_.handshakeTimeoutMillisec) + kMillisecondsEnd;
        // With tokens required and the connection waiting on the client, it is sent a
        // kHandshakeTimeout refusal and closed once that is written; otherwise it is closed at
        // once.
        if (self->owner_.NeedsToken() && self->awaitingRequest_) {
            self->Write(RefusedFrame(Refusal::kHandshakeTimeout).ToWire(), reason);
        } else {
            self->Close(reason);
        }
    });
}

void ServerConnection::ArmIdleTimer()
{
    // Zero sets no idle limit.
    if (times_.idleTimeoutMillisec == 0) {
        return;
    }
    idleTimer_.expires_after(std::chrono::milliseconds(times_.idleTimeoutMillisec));
    idleTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        // Only time spent waiting on the client counts; ReadBody clears awaitingRequest_ once a
        // whole request has arrived.
        if (!error && self->awaitingRequest_) {
            self->Close(kIdleBegin + std::to_string(self->times_.idleTimeoutMillisec) + kMillisecondsEnd);
        }
    });
}

void ServerConnection::AwaitRequest()
{
    if (closed_) {
        return;
    }
    awaitingRequest_ = true;
    ArmIdleTimer();
    // header_ is a member, so the buffer outlives the read.
    stream_.Read(asio::buffer(header_), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        if (error) {
            self->Close(ReasonOf(error));
            return;
        }
        const std::uint32_t word = DecodeFrameHeader(self->header_);
        // For example, 80 00 00 02 is a control frame of 2 bytes; 80 00 00 00 (control, empty) and
        // 00 00 00 00 are both protocol errors.
        const bool valid = IsControlWord(word) ? ControlLength(word) > 0 && ControlLength(word) <= kMaxControlLength
                                               : IsValidFrameLength(word);
        if (!valid) {
            self->Close(kProtocolError + DescribeBadFrameLength(word));
            return;
        }
        self->ReadBody(word);
    });
}

void ServerConnection::ReadBody(std::uint32_t word)
{
    request_.resize(IsControlWord(word) ? ControlLength(word) : word);
    stream_.Read(asio::buffer(request_), [self = shared_from_this(), word](const asio::error_code& error, std::size_t) {
        if (error) {
            self->Close(ReasonOf(error));
            return;
        }
        // The device's time is not the client's idleness.
        self->awaitingRequest_ = false;
        self->idleTimer_.cancel();
        if (IsControlWord(word)) {
            self->OnControl(self->request_);
        } else {
            self->OnPacket(std::move(self->request_));
        }
    });
}

void ServerConnection::OnPacket(Bytes packet)
{
    // On a server with tokens, a packet before the welcome is refused, and the connection closes
    // after the refusal.
    if (!admitted_ && owner_.NeedsToken()) {
        Refuse(Refusal::kNeedsToken);
        return;
    }
    // Without tokens, the first complete packet proves the connection, which ends the handshake
    // timer's hold on it.
    proven_ = true;
    // A monitor may send only packets that IsRequestPacket accepts; any other gets a refusal
    // answer here and never reaches the device.
    if (role_ == TarnLink::Net::Role::kMonitor && !IsRequestPacket(packet)) {
        owner_.Log(kConnection + std::to_string(number_) + kRefusedMonitorSend);
        Deliver(RefusedSendAnswer());
        return;
    }
    // Nothing more is read until the owner calls Deliver, whose write resumes the read loop.
    owner_.Serve(shared_from_this(), std::move(packet));
}

void ServerConnection::OnControl(const Bytes& payload)
{
    ControlFrame frame;
    if (!ControlFrame::Decode(payload, &frame)) {
        Close(kUnknownControl);
        return;
    }
    switch (frame.type) {
    case ControlType::kHello:
        OnHello(frame);
        return;
    case ControlType::kProof:
        OnProof(frame);
        return;
    case ControlType::kLock:
        OnLock();
        return;
    case ControlType::kUnlock:
        // An unlock gets no answer, so the read loop resumes here, unless a held-back grant must
        // still go out: an empty frame makes Write send only heldBack_.
        owner_.ReleaseLock(shared_from_this());
        if (heldBack_.empty()) {
            AwaitRequest();
        } else {
            Write(Bytes()); // a grant held back for a packet that never came
        }
        return;
    default:
        Close(kUnknownControl); // a server's frame from a client
        return;
    }
}

void ServerConnection::OnHello(const ControlFrame& hello)
{
    // A hello after the welcome, or while a proof is awaited, is out of order.
    if (admitted_ || awaitingProof_) {
        Refuse(Refusal::kOutOfOrder);
        return;
    }
    if (hello.body.empty()) {
        Close(kMalformedHello);
        return;
    }
    // The version comes first in every hello, so that any client hears why.
    if (hello.body[0] != kProtocolVersion) {
        Refuse(Refusal::kVersion);
        return;
    }
    // Version byte plus a 16-byte nonce: exactly 17 bytes.
    if (hello.body.size() != 1 + kNonceLength) {
        Close(kMalformedHello);
        return;
    }
    // Without tokens a hello is answered by a welcome as control, with no challenge.
    if (!owner_.NeedsToken()) {
        Admit(TarnLink::Net::Role::kControl);
        return;
    }
    clientNonce_.assign(hello.body.begin() + 1, hello.body.end());
    // Kept with the client's nonce so that CheckProof can recompute the proof through ServerNonce
    // and ClientNonce.
    serverNonce_ = RandomBytes(kNonceLength);
    awaitingProof_ = true;
    Write(ChallengeFrame(serverNonce_).ToWire());
}

void ServerConnection::OnProof(const ControlFrame& proof)
{
    if (!awaitingProof_) {
        Refuse(Refusal::kOutOfOrder);
        return;
    }
    // Cleared before the check, so one challenge allows a single proof.
    awaitingProof_ = false;
    const HelloVerdict verdict = owner_.CheckProof(*this, proof.body);
    if (verdict.accepted) {
        owner_.Log(kConnection + std::to_string(number_) + kAdmittedAs +
                   (verdict.role == TarnLink::Net::Role::kControl ? kControlRole : kMonitorRole));
        Admit(verdict.role);
        return;
    }
    if (verdict.delay.count() == 0) {
        Refuse(Refusal::kWrongToken);
        return;
    }
    // The idle timer is free here because ReadBody cancelled it, so it carries the throttled
    // refusal.
    idleTimer_.expires_after(verdict.delay);
    idleTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        // A cancel, such as the one from Close, skips the refusal.
        if (!error) {
            self->Refuse(Refusal::kWrongToken);
        }
    });
}

void ServerConnection::Admit(TarnLink::Net::Role role)
{
    admitted_ = true;
    proven_ = true;
    role_ = role;
    handshakeTimer_.cancel();
    Write(WelcomeFrame(role).ToWire());
}

void ServerConnection::OnLock()
{
    if (!admitted_ && owner_.NeedsToken()) {
        Refuse(Refusal::kNeedsToken);
        return;
    }
    proven_ = true;
    // The refusal is written without a close reason, so a monitor stays connected and the read
    // loop goes on.
    if (role_ == TarnLink::Net::Role::kMonitor) {
        owner_.Log(kConnection + std::to_string(number_) + ": " + DescribeRefusalForLog(Refusal::kMonitorCannotLock));
        Write(RefusedFrame(Refusal::kMonitorCannotLock).ToWire());
        return;
    }
    // The owner calls LockGranted now or once the lock is free; until then no read is pending.
    owner_.RequestLock(shared_from_this());
}

void ServerConnection::LockGranted()
{
    const Bytes locked = BareFrame(ControlType::kLocked).ToWire();
    // A client sends its first packet under the lock in the same write as the
    // lock: the grant then goes out with that packet's answer, in one write,
    // so that the client wakes once.
    if (stream_.BufferedBytes() > 0) {
        heldBack_ = Joined(heldBack_, locked);
        AwaitRequest();
        return;
    }
    Write(locked);
}

// Each refusal passes its log text as the close reason, so the connection closes right after the
// refused frame is written.
void ServerConnection::Refuse(Refusal reason) { Write(RefusedFrame(reason).ToWire(), DescribeRefusalForLog(reason)); }

void ServerConnection::Deliver(Bytes answer)
{
    // An empty answer, or one longer than kMaxFrameLength, closes the connection instead of being
    // framed.
    if (!IsValidFrameLength(answer.size())) {
        Close(kAnswerTooLong + std::to_string(answer.size()));
        return;
    }
    Write(PacketFrame(answer));
}

void ServerConnection::Write(Bytes frame, const std::string& closeReason)
{
    if (closed_) {
        return;
    }
    // Held-back frames go first in the same write; outgoing_ is a member, so the buffer lives
    // until the write completes.
    outgoing_ = Joined(heldBack_, frame);
    heldBack_.clear();
    stream_.Write(asio::buffer(outgoing_),
                  [self = shared_from_this(), closeReason](const asio::error_code& error, std::size_t) {
                      if (error) {
                          self->Close(ReasonOf(error));
                      } else if (!closeReason.empty()) {
                          self->Close(closeReason);
                      } else {
                          self->AwaitRequest();
                      }
                  });
}

} // namespace TarnLinkNet
