// The TCP conduit for C hosts: tarnlink_net.h.

#include "c_api/boundary.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/tarnlink_net.h"

using namespace TarnLinkPrivate::CApi;

namespace {
constexpr char kUnreadableAddress[] = "not an address of a device server (tcp://HOST:PORT): ";
constexpr char kOptionsTooSmall[] = "struct_size is smaller than tl_tcp_options";
constexpr char kUrlScheme[] = "tcp://";

std::string Text(const char* text) { return text != nullptr ? text : ""; }

TarnLink::Net::TcpConduitOptions ConduitOptions(const tl_tcp_options* options)
{
    TarnLink::Net::TcpConduitOptions conduitOptions;
    if (options != nullptr) {
        if (options->struct_size < sizeof(tl_tcp_options)) {
            Fail(kOptionsTooSmall);
        }
        conduitOptions.token = Text(options->token);
        conduitOptions.caFile = Text(options->ca_file);
        conduitOptions.certificateFile = Text(options->certificate_file);
        conduitOptions.keyFile = Text(options->key_file);
    }
    return conduitOptions;
}
} // namespace

extern "C" {

tl_conduit* tl_tcp_conduit_new_with_options(const char* url, const tl_tcp_options* options)
{
    return Guarded<tl_conduit*>(nullptr, [&] {
        TarnLink::Net::TcpAddress address;
        if (!TarnLink::Net::TcpAddress::Parse(NotNull(url, "url"), &address)) {
            Fail(std::string(kUnreadableAddress) + url);
        }
        // "HOST:PORT" stands for a tcp:// address.
        const std::string fullUrl = TarnLink::Net::TcpAddress::IsUrl(url) ? url : kUrlScheme + std::string(url);
        TarnLink::TarnConduit* conduit = new TarnLink::Net::TcpConduit(fullUrl, ConduitOptions(options));
        return reinterpret_cast<tl_conduit*>(conduit);
    });
}

tl_conduit* tl_tcp_conduit_new(const char* url) { return tl_tcp_conduit_new_with_options(url, nullptr); }

} // extern "C"
