/*
 * Exercises token-based access to the network device server. It covers refusing connections with
 * missing or wrong tokens, the control and monitor roles, raw handshake frames and the refusal
 * frames answering them, replacing tokens at run time, slowing repeated wrong guesses, and
 * refusing an exposed listen address. It also covers reading token and secret files. Tests use the
 * NetTest fixture: Serve starts a server over the fake device, Exchange sends one packet through a
 * conduit, and LogMentions searches the server log. Each test then checks the conduit's answer and
 * error together with what the device's packet log received.
 */
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "net_fixture.h"

namespace NetTests {
namespace {

using TarnLink::Net::Role;

const Bytes kMuteSend{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01};
const Bytes kMuteRequest{0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05};
// Before any send has reached the device, the request is answered with this packet. After a
// control send, the last byte of the answer differs.
const Bytes kMuteAnswer{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x00};
// kFailedStatus is the answer the server returns for a refused send. kTransmitFailureStatus is
// what a conduit reports when its handshake was refused.
const Bytes kFailedStatus{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01};
const Bytes kTransmitFailureStatus{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF0};

// A hello of the given protocol version with a nonce of sixteen 0x11 bytes.
Bytes HelloFrame(unsigned char version)
{
    // Six bytes followed by the sixteen nonce bytes give a 22-byte frame.
    Bytes frame{0x80, 0x00, 0x00, 0x12, 0x01, version};
    frame.resize(frame.size() + 16, 0x11);
    return frame;
}

struct TokenCase {
    const char* label;
    const char* secret;
    // The conduit's full error is "the server at ", then the URL, a space, and this text.
    const char* lastError; // after "the server at URL "
    const char* logged;
};

// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const TokenCase& testCase, std::ostream* out) { *out << testCase.label; }

class TokenRefusalTest : public NetTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenRefusalTest, TheClientReportsTheRefusalAndTheDeviceSeesNothing)
{
    Serve(device_, TokenOptions());
    TarnLink::Net::TcpConduit conduit(Url(), WithToken(GetParam().secret));
    // A refused handshake means nothing is transmitted: the conduit reports a transmit failure and
    // the device's packet log stays empty.
    const Answer answer = Exchange(conduit, kMuteSend);
    EXPECT_FALSE(answer.transmitted);
    EXPECT_EQ(answer.status, TarnLink::kTLTransmitFailure);
    EXPECT_EQ(answer.packet, kTransmitFailureStatus);
    EXPECT_EQ(conduit.GetLastError(), "the server at " + Url() + " " + GetParam().lastError);
    EXPECT_FALSE(conduit.IsConnected());
    // The server must drop the refused connection, bringing its connection count back to zero.
    EXPECT_TRUE(ConnectionCountBecomes(*server_, 0));
    EXPECT_TRUE(LogMentions(GetParam().logged));
    EXPECT_TRUE(device_.GetPacketLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenRefusalTest,
    ::testing::Values(TokenCase{"NoToken", "", "needs a token", "closed: refused: no token given"},
                      TokenCase{"WrongToken", "guessed", "refused the token", "closed: refused: wrong token"},
                      TokenCase{"ATokenCutShort", "c0ntrol-Secre", "refused the token",
                                "closed: refused: wrong token"}),
    [](const ::testing::TestParamInfo<TokenCase>& param) { return std::string(param.param.label); });

TEST_F(NetTest, AControlTokenDoesEverythingAndTheSecretIsNeverLogged)
{
    Serve(device_, TokenOptions());
    TarnLink::Net::TcpConduit conduit(Url(), WithToken(kControlSecret));
    EXPECT_TRUE(Exchange(conduit, kMuteSend).transmitted);
    // A last byte of 0x01 instead of kMuteAnswer's 0x00 shows that the preceding send reached the
    // device.
    EXPECT_EQ(Exchange(conduit, kMuteRequest).packet,
              (Bytes{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x01}));
    EXPECT_EQ(conduit.GetLastError(), "");
    EXPECT_TRUE(LogMentions("connection 1: token accepted, role control"));
    EXPECT_FALSE(LogMentions(kControlSecret));
    EXPECT_EQ(device_.GetPacketLog().size(), 2u);
}

TEST_F(NetTest, AMonitorTokensSendIsRefusedWhileItsRequestsAreAnswered)
{
    Serve(device_, TokenOptions());
    TarnLink::Net::TcpConduit monitor(Url(), WithToken(kMonitorSecret));
    // The monitor's send is transmitted, but the server answers it with a failed status itself
    // rather than passing it on.
    const Answer send = Exchange(monitor, kMuteSend);
    EXPECT_TRUE(send.transmitted);
    EXPECT_EQ(send.packet, kFailedStatus);
    EXPECT_EQ(send.status, TarnLink::kTLFail);
    EXPECT_EQ(Exchange(monitor, kMuteRequest).packet, kMuteAnswer);
    EXPECT_TRUE(LogMentions("connection 1: refused a send from a monitor token"));
    // The send never reached the device: only the request is in its log.
    ASSERT_EQ(device_.GetPacketLog().size(), 1u);
    EXPECT_EQ(device_.GetPacketLog()[0].request, kMuteRequest);

    // Through the library, with the conduit locked around each command as always.
    Use(monitor);
    TarnLink::TarnCommand mute = MuteCommand(5, 1);
    TarnLink::TarnCommand read = MuteRequest(5);
    EXPECT_FALSE(TarnLink::TarnCommandFactory::Execute(mute));
    EXPECT_STREQ(mute.GetStatusAsStringConstant(), "kTLFail");
    EXPECT_TRUE(TarnLink::TarnCommandFactory::Execute(read));
}

struct RawHelloCase {
    const char* label;
    Bytes sent;
    Bytes answer;
    const char* logged;
};

void PrintTo(const RawHelloCase& testCase, std::ostream* out) { *out << testCase.label; }

class RawHelloTest : public NetTest, public ::testing::WithParamInterface<RawHelloCase> {};

TEST_P(RawHelloTest, TheServerAnswersWithTheRefusalAndCloses)
{
    TarnLink::Net::DeviceServerOptions options = TokenOptions();
    // A short handshake timeout lets the case that sends nothing see its refusal well within
    // kBound.
    options.handshakeTimeoutMillisec = 300;
    Serve(device_, options);
    // RawClient writes bytes directly, without TcpConduit's handshake, so malformed or early
    // frames can be sent.
    RawClient client(server_->GetPort());
    ASSERT_TRUE(client.Send(GetParam().sent));
    EXPECT_EQ(client.Receive(GetParam().answer.size(), kBound), GetParam().answer);
    EXPECT_TRUE(client.ClosedByPeer(kBound));
    EXPECT_TRUE(LogMentions(GetParam().logged));
    EXPECT_TRUE(device_.GetPacketLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Hellos, RawHelloTest,
    ::testing::Values(
        RawHelloCase{"AnOlderClientsPacket", Frame(kMuteRequest), RefusedFrame(1), "closed: refused: no token given"},
        RawHelloCase{"ALockWithoutAHello", kLockFrame, RefusedFrame(1), "closed: refused: no token given"},
        RawHelloCase{"ANewerProtocolVersion", HelloFrame(2), RefusedFrame(3),
                     "closed: refused: another protocol version"},
        RawHelloCase{"AProofWithoutAHello", Bytes{0x80, 0x00, 0x00, 0x02, 0x03, 0x00}, RefusedFrame(6),
                     "closed: refused: a hello out of order"},
        RawHelloCase{"NothingInTime", Bytes{}, RefusedFrame(4), "closed: no handshake within 300 ms"}),
    [](const ::testing::TestParamInfo<RawHelloCase>& param) { return std::string(param.param.label); });

TEST_F(NetTest, AHelloToAServerWithoutTokensIsWelcomedAsControl)
{
    Serve();
    RawClient client(server_->GetPort());
    ASSERT_TRUE(client.Send(HelloFrame(1)));
    // A server without tokens answers the hello with this seven-byte frame instead of a refusal.
    EXPECT_EQ(client.Receive(7, kBound), (Bytes{0x80, 0x00, 0x00, 0x03, 0x04, 0x01, 0x01}));
    // The token a client brings is not asked for, and does no harm.
    TarnLink::Net::TcpConduit conduit(Url(), WithToken("anything"));
    EXPECT_EQ(Exchange(conduit, kMuteRequest).packet, kMuteAnswer);
}

TEST_F(NetTest, NewTokensReplaceTheOldOnesForTheNextHellos)
{
    Serve(device_, TokenOptions());
    TarnLink::Net::TcpConduit before(Url(), WithToken(kControlSecret));
    EXPECT_TRUE(Exchange(before, kMuteRequest).transmitted);
    // New tokens apply to hellos that come later. The connection already proven keeps working, as
    // the last exchange shows.
    server_->SetTokens({{Role::kControl, "replacement"}});
    TarnLink::Net::TcpConduit old(Url(), WithToken(kControlSecret));
    EXPECT_FALSE(Exchange(old, kMuteRequest).transmitted);
    EXPECT_EQ(old.GetLastError(), "the server at " + Url() + " refused the token");
    TarnLink::Net::TcpConduit replaced(Url(), WithToken("replacement"));
    EXPECT_TRUE(Exchange(replaced, kMuteRequest).transmitted);
    // A connection proven before goes on.
    EXPECT_TRUE(Exchange(before, kMuteRequest).transmitted);
}

TEST_F(NetTest, RepeatedWrongTokensFromOneAddressAreSlowedAndStillRefused)
{
    Serve(device_, TokenOptions());
    // Five wrong secrets from the loopback address trigger the slowing message, yet a right secret
    // sent afterwards is still accepted.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TarnLink::Net::TcpConduit guesser(Url(), WithToken("guess" + std::to_string(attempt)));
        EXPECT_FALSE(Exchange(guesser, kMuteRequest).transmitted);
        EXPECT_EQ(guesser.GetLastError(), "the server at " + Url() + " refused the token");
    }
    EXPECT_TRUE(LogMentions("slowing the hellos of 127.0.0.1"));
    TarnLink::Net::TcpConduit rightful(Url(), WithToken(kControlSecret));
    EXPECT_TRUE(Exchange(rightful, kMuteRequest).transmitted);
}

TEST_F(NetTest, AServerRefusesAnAddressBeyondLoopbackUnlessProtectedOrToldToTakeTheRisk)
{
    TarnLink::Net::DeviceServerOptions options = Options();
    // Port 0 in the listen address leaves the port to be chosen, so a started server reports a
    // nonzero one.
    options.listen.host = "0.0.0.0";
    TarnLink::Net::DeviceServer exposed(device_, options);
    try {
        exposed.Start();
        ADD_FAILURE() << "the server started";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "will not listen on tcp://0.0.0.0:0, which is not a loopback address, without TLS "
                                   "and tokens (or insecure, to take the risk)");
    }
    EXPECT_FALSE(exposed.IsRunning());
    options.tokens = TokenOptions().tokens; // tokens without TLS are not enough
    TarnLink::Net::DeviceServer tokensOnly(device_, options);
    // Tokens without TLS are still refused. Only the insecure flag lets the server start on this
    // address.
    EXPECT_THROW(tokensOnly.Start(), std::runtime_error);
    options.insecure = true;
    TarnLink::Net::DeviceServer insecure(device_, options);
    insecure.Start();
    EXPECT_NE(insecure.GetPort(), 0);
}

struct TokenFileCase {
    const char* label;
    const char* text;
    // On failure the full message is the file path followed by this text.
    const char* error; // after the path; empty: read
};

void PrintTo(const TokenFileCase& testCase, std::ostream* out) { *out << testCase.label; }

class TokenFileTest : public ::testing::TestWithParam<TokenFileCase> {};

TEST_P(TokenFileTest, ReadsTokensOrNamesTheLine)
{
    const std::string path = ::testing::TempDir() + "tokens.txt";
    // Written in binary mode so that the carriage return in the TwoTokens case reaches the parser
    // as written.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    try {
        const std::vector<TarnLink::Net::AccessToken> tokens = TarnLink::Net::ReadTokenFile(path);
        // Reaching here fails any case that expected an error, since its error text is not empty.
        EXPECT_STREQ(GetParam().error, "");
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].role, Role::kControl);
        EXPECT_EQ(tokens[0].secret, "alpha");
        EXPECT_EQ(tokens[1].role, Role::kMonitor);
        EXPECT_EQ(tokens[1].secret, "beta");
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), path + GetParam().error);
    }
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TokenFileTest,
    ::testing::Values(TokenFileCase{"TwoTokens", "# studio\ncontrol alpha\n\n  monitor beta  \r\n", ""},
                      TokenFileCase{"AnUnknownRole", "control alpha\nadmin beta\n",
                                    ", line 2: not ROLE SECRET, with ROLE control or monitor"},
                      TokenFileCase{"ASecretMissing", "control\n",
                                    ", line 1: not ROLE SECRET, with ROLE control or monitor"},
                      TokenFileCase{"AWordTooMany", "control alpha beta\n",
                                    ", line 1: not ROLE SECRET, with ROLE control or monitor"},
                      TokenFileCase{"NoTokens", "# nothing yet\n", " holds no token"}),
    [](const ::testing::TestParamInfo<TokenFileCase>& param) { return std::string(param.param.label); });

TEST(TokenFiles, AMissingFileIsNamedAndAClientsFileHoldsTheSecretAlone)
{
    const std::string path = ::testing::TempDir() + "no-such-tokens.txt";
    try {
        TarnLink::Net::ReadTokenFile(path);
        ADD_FAILURE() << "read a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "cannot read the token file " + path);
    }
    const std::string secretPath = ::testing::TempDir() + "secret.txt";
    std::ofstream(secretPath, std::ios::binary) << "  s3cret \r\nignored\n";
    // Only the first line counts, trimmed of spaces and the carriage return. Later lines are
    // ignored.
    EXPECT_EQ(TarnLink::Net::ReadSecretFile(secretPath), "s3cret");
    std::ofstream(secretPath, std::ios::binary) << "\n";
    // A file whose first line is empty yields no secret and throws.
    EXPECT_THROW(TarnLink::Net::ReadSecretFile(secretPath), std::runtime_error);
    std::remove(secretPath.c_str());
}

} // namespace
} // namespace NetTests
