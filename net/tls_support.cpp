/*
 * Defines the message for builds without TLS, declared in tls_support.h.
 */
#include "tls_support.h"

namespace TarnLinkNet {

const char kNoTlsInThisBuild[] = "this build of the network library has no TLS";

} // namespace TarnLinkNet
