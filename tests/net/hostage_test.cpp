#include <memory>

#include "net_fixture.h"

namespace NetTests {
namespace {

const Bytes kMuteRequest{0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05};
const Bytes kMuteAnswer{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x00};

class HostageTest : public NetTest, public ::testing::WithParamInterface<int> {};

// However many connect and say nothing, a host that speaks is served at once:
// silent connections give way to it, and the deadline closes the rest.
TEST_P(HostageTest, SilentConnectionsCannotKeepAHostOut)
{
    TarnLink::Net::DeviceServerOptions options = Options();
    options.handshakeTimeoutMillisec = 500;
    Serve(device_, options);
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < GetParam(); ++i) {
        silent.push_back(std::make_unique<RawClient>(server_->GetPort()));
    }
    TarnLink::Net::TcpConduit host(Url());
    EXPECT_EQ(Exchange(host, kMuteRequest).packet, kMuteAnswer) << host.GetLastError();
    EXPECT_TRUE(LogMentions("closed: gave way to a new connection before proving itself"));
    // The host has proven itself: it stays when the silent ones go.
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 1));
    EXPECT_TRUE(LogMentions("closed: no handshake within 500 ms"));
    EXPECT_EQ(Exchange(host, kMuteRequest).packet, kMuteAnswer);
}

INSTANTIATE_TEST_SUITE_P(Crowds, HostageTest, ::testing::Values(16, 60));

} // namespace
} // namespace NetTests
