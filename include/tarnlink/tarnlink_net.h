#ifndef TARNLINK_C_TARNLINK_NET_H
#define TARNLINK_C_TARNLINK_NET_H

/// @file tarnlink_net.h
/// @brief The C interface of the network library, tarnlink_net: a conduit to
/// a device server over TCP.
///
///     tl_conduit* box = tl_tcp_conduit_new("tcp://127.0.0.1:7300");
///     tl_install_conduit(box, 1);
///     tl_override_conduit(box);   // detects the served hardware
///     ...
///     tl_remove_conduit(box, 1);
///     tl_conduit_free(box);
///
/// The conventions are those of tarnlink.h. A TCP conduit is safe to use from
/// several threads; it carries one exchange at a time.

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

/// A conduit to the device server at url ("tcp://HOST:PORT" or "HOST:PORT").
/// It connects on its first packet. NULL with a message for an address that
/// cannot be read. Free it with tl_conduit_free once it is removed.
TL_NET_API tl_conduit* tl_tcp_conduit_new(const char* url);

#ifdef __cplusplus
}
#endif

#endif
