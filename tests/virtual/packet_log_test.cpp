/*
 * Checks the bounded packet log of the virtual device behind VirtualDeviceTest. Five mute requests
 * go out, and lowering the limit to 3 keeps the last three. A sixth request then pushes out the
 * oldest. A limit of 0 stops logging without changing the command's result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "virtual_device_fixture.h"

namespace VirtualDeviceTests {
namespace {

std::vector<unsigned> ChannelsLogged(const std::vector<TarnLink::VirtualPacketExchange>& log)
{
    std::vector<unsigned> channels;
    for (const TarnLink::VirtualPacketExchange& exchange : log) {
        // Each mute request's last byte carries its channel, so the sequence of channels shows
        // which exchanges the log kept.
        channels.push_back(exchange.request.back());
    }
    return channels;
}

// A host that runs for long bounds the log; the newest exchanges stay.
TEST_F(VirtualDeviceTest, PacketLogKeepsTheNewestWithinItsLimit)
{
    for (unsigned char channel = 1; channel <= 5; ++channel) {
        TarnLink::TarnCommand request = MuteRequest(channel);
        TarnLink::TarnCommandFactory::Execute(request);
    }
    device_.SetPacketLogLimit(3);
    EXPECT_EQ(ChannelsLogged(device_.GetPacketLog()), (std::vector<unsigned>{3, 4, 5}));
    TarnLink::TarnCommand request = MuteRequest(6);
    TarnLink::TarnCommandFactory::Execute(request);
    EXPECT_EQ(ChannelsLogged(device_.TakePacketLog()), (std::vector<unsigned>{4, 5, 6}));

    device_.SetPacketLogLimit(0);
    TarnLink::TarnCommandFactory::Execute(request);
    EXPECT_TRUE(device_.GetPacketLog().empty());
    EXPECT_TRUE(request.IsStatusSuccess()); // logging nothing changes no answer
}

} // namespace
} // namespace VirtualDeviceTests
