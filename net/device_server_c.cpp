// The device server for C hosts: tarnlink_net.h.

#include <memory>

#include "c_api/boundary.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/tarnlink_net.h"

using namespace TarnLinkPrivate::CApi;

namespace {
constexpr char kUnreadableAddress[] = "not an address to listen on (HOST:PORT): ";
constexpr char kOptionsTooSmall[] = "struct_size is smaller than tl_device_server_options";

// Turns a null C string into an empty std::string, so unset TLS file fields need no separate null
// check.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

void ApplyOptions(const tl_device_server_options* given, TarnLink::Net::DeviceServerOptions* options)
{
    if (given == nullptr) {
        return;
    }
    // A struct smaller than this build's layout would make the reads of the fields below go beyond
    // what the caller passed.
    if (given->struct_size < sizeof(tl_device_server_options)) {
        Fail(kOptionsTooSmall);
    }
    options->tls = {Text(given->certificate_file), Text(given->key_file), Text(given->client_ca_file)};
    options->insecure = given->insecure != 0;
    // A null or empty token_file leaves the tokens in options as they were; only a named file is
    // read.
    if (given->token_file != nullptr && given->token_file[0] != '\0') {
        options->tokens = TarnLink::Net::ReadTokenFile(given->token_file);
    }
}

TarnLink::Net::DeviceServer& ServerOf(tl_device_server* server)
{
    // The handle is the DeviceServer pointer itself, cast back; tl_device_server_new_with_options
    // makes it by releasing a unique_ptr.
    return *reinterpret_cast<TarnLink::Net::DeviceServer*>(NotNull(server, "server"));
}
} // namespace

extern "C" {

tl_device_server* tl_device_server_new_with_options(tl_conduit* device, const char* address,
                                                    const tl_device_server_options* given)
{
    // nullptr is the fallback result handed to Guarded.
    return Guarded<tl_device_server*>(nullptr, [&] {
        TarnLink::TarnConduit& served = *reinterpret_cast<TarnLink::TarnConduit*>(NotNull(device, "device"));
        TarnLink::Net::DeviceServerOptions options;
        // A null address keeps the default listen address of DeviceServerOptions; an address that
        // does not parse fails, with the text quoted.
        if (address != nullptr && !TarnLink::Net::TcpAddress::Parse(address, &options.listen)) {
            Fail(std::string(kUnreadableAddress) + address);
        }
        ApplyOptions(given, &options);
        auto server = std::make_unique<TarnLink::Net::DeviceServer>(served, std::move(options));
        // Ownership passes to the C caller, who ends it with tl_device_server_free.
        return reinterpret_cast<tl_device_server*>(server.release());
    });
}

tl_device_server* tl_device_server_new(tl_conduit* device, const char* address)
{
    return tl_device_server_new_with_options(device, address, nullptr);
}

int tl_device_server_start(tl_device_server* server)
{
    return GuardedTruth([&] {
        ServerOf(server).Start();
        return true;
    });
}

int tl_device_server_stop(tl_device_server* server)
{
    return GuardedTruth([&] {
        ServerOf(server).Stop();
        return true;
    });
}

uint16_t tl_device_server_port(const tl_device_server* server)
{
    // const_cast only because ServerOf takes a mutable handle; GetPort itself is const and gives 0
    // when the server is stopped.
    return Guarded<uint16_t>(0, [&] { return ServerOf(const_cast<tl_device_server*>(server)).GetPort(); });
}

void tl_device_server_free(tl_device_server* server)
{
    // Deleting runs the DeviceServer destructor, which calls Stop first; deleting null does
    // nothing.
    GuardedVoid([&] { delete reinterpret_cast<TarnLink::Net::DeviceServer*>(server); });
}

} // extern "C"
