/*
 * Tests how the server handles the wire's length-prefixed frames and misbehaving connections.
 * Cases include lengths of 0 or above 65536, a frame cut short or trickled in byte by byte, silent
 * and half-sent clients, the idle timeout, the connection limit, a port already in use, and a
 * device whose Transmit throws. Each test starts a server on loopback and drives it with raw bytes
 * from a RawClient or through a TcpConduit. It then checks the reply, the server's connection
 * count or lines in the server log.
 */
#include <chrono>
#include <stdexcept>
#include <thread>

#include "net_fixture.h"

namespace NetTests {
namespace {

using Clock = std::chrono::steady_clock;

const Bytes kMuteRequest{0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05};
const Bytes kMuteAnswer{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x00};

// label names the case, sent is the raw bytes written, and logged is a fragment the server log
// must contain.
struct BadFrameCase {
    const char* label;
    Bytes sent;
    const char* logged;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadFrameCase& testCase, std::ostream* out) { *out << testCase.label; }

class BadFrameTest : public NetTest, public ::testing::WithParamInterface<BadFrameCase> {};

// After dropping the bad connection, the server must still answer a fresh one normally.
TEST_P(BadFrameTest, TheServerClosesTheConnectionWithoutAnAnswerAndServesOthers)
{
    Serve();
    RawClient client(server_->GetPort());
    ASSERT_TRUE(client.Send(GetParam().sent));
    EXPECT_TRUE(client.ClosedByPeer(kBound));
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 0));
    EXPECT_TRUE(LogMentions(GetParam().logged));

    TarnLink::Net::TcpConduit other(Url());
    EXPECT_EQ(Exchange(other, kMuteRequest).packet, kMuteAnswer);
}

// Lengths just below 1, just above 65536 and at the largest 32-bit value; the last argument names
// each instantiation after its label.
INSTANTIATE_TEST_SUITE_P(
    Frames, BadFrameTest,
    ::testing::Values(BadFrameCase{"LengthZero", FrameHeader(0), "protocol error: a frame of length 0 "},
                      BadFrameCase{"LengthAboveTheMaximum", FrameHeader(65537),
                                   "protocol error: a frame of length 65537 (a frame carries 1 to 65536 bytes)"},
                      BadFrameCase{"LengthAtMostUnsigned", FrameHeader(0xFFFFFFFFu),
                                   "protocol error: a frame of length 4294967295 "}),
    [](const ::testing::TestParamInfo<BadFrameCase>& param) { return std::string(param.param.label); });

TEST_F(NetTest, AFrameCutShortByTheClientGetsNoAnswer)
{
    Serve();
    {
        RawClient client(server_->GetPort());
        // The header announces 9 bytes but only three follow. The server must send nothing, log
        // the client's close when the scope ends, and never pass the partial packet to the device.
        ASSERT_TRUE(client.Send(Bytes{0x00, 0x00, 0x00, 0x09, 0x0B, 0x0B, 0x00}));
        EXPECT_TRUE(client.Receive(1, Milliseconds{200}).empty());
    }
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 0));
    EXPECT_TRUE(LogMentions("closed: closed by the client"));
    EXPECT_TRUE(device_.GetPacketLog().empty());
}

TEST_F(NetTest, AFrameOfTheLargestLengthIsReadAndAnswered)
{
    Serve();
    RawClient client(server_->GetPort());
    // 65536 is the largest allowed length; the payload is 0x0B throughout. The answer is 12 bytes:
    // a header announcing 8, then a packet beginning 0x0B 0x0B.
    Bytes frame = FrameHeader(65536);
    frame.resize(4 + 65536, 0x0B);
    ASSERT_TRUE(client.Send(frame));
    const Bytes answer = client.Receive(12, kBound);
    ASSERT_EQ(answer.size(), 12u);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 6), (Bytes{0x00, 0x00, 0x00, 0x08, 0x0B, 0x0B}));
    EXPECT_NE(answer[11], 0x00); // the device refuses it
}

TEST_F(NetTest, AFrameTrickledAByteAtATimeIsAnsweredOnce)
{
    Serve();
    RawClient client(server_->GetPort());
    // One byte every 5 ms: the server must assemble the frame across many reads and answer exactly
    // once, since a further read within 100 ms finds nothing.
    for (unsigned char byte : Frame(kMuteRequest)) {
        ASSERT_TRUE(client.Send(Bytes{byte}));
        std::this_thread::sleep_for(Milliseconds{5});
    }
    EXPECT_EQ(client.Receive(14, kBound), Frame(kMuteAnswer));
    EXPECT_TRUE(client.Receive(1, Milliseconds{100}).empty());
}

TEST_F(NetTest, ClientsThatSendNothingOrHalfAFrameHoldUpNobody)
{
    Serve();
    // One client sends nothing and another sends half a header. The conduit's exchange must still
    // finish within 1000 ms, and all three connections are then counted.
    RawClient silent(server_->GetPort());
    RawClient halfway(server_->GetPort());
    ASSERT_TRUE(halfway.Send(Bytes{0x00, 0x00}));
    TarnLink::Net::TcpConduit conduit(Url());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Exchange(conduit, kMuteRequest).packet, kMuteAnswer);
    EXPECT_LT(Clock::now() - start, Milliseconds{1000});
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 3));
}

TEST_F(NetTest, AnIdleConnectionIsClosedAfterTheIdleTime)
{
    TarnLink::Net::DeviceServerOptions options = Options();
    // With a 200 ms idle time the close must come, but not before about 150 ms.
    options.idleTimeoutMillisec = 200;
    Serve(device_, options);
    RawClient idle(server_->GetPort());
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(idle.ClosedByPeer(kBound));
    EXPECT_GE(Clock::now() - start, Milliseconds{150});
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 0));
    EXPECT_TRUE(LogMentions("closed: no complete request within 200 ms"));
}

TEST_F(NetTest, ConnectionsBeyondTheLimitOfProvenOnesAreClosedAtOnce)
{
    TarnLink::Net::DeviceServerOptions options = Options();
    options.maxConnections = 1;
    Serve(device_, options);
    // Constructed before the holder connects and used only once the holder has had its answer.
    TarnLink::Net::TcpConduit refused(Url());
    {
        // A connection that has had an answer keeps its place.
        RawClient holder(server_->GetPort());
        ASSERT_TRUE(holder.Send(Frame(kMuteRequest)));
        ASSERT_EQ(holder.Receive(4 + kMuteAnswer.size(), kBound).size(), 4 + kMuteAnswer.size());
        ASSERT_TRUE(ConnectionCountBecomes(*server_, 1));
        // With maxConnections 1 and the holder proven by an answer, this connection is closed at
        // once: nothing is transmitted and the status is kTLTransmitFailure.
        const Answer answer = Exchange(refused, kMuteRequest);
        EXPECT_FALSE(answer.transmitted);
        EXPECT_EQ(answer.status, TarnLink::kTLTransmitFailure);
        EXPECT_TRUE(LogMentions("refused a connection from tcp://127.0.0.1:"));
    }
    ASSERT_TRUE(ConnectionCountBecomes(*server_, 0));
    // Once the holder's scope has closed it and the count reaches 0, the same conduit transmits
    // again on a new attempt.
    EXPECT_TRUE(Exchange(refused, kMuteRequest).transmitted);
}

TEST_F(NetTest, APortInUseCannotBeListenedOnTwice)
{
    Serve();
    // Same port as the running server. Start must throw a runtime_error whose message begins
    // "cannot listen on <url>: " (rfind at 0 checks the prefix), and afterwards the server is not
    // running and reports port 0.
    TarnLink::Net::DeviceServer second(device_, Options(server_->GetPort()));
    try {
        second.Start();
        ADD_FAILURE() << "the second server started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("cannot listen on " + Url() + ": ", 0), 0u) << error.what();
    }
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(second.GetPort(), 0);
}

// A host's conduit that fails in its own way.
class ThrowingDevice : public TarnLink::TarnConduit {
public:
    // Every Transmit throws, to test how the server copes with a failing device.
    bool Transmit(const char*, const TarnLink::TarnCommandByteCode&, TarnLink::TarnCommandByteCode*,
                  std::uint32_t) override
    {
        throw std::runtime_error("the cable is out");
    }
    void CommandSucceeded(TarnLink::TarnCommand&) override {}
    void Lock() override {}
    void Unlock() override {}
};

TEST_F(NetTest, ADeviceThatThrowsIsAnsweredWithATransmitFailure)
{
    ThrowingDevice broken;
    Serve(broken, Options());
    TarnLink::Net::TcpConduit conduit(Url());
    // The server catches the exception and still sends an answer, so transmitted is true; the
    // answer's last byte 0xF0 makes the client report kTLTransmitFailure.
    const Answer answer = Exchange(conduit, kMuteRequest);
    EXPECT_TRUE(answer.transmitted);
    EXPECT_EQ(answer.packet, (Bytes{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF0}));
    EXPECT_EQ(answer.status, TarnLink::kTLTransmitFailure);
    server_->Stop();
    EXPECT_TRUE(LogMentions("the device failed to answer: the cable is out"));
}

} // namespace
} // namespace NetTests
