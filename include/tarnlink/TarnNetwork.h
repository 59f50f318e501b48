#ifndef TARNLINK_TARNNETWORK_H
#define TARNLINK_TARNNETWORK_H

/// @file TarnNetwork.h
/// Devices over the network: a conduit that reaches a device through a TCP
/// connection, and a server that offers any conduit (a virtual device, or the
/// host's own conduit to real hardware) to such connections. Both live in
/// their own library, tarnlink_net (CMake target TarnLink::tarnlink_net); the
/// core library knows nothing of sockets.
///
/// On the device's side:
///
/// @code
/// TarnLink::TarnCommandFactory::Initialize();
/// TarnLink::TarnVirtualDevice box("StudioBox");
/// TarnLink::Net::DeviceServerOptions options;      // 127.0.0.1:7300
/// TarnLink::Net::DeviceServer server(box, options);
/// server.Start();                                   // serves until Stop or destruction
/// @endcode
///
/// On the host's side:
///
/// @code
/// TarnLink::Net::TcpConduit box("tcp://127.0.0.1:7300");
/// TarnLink::ScopedConduit installed(box, 1);       // installs it and detects the served hardware
/// TarnLink::TarnCommand mute("AudioHostChanMute");
/// // ...
/// TarnLink::TarnCommandFactory::Execute(mute);
/// @endcode
///
/// The wire: every packet travels as a frame, a 4-byte big-endian length
/// followed by that many bytes of the packet, in both directions; the server
/// answers each request frame with exactly one response frame, in order. A
/// length of 0 or above kMaxFrameLength is a protocol error, and the side that
/// reads it closes the connection. Beside the packets travel control frames
/// (a length word with its top bit set): the hello that proves a token, and
/// the lock; a server without tokens and a client that never locks exchange
/// packet frames only. docs/network.md shows a frame byte by byte and the
/// protocol in full.
///
/// Thread safety: every member of both classes is safe to call from several
/// threads. A TcpConduit carries one exchange at a time; its Lock is the
/// re-entrant lock that Transmit itself takes, so host threads that share one
/// TcpConduit, through the library or directly, never interleave frames, and
/// it also takes the served device's lock in the server, so that no other
/// connection's packets come between the packets sent under it.
/// DeviceServer calls the served conduit from one thread of its own, one
/// packet at a time, holding the served conduit's Lock around each Transmit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarnlink/TarnHostInterfaces.h"
#include "tarnlink/TarnNetExport.h"

namespace TarnLink {
/// The TCP conduit and the device server of tarnlink_net.
namespace Net {

/// The largest packet a frame may carry (a TarnLink packet is far smaller).
constexpr std::uint32_t kMaxFrameLength = 65536;
/// The time-out of an exchange when Transmit is given 0.
constexpr std::uint32_t kDefaultTimeoutMillisec = 5000;
/// The port of `tarnlink serve` unless told otherwise.
constexpr std::uint16_t kDefaultPort = 7300;

/// The time a new connection has to prove itself (TLS, hello, or on a server
/// without tokens its first complete request) before the server closes it.
constexpr std::uint32_t kDefaultHandshakeTimeoutMillisec = 3000;
/// How long a lock outlives its holder's last packet: a few seconds past the
/// default time-out of an exchange.
constexpr std::uint32_t kDefaultLockLeaseMillisec = 10000;

/// A host name or address and a port, as written "HOST:PORT", "[IPv6]:PORT"
/// or, as a URL, "tcp://HOST:PORT" or "tls://HOST:PORT".
struct TARNLINK_NET_API TcpAddress {
    /// The host name or address, without brackets.
    std::string host;
    /// The port.
    std::uint16_t port = 0;
    /// The URL said "tls://": the connection is encrypted.
    bool tls = false;

    /// Reads the forms above (the scheme optional); false, with the address
    /// untouched, for anything else: no host, no port, a port that is not a
    /// number from 0 to 65535, another scheme.
    static bool Parse(const std::string& text, TcpAddress* address);
    /// True when text begins with "tcp://" or "tls://": it names a device server.
    static bool IsUrl(const std::string& text);
    /// "tcp://HOST:PORT" (or "tls://"), with brackets around an IPv6 address.
    std::string ToUrl() const;
};

/// What a token lets its connection do.
enum class Role : std::uint8_t {
    kControl = 1, ///< every command, and the lock
    kMonitor = 2, ///< request commands only: a send is refused and never reaches the device
};

/// Why a server turned a client away (docs/network.md, "The protocol"); the
/// values are those of the refusal frame.
enum class Refusal : std::uint8_t {
    kNone = 0,              ///< no refusal
    kNeedsToken = 1,        ///< the server asks for a token and none was given
    kWrongToken = 2,        ///< no token of the server's matches
    kVersion = 3,           ///< the server speaks another version of the protocol
    kHandshakeTimeout = 4,  ///< the hello did not come in time
    kMonitorCannotLock = 5, ///< a monitor token asked for the lock
    kOutOfOrder = 6,        ///< a proof without a hello, or a second hello
};

/// A secret that a server accepts, and the role it grants.
struct AccessToken {
    Role role = Role::kControl; ///< what the token lets its connection do
    std::string secret;         ///< the shared secret; never written to a log
};

/// Reads a server's token file: one "ROLE SECRET" a line, ROLE "control" or
/// "monitor"; blank lines and lines starting with '#' are skipped. Throws
/// std::runtime_error naming the file and the line for anything else, and for
/// a file without tokens. The secrets never appear in a message.
TARNLINK_NET_API std::vector<AccessToken> ReadTokenFile(const std::string& path);
/// Reads a client's token file: the secret alone on its first line. Throws
/// std::runtime_error for a file that cannot be read or holds no secret.
TARNLINK_NET_API std::string ReadSecretFile(const std::string& path);

/// How a client reaches its server, beyond the address.
struct TcpConduitOptions {
    /// The secret of a token (empty: none). It is proven with each new
    /// connection and never sent as it is.
    std::string token;
    /// For tls:// addresses: the CA certificates (PEM) that the server's must
    /// chain to (empty: the system's).
    std::string caFile;
    /// For tls://: a client certificate (PEM), for a server that asks for one.
    std::string certificateFile;
    /// For tls://: the client certificate's private key (PEM).
    std::string keyFile;
};

/// A conduit to a device server. It connects on the first Transmit, keeps the
/// connection for the next ones and, after any failure, closes it so that the
/// next Transmit connects afresh.
///
/// Transmit returns false when no answer came; the response then tells why, as
/// the library reads it: a timed-out status (kTLTimeOut) when the answer did
/// not arrive within the time-out, a transmit-failure status
/// (kTLTransmitFailure) when the connection could not be made, broke, or
/// carried a malformed frame. GetLastError says which, in words, and with
/// SetVerbose(true) each failure is also written to std::cout, where the
/// library writes its own diagnostics.
class TARNLINK_NET_API TcpConduit : public TarnConduit {
public:
    /// A plain TCP conduit to the server at host and port; it connects on the
    /// first Transmit.
    TcpConduit(const std::string& host, std::uint16_t port);
    /// url is "tcp://HOST:PORT" or "tls://HOST:PORT"; anything else throws
    /// std::invalid_argument, as does tls:// where the library was built
    /// without TLS (Windows).
    explicit TcpConduit(const std::string& url, TcpConduitOptions options = {});
    ~TcpConduit() override;
    TcpConduit(const TcpConduit&) = delete;
    TcpConduit& operator=(const TcpConduit&) = delete;

    /// The server's address, as the constructor was given it.
    TcpAddress GetAddress() const;
    /// The time-out of a Transmit that is given 0 (kDefaultTimeoutMillisec at
    /// first; 0 restores that).
    void SetDefaultTimeout(std::uint32_t timeoutMillisec);
    /// The time-out of a Transmit that is given 0.
    std::uint32_t GetDefaultTimeout() const;
    /// With true, each failure is also written to std::cout.
    void SetVerbose(bool verbose);

    /// True while a connection to the server is open.
    bool IsConnected() const;
    /// Closes the connection; the next Transmit connects again.
    void Disconnect();
    /// Why the last Transmit failed; empty after a success.
    std::string GetLastError() const;
    /// Whether the server turned the last Transmit away, and why.
    Refusal GetRefusal() const;

    /// The time-out covers the whole exchange: connecting, sending, waiting.
    bool Transmit(const char* commandName, const TarnCommandByteCode& request, TarnCommandByteCode* response,
                  std::uint32_t timeoutMillisec) override;
    void CommandSucceeded(TarnCommand& command) override;
    void Lock() override;
    void Unlock() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The server's side of TLS: with a certificate chain and its key (PEM
/// files) every connection is encrypted; with a client CA, clients must
/// present a certificate signed by it.
struct TlsServerOptions {
    /// The server's certificate chain (PEM); empty: no TLS.
    std::string certificateChainFile;
    /// The private key of the chain's first certificate (PEM).
    std::string privateKeyFile;
    /// The CA (PEM) that clients' certificates must chain to; empty: clients
    /// present none.
    std::string clientCaFile;

    /// True when a certificate chain is given: the server speaks TLS.
    bool Enabled() const { return !certificateChainFile.empty(); }
};

/// How a DeviceServer listens and whom it lets in.
struct DeviceServerOptions {
    /// The loopback address unless told otherwise; port 0 takes any free port.
    TcpAddress listen{"127.0.0.1", kDefaultPort};
    /// When every slot is taken, a new connection takes the place of the oldest
    /// one that has not yet proven itself; without such a one it is closed as
    /// soon as it is accepted.
    std::uint32_t maxConnections = 16;
    /// Tokens that a connection must prove in its hello before anything else;
    /// none: every connection may do everything, in the first framing.
    std::vector<AccessToken> tokens;
    /// TLS for every connection, when its certificate chain is given.
    TlsServerOptions tls;
    /// Start refuses an address other than loopback unless TLS and tokens are
    /// configured or this says the risk is taken.
    bool insecure = false;
    /// A connection that does not prove itself within this time is closed.
    std::uint32_t handshakeTimeoutMillisec = kDefaultHandshakeTimeoutMillisec;
    /// A lock whose holder sends nothing for this long is taken back, and the
    /// holder's connection closed.
    std::uint32_t lockLeaseMillisec = kDefaultLockLeaseMillisec;
    /// A connection that sends no complete request for this long is closed
    /// (0: never).
    std::uint32_t idleTimeoutMillisec = 60000;
    /// Told of every connection opened, refused and closed, and of protocol
    /// errors; called on the server's network thread.
    std::function<void(const std::string&)> log;
};

/// Offers one conduit, the device, to every connection at once, as one box on
/// a network would be: the connections share the device and its state, and
/// their packets reach it one at a time. A slow answer holds up only the
/// packets queued behind it; a connection that sends nothing holds up nobody.
///
/// The wire carries packets only, so the served conduit's Transmit is given an
/// empty command name and a time-out of 0; a TarnVirtualDevice recognises each
/// packet's command from its header (the library must be initialized). When
/// Transmit fails, the server answers with whatever the conduit put into the
/// response, or with a transmit-failure status when it put nothing there.
class TARNLINK_NET_API DeviceServer {
public:
    /// The device must outlive the server.
    DeviceServer(TarnConduit& device, DeviceServerOptions options);
    /// Stops the server.
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    /// Starts listening and serving on threads of its own; throws
    /// std::runtime_error when the address cannot be resolved or bound. A
    /// server that runs already stays as it is.
    void Start();
    /// Closes the listener and every connection and waits for the packet the
    /// device is answering, if any. Start may follow again.
    void Stop();
    /// True between a successful Start and Stop.
    bool IsRunning() const;
    /// The port listened on (the one chosen, when the options gave 0); 0 when
    /// not running.
    std::uint16_t GetPort() const;
    /// The connections open now, proven or not.
    std::size_t GetConnectionCount() const;
    /// Replaces the tokens, for the hellos that come from now on (a server
    /// reloads its token file this way).
    void SetTokens(std::vector<AccessToken> tokens);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Net
} // namespace TarnLink

#endif
