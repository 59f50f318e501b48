/*
 * Builds the device the tool talks to from the --device text: a URL becomes a TCP connection to a
 * device server, and any other text becomes the hardware type of an in-process virtual device. The
 * virtual attachment takes its packet log from the device itself. The network attachment wraps its
 * TCP conduit in a RecordingConduit and hands that out as the conduit, so exchanges made through
 * it land in the recorder's log. Describe prints the lines caps shows for each kind, and
 * CheckAccess turns a server's refusal into a CommandFailure.
 */
#include "attached_device.h"

#include <stdexcept>

#include "recording_conduit.h"
#include "tarnlink/TarnNetwork.h"
#include "tool_context.h"

namespace TarnLinkTool {
namespace {

// The labels are padded to one width so that the values caps prints line up in a column.
constexpr char kVirtualDeviceLabel[] = "Virtual device      ";
constexpr char kSubcomponentsLabel[] = "Sub-components      ";
constexpr char kDeviceServerLabel[] = "Device server       ";
constexpr char kTokenFileHint[] = " (--token-file)";
constexpr char kSubcomponentsOfAServer[] =
    "--subcomponent describes the virtual device; a device server's device reports its own";

std::string JoinSubcomponents(const std::vector<std::string>& subcomponents)
{
    if (subcomponents.empty()) {
        return kNone;
    }
    std::string text;
    for (const std::string& subcomponent : subcomponents) {
        // Each name is quoted and the names are joined with commas, e.g. HD Board and Mic give "HD
        // Board", "Mic".
        text += (text.empty() ? "\"" : ", \"") + subcomponent + "\"";
    }
    return text;
}

class VirtualAttachment : public AttachedDevice {
public:
    VirtualAttachment(const std::string& hardwareType, const std::vector<std::string>& subcomponents)
        : device_(hardwareType.c_str())
    {
        for (const std::string& subcomponent : subcomponents) {
            device_.AddSubcomponent(subcomponent.c_str());
        }
    }

    TarnLink::TarnConduit& Conduit() override { return device_; }
    std::vector<TarnLink::VirtualPacketExchange> TakePacketLog() override { return device_.TakePacketLog(); }
    void Describe(std::ostream& out) const override
    {
        out << kVirtualDeviceLabel << device_.GetHardwareType() << '\n';
        out << kSubcomponentsLabel << JoinSubcomponents(device_.GetSubcomponents()) << '\n';
    }

private:
    TarnLink::TarnVirtualDevice device_;
};

class NetworkAttachment : public AttachedDevice {
public:
    NetworkAttachment(const std::string& url, bool verbose, TarnLink::Net::TcpConduitOptions options)
        : conduit_(url, std::move(options)), recorder_(conduit_)
    {
        conduit_.SetVerbose(verbose);
    }

    void CheckAccess() const override
    {
        const TarnLink::Net::Refusal refusal = conduit_.GetRefusal();
        if (refusal == TarnLink::Net::Refusal::kNone) {
            return;
        }
        const bool tokenWanted = refusal == TarnLink::Net::Refusal::kNeedsToken;
        // The hint names the option to pass when the server asked for a token.
        throw CommandFailure(conduit_.GetLastError() + (tokenWanted ? kTokenFileHint : ""));
    }

    TarnLink::TarnConduit& Conduit() override { return recorder_; }
    std::vector<TarnLink::VirtualPacketExchange> TakePacketLog() override { return recorder_.TakeLog(); }
    void Describe(std::ostream& out) const override
    {
        out << kDeviceServerLabel << conduit_.GetAddress().ToUrl() << '\n';
    }

private:
    TarnLink::Net::TcpConduit conduit_;
    RecordingConduit recorder_;
};

TarnLink::Net::TcpConduitOptions ConduitOptions(const ServerAccess& access)
{
    TarnLink::Net::TcpConduitOptions options;
    options.caFile = access.caFile;
    options.certificateFile = access.certificateFile;
    options.keyFile = access.keyFile;
    if (!access.tokenFile.empty()) {
        // This runs inside MakeAttachedDevice's try block, so a std::exception thrown while
        // reading the token becomes a UsageFailure.
        options.token = TarnLink::Net::ReadSecretFile(access.tokenFile);
    }
    return options;
}

} // namespace

std::unique_ptr<AttachedDevice> MakeAttachedDevice(const std::string& device,
                                                   const std::vector<std::string>& subcomponents, bool verbose,
                                                   const ServerAccess& access)
{
    if (!TarnLink::Net::TcpAddress::IsUrl(device)) {
        return std::make_unique<VirtualAttachment>(device, subcomponents);
    }
    // Sub-components shape only a virtual device, so passing them with a server address is a usage
    // error.
    if (!subcomponents.empty()) {
        throw UsageFailure(kSubcomponentsOfAServer);
    }
    try {
        return std::make_unique<NetworkAttachment>(device, verbose, ConduitOptions(access));
    } catch (const std::exception& error) {
        throw UsageFailure(error.what());
    }
}

} // namespace TarnLinkTool
