/*
 * Turns Asio's asynchronous resolve, connect, TLS handshake, write and read into blocking steps
 * that each end by a deadline. Each public step starts its operations on the private io_context.
 * RunUntil then drives that context until the handlers finish or the deadline passes, and Finish
 * maps the outcome to a StepResult. Handlers write into a local error_code that starts as
 * kPending, so a step that ran out of time leaves it pending. UseTls must come before Connect,
 * which builds a fresh TLS stream for each connection; Socket and WithStream then pick the TLS
 * layer or the plain socket_.
 */
#include "timed_connection.h"

#include <stdexcept>

#include "protocol.h"

namespace TarnLinkNet {
namespace {

constexpr char kClosedByPeer[] = "the other side closed the connection";
constexpr char kCannotUse[] = "cannot use ";

// Marks an operation still under way.
const asio::error_code kPending = asio::error::would_block;

} // namespace

#if TARNLINK_NET_TLS
// Holds the client context that UseTls loads once, and the stream for the current connection,
// which each Connect replaces.
struct TimedConnection::Tls {
    asio::ssl::context context{asio::ssl::context::tls_client};
    std::unique_ptr<TlsStream> stream;
};

namespace {

// Runs one loading step; a failure names the file.
template <typename Step>
void Load(const std::string& path, Step step)
{
    asio::error_code error;
    step(error);
    if (error) {
        // The message joins the fixed prefix, the file or store name and Asio's error text, so the
        // caller sees which file could not be loaded.
        throw std::runtime_error(kCannotUse + path + ": " + error.message());
    }
}

} // namespace

void TimedConnection::UseTls(const TarnLink::Net::TcpConduitOptions& options)
{
    auto tls = std::make_unique<Tls>();
    // Only TLS 1.2 and later are allowed, and renegotiation is turned off.
    tls->context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                             asio::ssl::context::no_tlsv1_1 | SSL_OP_NO_RENEGOTIATION);
    // The server's certificate must verify whether the trust comes from the system store or from a
    // given CA file.
    tls->context.set_verify_mode(asio::ssl::verify_peer);
    if (options.caFile.empty()) {
        Load("the system's CA store", [&](asio::error_code& error) { tls->context.set_default_verify_paths(error); });
    } else {
        Load(options.caFile, [&](asio::error_code& error) { tls->context.load_verify_file(options.caFile, error); });
    }
    // A client certificate is sent only when certificateFile is set, and keyFile is loaded only
    // together with it.
    if (!options.certificateFile.empty()) {
        Load(options.certificateFile,
             [&](asio::error_code& error) { tls->context.use_certificate_chain_file(options.certificateFile, error); });
        Load(options.keyFile, [&](asio::error_code& error) {
            tls->context.use_private_key_file(options.keyFile, asio::ssl::context::pem, error);
        });
    }
    // tls_ is set only after every load has succeeded, so a load that throws leaves any earlier
    // configuration in place.
    tls_ = std::move(tls);
}
#else
struct TimedConnection::Tls {};

void TimedConnection::UseTls(const TarnLink::Net::TcpConduitOptions& /*options*/)
{
    throw std::runtime_error(kNoTlsInThisBuild);
}
#endif

TimedConnection::TimedConnection() = default;

TimedConnection::~TimedConnection() = default;

// Returns the socket under the TLS stream once Connect has made one, otherwise the plain socket_.
asio::ip::tcp::socket& TimedConnection::Socket()
{
#if TARNLINK_NET_TLS
    if (tls_ != nullptr && tls_->stream != nullptr) {
        return tls_->stream->next_layer();
    }
#endif
    return socket_;
}

// Calls the operation with either the TLS stream or the plain socket, so one generic lambda serves
// both kinds of connection.
template <typename Operation>
void TimedConnection::WithStream(Operation operation)
{
#if TARNLINK_NET_TLS
    if (tls_ != nullptr && tls_->stream != nullptr) {
        operation(*tls_->stream);
        return;
    }
#endif
    operation(socket_);
}

bool TimedConnection::IsOpen() const
{
#if TARNLINK_NET_TLS
    if (tls_ != nullptr && tls_->stream != nullptr) {
        return tls_->stream->next_layer().is_open();
    }
#endif
    return socket_.is_open();
}

// The error_code overloads never throw, so Close can be called on a closed or never-opened socket.
void TimedConnection::Close()
{
    asio::error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Socket().close(ignored);
}

// run_until returns early once no work is left, which leaves the context stopped; if it is not
// stopped, the deadline passed first. Cancelling the resolver and closing the socket abort the
// pending operations, and run() drains their handlers so that none fires later into a finished
// step's local variables.
bool TimedConnection::RunUntil(Deadline deadline)
{
    // restart is needed because the previous step left the context stopped.
    io_.restart();
    io_.run_until(deadline);
    if (io_.stopped()) {
        return true;
    }
    resolver_.cancel();
    Close();
    io_.restart();
    io_.run(); // lets the cancelled operations finish
    return false;
}

StepResult TimedConnection::Finish(bool inTime, const asio::error_code& error, std::string* why)
{
    // A timeout takes precedence over any error, and RunUntil has already closed the connection in
    // that case.
    if (!inTime) {
        return StepResult::kTimedOut;
    }
    if (error) {
        *why = error == asio::error::eof ? kClosedByPeer : error.message();
        Close();
        return StepResult::kFailed;
    }
    return StepResult::kDone;
}

StepResult TimedConnection::Connect(const TarnLink::Net::TcpAddress& address, Deadline deadline, std::string* why)
{
    // Closing first means a second Connect drops the old connection, including its TLS stream's
    // socket.
    Close();
#if TARNLINK_NET_TLS
    if (tls_ != nullptr) {
        // A fresh stream for each connection, bound to the context UseTls loaded; from here on
        // Socket returns this stream's lower layer.
        tls_->stream = std::make_unique<TlsStream>(io_, tls_->context);
        // The name the server's certificate must carry, and the one it is asked by.
        tls_->stream->set_verify_callback(asio::ssl::host_name_verification(address.host));
        SSL_set_tlsext_host_name(tls_->stream->native_handle(), address.host.c_str());
    }
#endif
    // Stays kPending if the deadline passes before any handler stores a result.
    asio::error_code result = kPending;
    // Shared by both connect paths: on success it turns on no_delay and starts the handshake,
    // whose handler stores the final result.
    auto connected = [this, &result](const asio::error_code& connectError) {
        if (connectError) {
            result = connectError;
            return;
        }
        asio::error_code ignored;
        Socket().set_option(asio::ip::tcp::no_delay(true), ignored); // one small packet each way
        HandShake(&result);
    };
    // An address needs no resolver, whose thread some systems are slow to
    // start and to join.
    asio::error_code notNumeric;
    // A literal IPv4 or IPv6 host parses here and skips the resolver; a host name sets notNumeric
    // and goes through resolution.
    const asio::ip::address numeric = asio::ip::make_address(address.host, notNumeric);
    if (!notNumeric) {
        Socket().async_connect(asio::ip::tcp::endpoint(numeric, address.port), connected);
    } else {
        // The resolver takes the port as a service string.
        resolver_.async_resolve(address.host, std::to_string(address.port),
                                [this, &result, connected](const asio::error_code& resolveError,
                                                           const asio::ip::tcp::resolver::results_type& endpoints) {
                                    if (resolveError) {
                                        result = resolveError;
                                        return;
                                    }
                                    // The range form of async_connect tries the resolved endpoints
                                    // in turn until one connects.
                                    asio::async_connect(Socket(), endpoints,
                                                        [connected](const asio::error_code& connectError,
                                                                    const asio::ip::tcp::endpoint& /*endpoint*/) {
                                                            connected(connectError);
                                                        });
                                });
    }
    return Finish(RunUntil(deadline), result, why);
}

void TimedConnection::HandShake(asio::error_code* result)
{
#if TARNLINK_NET_TLS
    // The result is written only by the handshake's handler, so it stays pending until the
    // handshake completes.
    if (tls_ != nullptr) {
        tls_->stream->async_handshake(asio::ssl::stream_base::client,
                                      [result](const asio::error_code& error) { *result = error; });
        return;
    }
#endif
    *result = asio::error_code();
}

StepResult TimedConnection::Write(const Bytes& frames, Deadline deadline, std::string* why)
{
    asio::error_code result = kPending;
    WithStream([&](auto& stream) {
        // async_write completes only after every byte is written or an error occurs.
        asio::async_write(stream, asio::buffer(frames),
                          [&result](const asio::error_code& error, std::size_t /*written*/) { result = error; });
    });
    return Finish(RunUntil(deadline), result, why);
}

// Reads in two stages: the fixed header, then a payload of the length the header gives.
StepResult TimedConnection::ReadFrame(ReceivedFrame* frame, Deadline deadline, std::string* why)
{
    FrameHeader header{};
    asio::error_code result = kPending;
    WithStream([&](auto& stream) {
        asio::async_read(stream, asio::buffer(header), [&](const asio::error_code& error, std::size_t /*read*/) {
            const std::uint32_t word = DecodeFrameHeader(header);
            frame->control = IsControlWord(word);
            // A control word carries its own length, which must be from 1 to kMaxControlLength;
            // any other word is itself the packet length and must pass IsValidFrameLength.
            const bool valid = frame->control ? ControlLength(word) > 0 && ControlLength(word) <= kMaxControlLength
                                              : IsValidFrameLength(word);
            if (error || !valid) {
                // A bad length is reported as invalid_argument, so the check after RunUntil can
                // recognise it.
                result = error ? error : asio::error::invalid_argument;
                return;
            }
            // Resizing first makes the second read fill exactly the payload.
            frame->payload.resize(frame->control ? ControlLength(word) : word);
            asio::async_read(
                stream, asio::buffer(frame->payload),
                [&result](const asio::error_code& bodyError, std::size_t /*read*/) { result = bodyError; });
        });
    });
    const StepResult step = Finish(RunUntil(deadline), result, why);
    // Replaces the generic message with one describing the bad length; header still holds the
    // bytes read, because the read handler ran before RunUntil returned.
    if (step == StepResult::kFailed && result == asio::error::invalid_argument) {
        *why = DescribeBadFrameLength(DecodeFrameHeader(header));
    }
    return step;
}

} // namespace TarnLinkNet
