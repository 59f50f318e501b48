/*
 * Tests how the client's Lock and Unlock behave against a DeviceServer. Concurrent hosts, each on
 * its own TCP connection, must read back exactly the table they uploaded when the upload and the
 * read sit inside one lock. A raw connection holding the lock makes every other connection time
 * out until it unlocks. A holder that disconnects or stays silent past the lease loses the lock,
 * and a Lock taken with a monitor token keeps no control connection out. ThreadsOwnConduit is
 * installed once as the library's conduit and routes each call to the thread_local conduit that
 * each thread sets before it executes anything.
 */
#include <atomic>
#include <thread>

#include "net_fixture.h"

namespace NetTests {
namespace {

using TarnLink::TarnCommandFactory;

const Bytes kMuteRequest{0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05};
const Bytes kMuteAnswer{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x00};
constexpr std::size_t kTableLength = 64 * 1024;

// The library's one conduit, forwarding to the calling thread's own: threads
// of one process reach the server on connections of their own, as hosts in
// processes of their own would.
class ThreadsOwnConduit : public TarnLink::TarnConduit {
public:
    // Each host thread points this at its own TcpConduit before executing; being thread_local, no
    // thread sees another's value.
    static thread_local TarnLink::TarnConduit* mine;

    bool Transmit(const char* name, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
    {
        return mine->Transmit(name, request, response, timeoutMillisec);
    }
    void CommandSucceeded(TarnLink::TarnCommand& command) override { mine->CommandSucceeded(command); }
    void Lock() override { mine->Lock(); }
    void Unlock() override { mine->Unlock(); }
};

thread_local TarnLink::TarnConduit* ThreadsOwnConduit::mine = nullptr;

// Each byte depends on index, host and round, so the tables of any two hosts or rounds differ. For
// example, host 1, round 2, byte 0 is (0 + 31 + 2) & 0xFF = 33, so a read-back of another host's
// upload shows up as a mismatch.
std::string TableOf(int host, int round)
{
    std::string table(kTableLength, '\0');
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] =
            static_cast<char>((i * 7 + static_cast<std::size_t>(host) * 31 + static_cast<std::size_t>(round)) & 0xFF);
    }
    return table;
}

// Uploads a table and reads it back inside one Lock ... Unlock; the table read.
std::string UploadAndReadBack(TarnLink::TarnConduit& conduit, const std::string& table)
{
    // Both commands name LutUpload; the second becomes a request-data command, so executing it
    // reads back the table the device holds.
    TarnLink::TarnCommand upload("LutUpload");
    upload.SetParamByteStream("LutData", table.data(), table.size());
    TarnLink::TarnCommand download("LutUpload");
    download.SetupRequestDataCommand();
    // The lock spans both Executes so no other connection's upload can land between this upload
    // and its read-back. Execute goes through the installed router, which reaches this conduit
    // only because the calling thread set mine to it.
    conduit.Lock();
    const bool uploaded = TarnCommandFactory::Execute(upload);
    const bool downloaded = TarnCommandFactory::Execute(download);
    conduit.Unlock();
    // The buffer has room for one byte more than any table; length receives the count actually
    // read, and resize trims the string to it.
    std::string data(kTableLength + 1, '\0');
    std::size_t length = 0;
    // A failure returns a short "failed: ..." string with both statuses; it can never equal a 64
    // KiB table, so the caller counts it as wrong.
    if (!uploaded || !downloaded || !download.GetParamByteStream("LutData", &data[0], data.size(), &length)) {
        return "failed: " + std::string(upload.GetStatusAsStringConstant()) + " " +
               download.GetStatusAsStringConstant();
    }
    data.resize(length);
    return data;
}

TEST_F(NetTest, FourHostsEachReadBackExactlyTheTableTheyUploadedUnderTheirLock)
{
    Serve();
    // The router is installed on the test thread once, before any host thread starts executing
    // through it.
    ThreadsOwnConduit routed;
    Use(routed);
    constexpr int kHosts = 4;
    constexpr int kRounds = 3;
    std::atomic<int> wrong{0};
    std::vector<std::thread> hosts;
    for (int host = 0; host < kHosts; ++host) {
        // Each thread opens its own connection and runs three rounds; wrong is shared by all
        // threads, hence atomic.
        hosts.emplace_back([this, host, &wrong] {
            TarnLink::Net::TcpConduit own(Url());
            ThreadsOwnConduit::mine = &own;
            for (int round = 0; round < kRounds; ++round) {
                const std::string table = TableOf(host, round);
                if (UploadAndReadBack(own, table) != table) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(NetTest, WhileOneConnectionHoldsTheLockTheOthersWaitAndTimeOut)
{
    Serve();
    RawClient holder(server_->GetPort());
    // The raw client takes the lock with a control frame and waits for the locked reply before the
    // other connection tries.
    ASSERT_TRUE(holder.Send(kLockFrame));
    ASSERT_EQ(holder.Receive(kLockedFrame.size(), kBound), kLockedFrame);

    TarnLink::Net::TcpConduit other(Url());
    // With a 200 ms timeout, the other request is never transmitted and the device's packet log
    // stays empty: the server held it back and never passed it on.
    const Answer waited = Exchange(other, kMuteRequest, 200);
    EXPECT_FALSE(waited.transmitted);
    EXPECT_EQ(waited.status, TarnLink::kTLTimeOut);
    EXPECT_EQ(other.GetLastError(), "no answer from " + Url() + " within 200 ms");
    EXPECT_TRUE(device_.GetPacketLog().empty());

    // The holder is served meanwhile; once it unlocks, so are the others.
    ASSERT_TRUE(holder.Send(Frame(kMuteRequest)));
    // The raw client sees the answer with its 4-byte frame header in front.
    EXPECT_EQ(holder.Receive(4 + kMuteAnswer.size(), kBound), Frame(kMuteAnswer));
    ASSERT_TRUE(holder.Send(kUnlockFrame));
    EXPECT_EQ(Exchange(other, kMuteRequest).packet, kMuteAnswer);
    // The lock is re-entrant in the client; the server is asked once.
    other.Lock();
    other.Lock();
    EXPECT_EQ(Exchange(other, kMuteRequest).packet, kMuteAnswer);
    other.Unlock();
    EXPECT_EQ(Exchange(other, kMuteRequest).packet, kMuteAnswer);
    other.Unlock();
    // The holder is answered within kBound only if the outer Unlock released the server's lock.
    ASSERT_TRUE(holder.Send(Frame(kMuteRequest)));
    EXPECT_EQ(holder.Receive(4 + kMuteAnswer.size(), kBound), Frame(kMuteAnswer));
}

TEST_F(NetTest, AHolderThatDiesOrFallsSilentLosesTheLock)
{
    TarnLink::Net::DeviceServerOptions options = Options();
    options.lockLeaseMillisec = 300;
    Serve(device_, options);
    {
        RawClient killed(server_->GetPort());
        ASSERT_TRUE(killed.Send(kLockFrame));
        ASSERT_EQ(killed.Receive(kLockedFrame.size(), kBound), kLockedFrame);
    }
    TarnLink::Net::TcpConduit other(Url());
    EXPECT_EQ(Exchange(other, kMuteRequest, 2000).packet, kMuteAnswer);

    RawClient silent(server_->GetPort());
    ASSERT_TRUE(silent.Send(kLockFrame));
    ASSERT_EQ(silent.Receive(kLockedFrame.size(), kBound), kLockedFrame);
    // The silent holder keeps its connection open but sends nothing; the 2000 ms timeout outlasts
    // the 300 ms lease, after which the server closes the holder and serves the other connection.
    EXPECT_EQ(Exchange(other, kMuteRequest, 2000).packet, kMuteAnswer);
    EXPECT_TRUE(silent.ClosedByPeer(kBound));
    EXPECT_TRUE(LogMentions("closed: held the lock without a packet for 300 ms (the lease)"));
}

TEST_F(NetTest, AMonitorNeverTakesTheLock)
{
    Serve(device_, TokenOptions());
    TarnLink::Net::TcpConduit conduit(Url(), WithToken(kMonitorSecret));
    // Lock on a monitor connection; the control connection below must still get its lock and its
    // answer within 1000 ms.
    conduit.Lock();
    EXPECT_EQ(Exchange(conduit, kMuteRequest).packet, kMuteAnswer);
    conduit.Unlock();
    // A second connection still takes the lock: the monitor did not hold it.
    TarnLink::Net::TcpConduit control(Url(), WithToken(kControlSecret));
    control.Lock();
    EXPECT_EQ(Exchange(control, kMuteRequest, 1000).packet, kMuteAnswer);
    control.Unlock();
}

} // namespace
} // namespace NetTests
