/*
 * Adds the serve subcommand, which offers an in-process virtual device through a TCP device server
 * until a stop signal arrives. Command-line values land in a shared ServeOptions. ServerOptions
 * turns them into DeviceServerOptions covering the address, limits, TLS files, tokens and logging.
 * Serve then builds the device, wraps it in ServedVirtualDevice, starts the server and waits. With
 * a token file, SIGHUP rereads the tokens into the running server, and a file that fails to read
 * leaves the old tokens in place.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "stop_signals.h"
#include "subcommands.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/TarnVirtualDevice.h"
#include "tool_context.h"

namespace TarnLinkTool {
namespace {

constexpr char kBadListen[] = "--listen takes HOST:PORT (port 0: any free port), not '";
constexpr char kServing[] = "Serving a virtual ";
constexpr char kOn[] = " on ";
constexpr char kHowToStop[] = " (Ctrl+C stops)\n";
constexpr char kStopped[] = "Stopped\n";
constexpr char kLogPrefix[] = "tarnlink serve: ";
constexpr char kInsecureWarning[] =
    "tarnlink serve: warning: --insecure: whoever reaches this address controls the device\n";
constexpr char kReloaded[] = "Reloaded the tokens of ";
constexpr char kReloadFailed[] = "tarnlink serve: error: the tokens stay as they were: ";

// The defaults listen on loopback at the library's default port and take the library's limits, and
// capture_default_str shows them in the help.
struct ServeOptions {
    std::string listen = "127.0.0.1:" + std::to_string(TarnLink::Net::kDefaultPort);
    std::string hardwareType = "StudioBox";
    std::vector<std::string> subcomponents;
    // Taken from a default-built DeviceServerOptions, so the tool's default follows the library's.
    std::uint32_t maxConnections = TarnLink::Net::DeviceServerOptions{}.maxConnections;
    std::uint32_t idleTimeoutMillisec = TarnLink::Net::DeviceServerOptions{}.idleTimeoutMillisec;
    std::uint32_t handshakeTimeoutMillisec = TarnLink::Net::kDefaultHandshakeTimeoutMillisec;
    std::uint32_t lockLeaseMillisec = TarnLink::Net::kDefaultLockLeaseMillisec;
    std::string certificateChainFile;
    std::string privateKeyFile;
    std::string clientCaFile;
    std::string tokenFile;
    bool insecure = false;
};

// The virtual device as a server offers it: it forgets each packet once
// answered, so that its log does not grow for as long as the server runs.
class ServedVirtualDevice : public TarnLink::TarnConduit {
public:
    explicit ServedVirtualDevice(TarnLink::TarnVirtualDevice& device) : device_(device) {}

    bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
    {
        const bool transmitted = device_.Transmit(commandName, request, response, timeoutMillisec);
        // The log is cleared after every transmit, whether it succeeded or not, so failed
        // exchanges leave no entry either.
        device_.ClearPacketLog();
        return transmitted;
    }
    // The other calls pass straight through to the device.
    void CommandSucceeded(TarnLink::TarnCommand& command) override { device_.CommandSucceeded(command); }
    void Lock() override { device_.Lock(); }
    void Unlock() override { device_.Unlock(); }

private:
    TarnLink::TarnVirtualDevice& device_;
};

std::vector<TarnLink::Net::AccessToken> ReadTokens(const ToolContext& context, const std::string& path)
{
    try {
        return TarnLink::Net::ReadTokenFile(context.UserPathText(path));
    } catch (const std::runtime_error& error) {
        // Read errors become CommandFailures, which ReloadTokens catches to keep the old tokens.
        throw CommandFailure(error.what());
    }
}

// Reads the token file again (on SIGHUP); a file gone bad leaves the tokens as they were.
void ReloadTokens(ToolContext& context, TarnLink::Net::DeviceServer& server, const std::string& path)
{
    try {
        server.SetTokens(ReadTokens(context, path));
        // The confirmation is printed only after SetTokens has returned.
        context.Out() << kReloaded << path << '\n' << std::flush;
    } catch (const CommandFailure& failure) {
        std::cerr << kReloadFailed << failure.what() << '\n' << std::flush;
    }
}

TarnLink::Net::DeviceServerOptions ServerOptions(const ToolContext& context, const ServeOptions& options)
{
    TarnLink::Net::DeviceServerOptions server;
    if (!TarnLink::Net::TcpAddress::Parse(options.listen, &server.listen) ||
        TarnLink::Net::TcpAddress::IsUrl(options.listen)) {
        throw UsageFailure(kBadListen + options.listen + "'");
    }
    server.maxConnections = options.maxConnections;
    server.idleTimeoutMillisec = options.idleTimeoutMillisec;
    server.handshakeTimeoutMillisec = options.handshakeTimeoutMillisec;
    server.lockLeaseMillisec = options.lockLeaseMillisec;
    server.tls = {context.UserPathText(options.certificateChainFile), context.UserPathText(options.privateKeyFile),
                  context.UserPathText(options.clientCaFile)};
    server.insecure = options.insecure;
    if (!options.tokenFile.empty()) {
        // Tokens are first read here, so a bad token file stops serve before the server starts.
        server.tokens = ReadTokens(context, options.tokenFile);
    }
    if (context.Verbose()) {
        // A line of its own after the library's diagnostics, which end without one.
        server.log = [](const std::string& line) { std::cerr << '\n' << kLogPrefix << line << std::flush; };
    }
    return server;
}

void Serve(ToolContext& context, const ServeOptions& options)
{
    // The options are checked before the dictionary loads and the device is built, so a usage
    // error comes before any setup.
    const TarnLink::Net::DeviceServerOptions serverOptions = ServerOptions(context, options);
    context.LoadDictionary();
    TarnLink::TarnVirtualDevice device(options.hardwareType.c_str());
    for (const std::string& subcomponent : options.subcomponents) {
        device.AddSubcomponent(subcomponent.c_str());
    }
    ServedVirtualDevice served(device);
    TarnLink::Net::DeviceServer server(served, serverOptions);

    // This stays empty without a token file, because there is nothing to reread.
    std::function<void()> reload;
    if (!options.tokenFile.empty()) {
        reload = [&context, &server, &options] { ReloadTokens(context, server, options.tokenFile); };
    }
    StopSignals stopSignals(reload); // before the server says it is ready, so no signal falls between
    try {
        server.Start();
    } catch (const std::runtime_error& error) {
        // Start errors are reported as command errors with the library's message.
        throw CommandFailure(error.what());
    }
    if (options.insecure) {
        std::cerr << kInsecureWarning << std::flush;
    }
    // GetPort gives the port actually bound, so with --listen HOST:0 the printed URL shows the
    // free port the system chose.
    const TarnLink::Net::TcpAddress listening{serverOptions.listen.host, server.GetPort(), serverOptions.tls.Enabled()};
    context.Out() << kServing << options.hardwareType << kOn << listening.ToUrl() << kHowToStop << std::flush;
    // Blocks until a stop signal; only then is the server stopped.
    stopSignals.Wait();
    server.Stop();
    context.Out() << kStopped;
}

} // namespace

void AddServeCommand(CLI::App& app, ToolContext& context)
{
    // Shared with the callback, so the storage CLI11 writes parsed values into outlives this
    // function.
    auto options = std::make_shared<ServeOptions>();
    CLI::App* serve = app.add_subcommand(
        "serve", "Serve a virtual device to tarnlink --device tcp://HOST:PORT and to hosts' TcpConduits");
    serve->add_option("--listen", options->listen, "Address to listen on; port 0 takes any free port")
        ->type_name("HOST:PORT")
        ->capture_default_str();
    serve->add_option("--hardware", options->hardwareType, "Hardware type of the virtual device")
        ->type_name("TYPE")
        ->capture_default_str();
    serve
        ->add_option("--subcomponent", options->subcomponents,
                     "A sub-component the device reports, e.g. \"HD Board\" (repeatable)")
        ->type_name("TEXT");
    serve->add_option("--max-connections", options->maxConnections, "Connections served at once")
        ->type_name("N")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    serve
        ->add_option("--idle-timeout", options->idleTimeoutMillisec,
                     "Close a connection that sends no request for MS milliseconds (0: never)")
        ->type_name("MS")
        ->capture_default_str();
    serve
        ->add_option("--handshake-timeout", options->handshakeTimeoutMillisec,
                     "Close a connection that has not proven itself within MS milliseconds (0: never)")
        ->type_name("MS")
        ->capture_default_str();
    serve
        ->add_option("--lock-lease", options->lockLeaseMillisec,
                     "Take the lock back from a holder silent for MS milliseconds (0: never)")
        ->type_name("MS")
        ->capture_default_str();
    serve->add_option("--cert", options->certificateChainFile, "Serve over TLS with this certificate chain (PEM)")
        ->type_name("FILE");
    serve->add_option("--key", options->privateKeyFile, "The private key of --cert (PEM)")->type_name("FILE");
    serve->add_option("--client-ca", options->clientCaFile, "Ask clients for a certificate signed by this CA (PEM)")
        ->type_name("FILE");
    serve
        ->add_option("--token-file", options->tokenFile,
                     "Ask each connection for a token of FILE (lines of ROLE SECRET; SIGHUP reloads it)")
        ->type_name("FILE");
    serve->add_flag("--insecure", options->insecure,
                    "Listen on an address beyond loopback without TLS and tokens (a warning is printed)");
    // context is captured by reference, so it must outlive the app's parsing and callbacks.
    serve->callback([&context, options] { Serve(context, *options); });
}

} // namespace TarnLinkTool
