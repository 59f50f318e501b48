#ifndef TARNLINK_C_TARNLINK_NET_H
#define TARNLINK_C_TARNLINK_NET_H

/// @file tarnlink_net.h
/// @brief The C interface of the network library, tarnlink_net: a conduit to
/// a device server over TCP, and the device server.
///
///     tl_conduit* box = tl_tcp_conduit_new("tcp://127.0.0.1:7300");
///     tl_install_conduit(box, 1);
///     tl_override_conduit(box);   // detects the served hardware
///     ...
///     tl_remove_conduit(box, 1);
///     tl_conduit_free(box);
///
/// The conventions are those of tarnlink.h. A TCP conduit is safe to use from
/// several threads; it carries one exchange at a time. A device server calls
/// the served conduit from one thread of its own, one packet at a time; its
/// functions are safe to call from several threads.

#include "tarnlink/tarnlink.h"

/// Marks the functions of this header as exported from (or imported from) the
/// network library.
#if defined(_WIN32)
#    if defined(TARNLINK_BUILDING_NET)
#        define TL_NET_API __declspec(dllexport)
#    else
#        define TL_NET_API __declspec(dllimport)
#    endif
#else
#    define TL_NET_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// A conduit to the device server at url ("tcp://HOST:PORT", "HOST:PORT",
/// or "tls://HOST:PORT" where the library has TLS). It connects on its first
/// packet. NULL with a message for an address that cannot be read. Free it
/// with tl_conduit_free once it is removed.
TL_NET_API tl_conduit* tl_tcp_conduit_new(const char* url);

/// How a conduit reaches a server that asks for more than an address. The
/// host sets struct_size to sizeof(tl_tcp_options); each other member may be
/// NULL (or empty): not given.
typedef struct tl_tcp_options {
    uint32_t struct_size; ///< sizeof(tl_tcp_options), set by the host.
    /// The secret of a token; proven with each new connection, never sent as it is.
    const char* token;
    /// For tls://: the CA certificates (PEM) the server's must chain to (NULL: the system's).
    const char* ca_file;
    /// For tls://: a client certificate (PEM), for a server that asks for one.
    const char* certificate_file;
    /// For tls://: the client certificate's private key (PEM).
    const char* key_file;
} tl_tcp_options;

/// tl_tcp_conduit_new with options (NULL: none). NULL with a message for an
/// address that cannot be read, TLS files that cannot be used, or a
/// struct_size smaller than this release's structure.
TL_NET_API tl_conduit* tl_tcp_conduit_new_with_options(const char* url, const tl_tcp_options* options);

/// A device server: offers one conduit (a virtual device, or the host's own
/// conduit to real hardware) to TCP connections, on threads of its own.
typedef struct tl_device_server tl_device_server;

/// A server of device at address ("127.0.0.1:0": the loopback address and any
/// free port; NULL: "127.0.0.1:7300"). device must outlive the server. NULL
/// with a message for an address that cannot be read. Free it with
/// tl_device_server_free.
TL_NET_API tl_device_server* tl_device_server_new(tl_conduit* device, const char* address);
/// What a server asks of its connections. The host sets struct_size to
/// sizeof(tl_device_server_options); each other member may be NULL (or 0):
/// not given.
typedef struct tl_device_server_options {
    uint32_t struct_size; ///< sizeof(tl_device_server_options), set by the host.
    /// Serve over TLS with this certificate chain (PEM).
    const char* certificate_file;
    /// The private key of the certificate chain's first certificate (PEM).
    const char* key_file;
    /// Ask clients for a certificate signed by this CA (PEM).
    const char* client_ca_file;
    /// Ask each connection for a token of this file (lines of "ROLE SECRET").
    const char* token_file;
    /// Nonzero: listen beyond loopback without TLS and tokens.
    int insecure;
} tl_device_server_options;

/// tl_device_server_new with options (NULL: none). NULL with a message for an
/// address or a token file that cannot be read, or a struct_size smaller than
/// this release's structure.
TL_NET_API tl_device_server* tl_device_server_new_with_options(tl_conduit* device, const char* address,
                                                               const tl_device_server_options* options);
/// Starts listening and serving; 0 with a message when the address cannot be
/// bound. A running server stays as it is.
TL_NET_API int tl_device_server_start(tl_device_server* server);
/// Closes the listener and every connection.
TL_NET_API int tl_device_server_stop(tl_device_server* server);
/// The port listened on (the one chosen for port 0); 0 when not running or for NULL.
TL_NET_API uint16_t tl_device_server_port(const tl_device_server* server);
/// Stops and frees a server; NULL is ignored.
TL_NET_API void tl_device_server_free(tl_device_server* server);

#ifdef __cplusplus
}
#endif

#endif
