#ifndef TARNLINK_TESTS_NET_NET_FIXTURE_H
#define TARNLINK_TESTS_NET_NET_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "raw_peers.h"
#include "tarnlink/TarnLink.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/TarnVirtualDevice.h"

namespace NetTests {

constexpr std::int32_t kClientConduitId = 1;
constexpr char kControlSecret[] = "c0ntrol-Secret";
constexpr char kMonitorSecret[] = "m0nitor-Secret";

// Control frames as the wire carries them (the top bit of the length marks them).
const Bytes kLockFrame{0x80, 0x00, 0x00, 0x01, 0x06};
const Bytes kLockedFrame{0x80, 0x00, 0x00, 0x01, 0x07};
const Bytes kUnlockFrame{0x80, 0x00, 0x00, 0x01, 0x08};
inline Bytes RefusedFrame(unsigned char reason) { return Bytes{0x80, 0x00, 0x00, 0x02, 0x05, reason}; }

inline TarnLink::TarnCommand MuteCommand(unsigned char channel, unsigned char mute)
{
    TarnLink::TarnCommand command("AudioHostChanMute");
    command.SetParamUInt8("HostChannel", channel);
    command.SetParamUInt8("Mute", mute);
    return command;
}

inline TarnLink::TarnCommand MuteRequest(unsigned char channel)
{
    TarnLink::TarnCommand command("AudioHostChanMute");
    command.SetupRequestDataCommand();
    command.SetParamUInt8("HostChannel", channel);
    return command;
}

// A loaded library and a StudioBox served on an ephemeral loopback port; the
// server's log is kept for the test to read.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TarnLink::TarnCommandFactory::Initialize()); }

    void TearDown() override
    {
        if (server_ != nullptr) {
            server_->Stop();
        }
        if (installed_ != nullptr) {
            TarnLink::TarnCommandFactory::RemoveTargetConduit(installed_, kClientConduitId);
        }
        TarnLink::TarnCommandFactory::Terminate();
    }

    TarnLink::Net::DeviceServerOptions Options(std::uint16_t port = 0)
    {
        TarnLink::Net::DeviceServerOptions options;
        options.listen.port = port;
        options.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> guard(logMutex_);
            log_.push_back(line);
        };
        return options;
    }

    void Serve(TarnLink::TarnConduit& device, TarnLink::Net::DeviceServerOptions options)
    {
        server_ = std::make_unique<TarnLink::Net::DeviceServer>(device, std::move(options));
        server_->Start();
    }

    void Serve() { Serve(device_, Options()); }

    std::string Url() const { return "tcp://127.0.0.1:" + std::to_string(server_->GetPort()); }

    // Installs the conduit as the library's current conduit.
    void Use(TarnLink::TarnConduit& conduit)
    {
        installed_ = &conduit;
        ASSERT_TRUE(TarnLink::TarnCommandFactory::InstallTargetConduit(&conduit, kClientConduitId));
    }

    // A server that asks for a token, with a control and a monitor one.
    TarnLink::Net::DeviceServerOptions TokenOptions()
    {
        TarnLink::Net::DeviceServerOptions options = Options();
        options.tokens = {{TarnLink::Net::Role::kControl, kControlSecret},
                          {TarnLink::Net::Role::kMonitor, kMonitorSecret}};
        return options;
    }

    static TarnLink::Net::TcpConduitOptions WithToken(const std::string& secret)
    {
        TarnLink::Net::TcpConduitOptions options;
        options.token = secret;
        return options;
    }

    bool LogMentions(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(logMutex_);
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TarnLink::TarnVirtualDevice device_{"StudioBox"};
    std::unique_ptr<TarnLink::Net::DeviceServer> server_;

private:
    TarnLink::TarnConduit* installed_ = nullptr;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// The answer of conduit to one packet, through Transmit itself.
struct Answer {
    bool transmitted = false;
    Bytes packet;
    TarnLink::CommandStatus_t status = TarnLink::kTLFail;
};

// The longest any test waits for something that should come at once.
constexpr Milliseconds kBound{3000};

// Waits, within a bound, until the server counts that many connections.
bool ConnectionCountBecomes(const TarnLink::Net::DeviceServer& server, std::size_t count);

Answer Exchange(TarnLink::TarnConduit& conduit, const Bytes& packet, std::uint32_t timeoutMillisec = 0);

} // namespace NetTests

#endif
