/*
 * Holds what the subcommands share between command-line parsing and the work itself. CLI11 fills
 * its fields through AddGlobalOptions and AddDeviceOptions. LoadDictionary then routes
 * diagnostics, picks the definition directories and initializes the library once, and AttachDevice
 * builds the device and installs it as the library's conduit. Command-line paths are resolved
 * against the directory captured at construction, because loading may change the working
 * directory. The destructor undoes these steps in reverse order.
 */
#include "tool_context.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDictionary.h"

namespace TarnLinkTool {
namespace {

constexpr char kInitializeFailed[] =
    "the command definitions or capability files could not be loaded (run with -v for the library's messages)";
constexpr char kConduitFailed[] = "the device could not be installed as the conduit";
// The same id is used to install the device in AttachDevice and to remove it in the destructor.
constexpr std::int32_t kDeviceConduitId = 1;

// Swallows whatever is written to it.
class NullBuffer : public std::streambuf {
protected:
    // Returning not_eof for every character, EOF included, reports each write as a success, so a
    // stream on this buffer never fails.
    int overflow(int character) override { return traits_type::not_eof(character); }
    // Reports all count characters as written without reading them.
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

// The library's diagnostic sinks: onto a stream, or nowhere.
void WriteToStream(TarnLink::TarnDiagnosticClass /*messageClass*/, const char* text, std::size_t length, void* stream)
{
    // The stream is the user pointer given with SetDiagnosticSink: std::cerr from
    // ApplyDiagnosticsRouting, or a local ostringstream from CaptureLibraryReport.
    static_cast<std::ostream*>(stream)->write(text, static_cast<std::streamsize>(length));
}
void Discard(TarnLink::TarnDiagnosticClass /*messageClass*/, const char* /*text*/, std::size_t /*length*/,
             void* /*user*/)
{
}

} // namespace

// out_ takes the buffer that out has now. When out is std::cout, this happens before
// ApplyDiagnosticsRouting redirects std::cout, so the tool's own output still reaches the original
// destination.
ToolContext::ToolContext(std::ostream& out)
    : out_(out.rdbuf()), originalCoutBuffer_(std::cout.rdbuf()), nullBuffer_(std::make_unique<NullBuffer>()),
      startDirectory_(std::filesystem::current_path())
{
    // Both flags are still false here, so library diagnostics are discarded until LoadDictionary
    // reapplies the routing after parsing.
    ApplyDiagnosticsRouting();
}

ToolContext::~ToolContext()
{
    // The device is removed from the library while device_ still exists; the member itself is
    // destroyed only after this body.
    if (device_ != nullptr) {
        TarnLink::TarnCommandFactory::RemoveTargetConduit(&device_->Conduit(), kDeviceConduitId);
    }
    if (libraryLoaded_) {
        TarnLink::TarnCommandFactory::Terminate();
    }
    TarnLink::TarnCommandFactory::SetDiagnosticSink(nullptr, nullptr);
    // Undoes the redirection of std::cout that ApplyDiagnosticsRouting made.
    std::cout.rdbuf(originalCoutBuffer_);
    std::error_code ignored;
    // Returns to the start directory, which ChooseDefinitionDirectories may have left; the
    // error_code overload keeps a failure from throwing out of the destructor.
    std::filesystem::current_path(startDirectory_, ignored);
}

void ToolContext::AddGlobalOptions(CLI::App& app)
{
    app.add_option("--tcd-dir", tcdDirectory_, "Read the command definitions from the .tcd files of DIR")
        ->type_name("DIR");
    app.add_option("--hwc-dir", hwcDirectory_, "Read the capability files from the .hwc files of DIR")
        ->type_name("DIR");
    app.add_option("--device", globalDevice_,
                   "For run and caps: tcp://HOST:PORT of a device server (see tarnlink serve), or a hardware type")
        ->type_name("DEVICE");
    app.add_option("--ca", serverAccess_.caFile,
                   "For a tls:// device: the CA certificates to check the server by (PEM)")
        ->type_name("FILE");
    app.add_option("--cert", serverAccess_.certificateFile, "For a tls:// device: a client certificate (PEM)")
        ->type_name("FILE");
    app.add_option("--key", serverAccess_.keyFile, "For a tls:// device: the private key of --cert (PEM)")
        ->type_name("FILE");
    app.add_option("--token-file", serverAccess_.tokenFile, "For a device server: the token, alone on the first line")
        ->type_name("FILE");
    app.add_flag("-v,--verbose", verbose_, "Show the library's diagnostics (on standard error)");
    app.add_flag("--compile-trace", compileTrace_, "Show the library's compile trace (on standard error)");
}

void ToolContext::AddDeviceOptions(CLI::App& subcommand, DeviceOptions& device)
{
    // The stored Option lets AttachDevice tell an explicit --device from the default value.
    device.deviceOption = subcommand
                              .add_option("--device", device.hardwareType,
                                          "Hardware type of the virtual device, or tcp://HOST:PORT of a device server")
                              ->type_name("TYPE")
                              ->capture_default_str();
    subcommand
        .add_option("--subcomponent", device.subcomponents,
                    "A sub-component the device reports, e.g. \"HD Board\" (repeatable)")
        ->type_name("TEXT");
}

std::filesystem::path ToolContext::UserPath(const std::string& path) const
{
    const std::filesystem::path given(path);
    // For example, "defs" given when the tool started in /work stays /work/defs after the tool has
    // changed into another directory.
    return given.is_absolute() ? given : startDirectory_ / given;
}

std::string ToolContext::UserPathText(const std::string& path) const
{
    // An empty path is not turned into the start directory, so an option that was not given still
    // reads as absent.
    return path.empty() ? path : UserPath(path).string();
}

void ToolContext::ApplyDiagnosticsRouting()
{
    const bool showDiagnostics = verbose_ || compileTrace_;
    TarnLink::TarnCommandFactory::SetDiagnosticSink(showDiagnostics ? &WriteToStream : &Discard, &std::cerr);
    // std::cout follows the same choice: it points at std::cerr's buffer or at the null buffer.
    std::cout.rdbuf(showDiagnostics ? std::cerr.rdbuf() : nullBuffer_.get());
    TarnLink::TarnCommandFactory::SetVerbosity(verbose_, compileTrace_);
}

// The library reads definition files from "./" and the additional path, and
// capability files from the additional path (or "./" without one). So the
// tool changes into the definition directory and gives the capability
// directory, when it is another one, as the additional path.
void ToolContext::ChooseDefinitionDirectories()
{
    // Both directories are checked before anything changes, so a bad --hwc-dir leaves the working
    // directory untouched.
    for (const std::string* directory : {&tcdDirectory_, &hwcDirectory_}) {
        if (!directory->empty() && !std::filesystem::is_directory(UserPath(*directory))) {
            throw UsageFailure(kNoSuchDirectory + *directory);
        }
    }
    TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(tcdDirectory_.empty(), hwcDirectory_.empty());
    std::filesystem::path capabilityPath;
    if (!hwcDirectory_.empty()) {
        // Made canonical so that the equality test with current_path below can match the same
        // directory even when it was written differently.
        capabilityPath = std::filesystem::canonical(UserPath(hwcDirectory_));
    }
    if (!tcdDirectory_.empty()) {
        std::filesystem::current_path(UserPath(tcdDirectory_));
        // When both options name the same directory, the library already reads capability files
        // from "./", so no additional path is set.
        if (capabilityPath == std::filesystem::current_path()) {
            capabilityPath.clear();
        }
    }
    if (!capabilityPath.empty()) {
        TarnLink::TarnCommandFactory::SetInitializationAdditionalPath(capabilityPath.string().c_str());
    }
}

void ToolContext::LoadDictionary()
{
    // A second call, for example from AttachDevice after a subcommand has already loaded, returns
    // at once.
    if (libraryLoaded_) {
        return;
    }
    // Reapplied because parsing has set the verbose flags since the constructor ran.
    ApplyDiagnosticsRouting();
    ChooseDefinitionDirectories();
    if (!TarnLink::TarnCommandFactory::Initialize()) {
        throw CommandFailure(kInitializeFailed);
    }
    // Set only after success, so the destructor calls Terminate only for a library that
    // initialized.
    libraryLoaded_ = true;
}

AttachedDevice& ToolContext::AttachDevice(const DeviceOptions& options)
{
    // count() > 0 only when --device appeared on this subcommand's line; the default value alone
    // does not count.
    const bool givenHere = options.deviceOption != nullptr && options.deviceOption->count() > 0;
    const std::string& device = givenHere || globalDevice_.empty() ? options.hardwareType : globalDevice_;
    LoadDictionary();
    // Resolved against the start directory, because LoadDictionary may just have changed into
    // --tcd-dir.
    const ServerAccess access{UserPathText(serverAccess_.caFile), UserPathText(serverAccess_.certificateFile),
                              UserPathText(serverAccess_.keyFile), UserPathText(serverAccess_.tokenFile)};
    device_ = MakeAttachedDevice(device, options.subcomponents, verbose_, access);
    // Overriding also detects the hardware, as a host does when it finds a
    // box, so the per-command time-outs of its capability file apply.
    TarnLink::TarnConduit* conduit = &device_->Conduit();
    // OverrideConduit is skipped when installation fails.
    const bool attached = TarnLink::TarnCommandFactory::InstallTargetConduit(conduit, kDeviceConduitId) &&
                          TarnLink::TarnCommandFactory::OverrideConduit(conduit);
    device_->CheckAccess(); // a server that refused the tool says why
    if (!attached) {
        throw CommandFailure(kConduitFailed);
    }
    device_->TakePacketLog();
    return *device_;
}

bool ToolContext::CaptureLibraryReport(bool (*operation)(const char*), const char* argument, std::string* report)
{
    std::ostringstream collected;
    TarnLink::TarnCommandFactory::SetDiagnosticSink(&WriteToStream, &collected);
    // Verbose is forced on so that the library writes its report; the compile trace keeps the
    // user's setting.
    TarnLink::TarnCommandFactory::SetVerbosity(true, compileTrace_);
    const bool result = operation(argument);
    // Puts back the sink and verbosity that the flags call for before the collected text is handed
    // out.
    ApplyDiagnosticsRouting();
    *report = collected.str();
    return result;
}

} // namespace TarnLinkTool
