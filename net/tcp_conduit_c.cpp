// The TCP conduit for C hosts: tarnlink_net.h.

#include "c_api/boundary.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/tarnlink_net.h"

using namespace TarnLinkPrivate::CApi;

namespace {
constexpr char kUnreadableAddress[] = "not an address of a device server (tcp://HOST:PORT): ";
} // namespace

extern "C" {

tl_conduit* tl_tcp_conduit_new(const char* url)
{
    return Guarded<tl_conduit*>(nullptr, [&] {
        TarnLink::Net::TcpAddress address;
        if (!TarnLink::Net::TcpAddress::Parse(NotNull(url, "url"), &address)) {
            Fail(std::string(kUnreadableAddress) + url);
        }
        TarnLink::TarnConduit* conduit = new TarnLink::Net::TcpConduit(address.host, address.port);
        return reinterpret_cast<tl_conduit*>(conduit);
    });
}

} // extern "C"
